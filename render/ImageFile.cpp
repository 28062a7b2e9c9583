#include "ImageFile.h"

#include "DataPaths.h"
#include "ImageReport.h"

#include "RegularFile.h"

#include <IL/il.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

unsigned at(std::string_view b, std::size_t i)
{
    return static_cast<unsigned char>(b[i]);
}

unsigned bigEndian16(std::string_view b, std::size_t i)
{
    return at(b, i) << 8 | at(b, i + 1);
}

std::uint32_t bigEndian32(std::string_view b, std::size_t i)
{
    return std::uint32_t(bigEndian16(b, i)) << 16 | bigEndian16(b, i + 2);
}

unsigned littleEndian16(std::string_view b, std::size_t i)
{
    return at(b, i) | at(b, i + 1) << 8;
}

struct Header {
    ImageFile::Format format = ImageFile::Format::Unknown;
    std::uint32_t width = 0, height = 0;
    int bytesPerSample = 1;
    const char* error = nullptr;
};

// Every chunk must lie within the file, up to IEND: the decoder allocates, or
// reads on for, whatever length a chunk claims, so a text chunk claiming 2 GB
// in a small file would cost 2 GB.
const char* pngChunksError(std::string_view b)
{
    std::size_t i = 8;
    while (i < b.size()) {
        if (b.size() - i < 12)
            return "PNG chunk cut short";
        std::uint32_t length = bigEndian32(b, i);
        if (length > b.size() - i - 12)
            return "PNG chunk longer than the file";
        bool end = b.substr(i + 4, 4) == "IEND";
        i += 12 + std::size_t(length);
        if (end)
            break;
    }
    return nullptr;
}

Header pngHeader(std::string_view b)
{
    Header h{ImageFile::Format::Png};
    // The first chunk must be IHDR: width, height, bit depth.
    if (b.size() < 25 || b.substr(12, 4) != "IHDR") {
        h.error = "PNG header cut short";
        return h;
    }
    h.width = bigEndian32(b, 16);
    h.height = bigEndian32(b, 20);
    h.bytesPerSample = at(b, 24) > 8 ? 2 : 1;
    h.error = pngChunksError(b);
    return h;
}

bool isFrameMarker(unsigned marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The end of the entropy-coded data that starts at i: the next marker other
// than a stuffed zero or a restart marker, or the end of the file.
std::size_t skipScanData(std::string_view b, std::size_t i)
{
    for (; i + 1 < b.size(); ++i)
        if (at(b, i) == 0xff) {
            unsigned next = at(b, i + 1);
            if (next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7))
                return i;
        }
    return b.size();
}

// Walks every segment up to the end of the image: the frame header gives the
// dimensions; a segment longer than the file, a frame of more than four
// components or more scans than a progressive image needs is refused. The
// decoder keeps a coefficient buffer per component and runs over the whole
// image once per scan, so those two set its memory and its time.
Header jpegHeader(std::string_view b)
{
    Header h{ImageFile::Format::Jpeg};
    bool framed = false;
    int scans = 0;
    std::size_t i = 2;
    while (i + 2 <= b.size()) {
        if (at(b, i) != 0xff)
            break;
        unsigned marker = at(b, i + 1);
        if (marker == 0xff) {
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            i += 2;
            continue;
        }
        if (marker == 0xd9)
            break;
        if (i + 4 > b.size())
            break;
        std::size_t length = bigEndian16(b, i + 2);
        if (length < 2 || i + 2 + length > b.size()) {
            h.error = "JPEG segment longer than the file";
            return h;
        }
        if (isFrameMarker(marker) && !framed) {
            if (length < 8)
                break;
            framed = true;
            h.bytesPerSample = at(b, i + 4) > 8 ? 2 : 1;
            h.height = bigEndian16(b, i + 5);
            h.width = bigEndian16(b, i + 7);
            if (at(b, i + 9) > 4) {
                h.error = "JPEG with more than 4 components";
                return h;
            }
        }
        i += 2 + length;
        if (marker == 0xda) {
            if (++scans > ImageFile::maxJpegScans) {
                h.error = "JPEG with too many scans";
                return h;
            }
            i = skipScanData(b, i);
        }
    }
    if (!framed)
        h.error = "JPEG without a frame header";
    return h;
}

