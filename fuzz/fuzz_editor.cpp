// libFuzzer target: a level and clipboard text run through the editor's
// document headless (open, paste, undo, redo, save, reopen, save again); a
// level that does not survive that is a finding.
#include "EditorRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string scratch = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/coilrun-fuzz-editor-" + std::to_string(getpid()) + ".xml";
    }();
    std::string broken = editFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    if (!broken.empty()) {
        std::fprintf(stderr, "unsound edit: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
