// libFuzzer target: a level and a script of keys and frame times, played
// through the game's rules headless; any number of the state that stops being
// finite, or a snake that a step leaves off the floor, is a finding.
#include "GameRun.h"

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
        return std::string(dir && *dir ? dir : "/tmp") + "/coilrun-fuzz-game-" + std::to_string(getpid()) + ".xml";
    }();
    std::string broken = playFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    if (!broken.empty()) {
        std::fprintf(stderr, "unsound game: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
