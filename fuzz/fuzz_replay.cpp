// libFuzzer target: any bytes through the replay reader; what it accepts must
// be written back as text that reads to the same replay.
#include "Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Replay replay;
    std::string error;
    if (!Replay::parse(std::string_view(reinterpret_cast<const char*>(data), size), replay, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::string text = replay.text();
    Replay again;
    if (!Replay::parse(text, again, error) || again.text() != text)
        std::abort();
    return 0;
}