// TGA has no signature: its 18-byte header must describe a kind of image the format has.
Header tgaHeader(std::string_view b)
{
    Header h;
    if (b.size() < 18)
        return h;
    unsigned mapType = at(b, 1), type = at(b, 2), depth = at(b, 16);
    bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    bool mapped = type == 1 || type == 9;
    bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (mapType > 1 || !knownType || (mapped && mapType != 1) || !knownDepth)
        return h;
    h.format = ImageFile::Format::Tga;
    h.width = littleEndian16(b, 12);
    h.height = littleEndian16(b, 14);
    // The identification field and the colour map come before the pixels.
    std::size_t mapBytes = mapType == 1 ? std::size_t(littleEndian16(b, 5)) * ((at(b, 7) + 7) / 8) : 0;
    if (18 + at(b, 0) + mapBytes > b.size())
        h.error = "TGA colour map longer than the file";
    return h;
}

Header readHeader(std::string_view b)
{
    if (b.size() >= 8 && std::memcmp(b.data(), pngSignature, 8) == 0)
        return pngHeader(b);
    if (b.size() >= 3 && at(b, 0) == 0xff && at(b, 1) == 0xd8 && at(b, 2) == 0xff)
        return jpegHeader(b);
    return tgaHeader(b);
}

int currentMaxTextureSize()
{
    if (!glGetString(GL_VERSION))
        return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

} // namespace

bool ImageFile::read(const std::string& filePath, int maxTextureSize)
{
    path = filePath;
    format = Format::Unknown;
    width = height = 0;
    if (!readRegularFile(path, maxBytes, bytes, error))
        return false;
    return inspect(maxTextureSize);
}

bool ImageFile::inspect(int maxTextureSize)
{
    Header h = readHeader(bytes);
    format = h.format;
    width = height = 0;
    if (h.format == Format::Unknown) {
        error = "not a JPEG, PNG or TGA image";
        return false;
    }
    if (h.error) {
        error = h.error;
        return false;
    }
    const std::uint64_t limit = maxTextureSize > 0 && maxTextureSize < maxSide ? maxTextureSize : maxSide;
    if (h.width == 0 || h.height == 0 || h.width > limit || h.height > limit) {
        error = std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels (sides from 1 to " +
                std::to_string(limit) + ")";
        return false;
    }
    if (std::uint64_t(h.width) * h.height * 4 * std::uint64_t(h.bytesPerSample) > maxBytes) {
        error = std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels would take more than " +
                std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    width = int(h.width);
    height = int(h.height);
    error.clear();
    return true;
}

bool ImageFile::decode()
{
    ILenum type = format == Format::Jpeg ? IL_JPG : format == Format::Png ? IL_PNG : IL_TGA;
    if (format == Format::Unknown || !ilLoadL(type, bytes.data(), ILuint(bytes.size()))) {
        error = "cannot be decoded";
        return false;
    }
    // The header was read by us and the pixels by the library: they must agree.
    if (ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height) {
        error = "decoded size differs from the header";
        return false;
    }
    return true;
}

bool loadImageFile(const std::string& path)
{
    ImageFile image;
    // Files missing from the working directory's tree may be in the installed one.
    if (image.read(resolveDataPath(path), currentMaxTextureSize()) && image.decode())
        return true;
    // One wording for every image that cannot be had, whoever refused it.
    std::string reason = image.error;
    const std::string openPrefix = "cannot open file: ";
    if (reason.rfind(openPrefix, 0) == 0)
        reason.erase(0, openPrefix.size());
    reportImageFailure(path, reason);
    return false;
}
