// The image gate's cost: the refusal of a PNG whose data inflates far past its
// image (the file in an attack on the programs: 4096 x 4096 pixels, a few MB
// inflating to gigabytes; the gate stops at the image's own 64 MB), the walk it
// adds to a sound image of the largest size, and that image's decode.
#include "ImageFile.h"
#include "ImageLibrary.h"

#include <IL/il.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

namespace {

std::string bigEndian32(unsigned value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string chunk(const std::string& type, const std::string& data)
{
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return bigEndian32(unsigned(data.size())) + body + bigEndian32(unsigned(crc));
}

// A 4096 x 4096 RGBA PNG whose data inflates to rawBytes of zeros (the image holds 64 MB and 4096 filter bytes).
std::string png4096(std::size_t rawBytes)
{
    z_stream z{};
    deflateInit(&z, 9);
    const std::string block(std::size_t(1) << 20, '\0');
    std::string packed;
    char out[1 << 16];
    for (std::size_t done = 0; done < rawBytes;) {
        std::size_t n = std::min(block.size(), rawBytes - done);
        done += n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = uInt(n);
        int flush = done == rawBytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string header = bigEndian32(4096) + bigEndian32(4096) + "\x08\x06" + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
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
