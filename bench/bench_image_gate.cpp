// The image gate's cost: the refusal of a PNG whose data inflates far past its
// image (the file in an attack on the programs: 4096 x 4096 pixels, a few MB
// inflating to gigabytes; the gate stops at the image's own 64 MB), the walk it
// adds to a sound image of the largest size, and that image's decode.
#include "ImageFile.h"
#include "ImageLibrary.h"
#include "PngBytes.h"

#include <IL/il.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 4096 x 4096 RGBA PNG whose data inflates to rawBytes (the image holds 64 MB and 4096 filter bytes).
std::string png4096(std::size_t rawBytes)
{
    return pngOfZeros(4096, 4096, 8, 6, rawBytes);
}

void refuseBomb(benchmark::State& state)
{
    // A GiB is as good as 16 for the gate, which stops at the image's size.
    const std::string bomb = png4096(std::size_t(1) << 30);
    for (auto _ : state) {
        ImageFile image;
        image.bytes = bomb;
        benchmark::DoNotOptimize(image.inspect(0));
    }
    state.counters["file MB"] = double(bomb.size()) / (1 << 20);
}
BENCHMARK(refuseBomb)->Unit(benchmark::kMillisecond);

const std::string& soundImage()
{
    static const std::string image = png4096(std::size_t(4096) * (1 + 4096 * 4));
    return image;
}

void inspectSoundImage(benchmark::State& state)
{
    for (auto _ : state) {
        ImageFile image;
        image.bytes = soundImage();
        benchmark::DoNotOptimize(image.inspect(0));
    }
}
BENCHMARK(inspectSoundImage)->Unit(benchmark::kMillisecond);

void decodeSoundImage(benchmark::State& state)
{
    initImageDecoding();
    ImageFile image;
    image.bytes = soundImage();
    image.inspect(0);
    for (auto _ : state) {
        ILuint name = 0;
        ilGenImages(1, &name);
        ilBindImage(name);
        benchmark::DoNotOptimize(image.decode());
        ilDeleteImages(1, &name);
    }
}
BENCHMARK(decodeSoundImage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
