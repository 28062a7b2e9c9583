// libFuzzer target: a recovery folder laid out from bytes (files, locks,
// directories, FIFOs, links, huge sparse files) and read as the editor reads
// it at start; a folder the reading changes, or a copy offered that an editor
// could not have written, is a finding.
#include "RecoveryRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The folder laid out for each input, removed when the run ends (a crash
// leaves it for fuzz/run to clear).
struct Scratch {
    std::string path;
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratchFolder{[] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/coilrun-fuzz-recovery-" + std::to_string(getpid());
    }()};
    const std::string& scratch = scratchFolder.path;
    std::string broken = recoveryFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    if (!broken.empty()) {
        std::fprintf(stderr, "unsound recovery read: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
