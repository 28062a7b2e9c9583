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

namespace {

// The level and its saved copy, removed when the run ends (a crash leaves them
// for fuzz/run to clear).
struct Scratch {
    std::string path;
    ~Scratch()
    {
        std::remove(path.c_str());
        std::remove((path + ".saved").c_str());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratchFiles{[] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/coilrun-fuzz-editor-" + std::to_string(getpid()) + ".xml";
    }()};
    const std::string& scratch = scratchFiles.path;
    std::string broken = editFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    if (!broken.empty()) {
        std::fprintf(stderr, "unsound edit: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
