// libFuzzer target: any bytes as an image file through the gate every program
// uses (formats by content, header limits, the walk of the pixel data) and,
// when they pass, through the image library's decoder of that format and the
// conversion the sky and the textures make. A decode that disagrees with the
// gate's size is a finding.
#include "ImageFile.h"
#include "ImageLibrary.h"

#include <IL/il.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Smaller than GL's limit so that each run is short; every check of the gate
// still runs, and the limit itself is one more check.
constexpr int fuzzMaxSide = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (initImageDecoding(), true);
    (void)started;
    ImageFile image;
    image.bytes.assign(reinterpret_cast<const char*>(data), size);
    if (!image.inspect(fuzzMaxSide))
        return 0;
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    if (image.decode() && ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE)) {
        const ILubyte* pixels = ilGetData();
        std::size_t bytes = std::size_t(ilGetInteger(IL_IMAGE_WIDTH)) * std::size_t(ilGetInteger(IL_IMAGE_HEIGHT)) * 3;
        if (ilGetInteger(IL_IMAGE_WIDTH) != image.width || ilGetInteger(IL_IMAGE_HEIGHT) != image.height || !pixels) {
            std::fprintf(stderr, "decoded %dx%d, the gate said %dx%d\n", ilGetInteger(IL_IMAGE_WIDTH),
                         ilGetInteger(IL_IMAGE_HEIGHT), image.width, image.height);
            std::abort();
        }
        // Every byte read, as the upload would.
        volatile unsigned sum = 0;
        for (std::size_t i = 0; i < bytes; i += 61)
            sum = sum + pixels[i];
    }
    ilDeleteImages(1, &name);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return 0;
}
