#include "ImageFile.h"

#include "DataPaths.h"
#include "ImageLibrary.h"
#include "ImageReport.h"

#include "RegularFile.h"

#include <IL/il.h>
#define ZLIB_CONST
#include <zlib.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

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
    // Checks that need the dimensions checked first: they walk the pixel data.
    const char* (*dataError)(std::string_view, const Header&) = nullptr;
    unsigned bitsPerPixel = 0;
    bool interlaced = false;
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

// The bytes the image data inflates to when it holds exactly the image: a
// filter byte before every row of every pass.
std::uint64_t pngRawBytes(const Header& h)
{
    auto passBytes = [&](std::uint64_t columns, std::uint64_t rows) {
        return columns == 0 || rows == 0 ? 0 : rows * (1 + (columns * h.bitsPerPixel + 7) / 8);
    };
    if (!h.interlaced)
        return passBytes(h.width, h.height);
    // Adam7: the first column and row of each pass, and its steps.
    const unsigned start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    const unsigned step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        std::uint64_t columns = h.width > start[p][0] ? (h.width - start[p][0] + step[p][0] - 1) / step[p][0] : 0;
        std::uint64_t rows = h.height > start[p][1] ? (h.height - start[p][1] + step[p][1] - 1) / step[p][1] : 0;
        total += passBytes(columns, rows);
    }
    return total;
}

// One zlib stream inflated as it is fed, keeping none of it: counts what it
// makes, up to a limit.
class InflateCount {
public:
    explicit InflateCount(std::uint64_t limit) : limit_(limit) { failed_ = inflateInit(&z_) != Z_OK; }
    ~InflateCount() { inflateEnd(&z_); }
    InflateCount(const InflateCount&) = delete;
    InflateCount& operator=(const InflateCount&) = delete;

    // Inflates piece and all the output the stream holds back; false once the
    // stream has ended, failed or passed the limit.
    bool feed(std::string_view piece)
    {
        if (failed_ || ended_ || over_)
            return false;
        z_.next_in = reinterpret_cast<const Bytef*>(piece.data());
        z_.avail_in = uInt(piece.size());
        do {
            z_.next_out = scratch_;
            z_.avail_out = sizeof scratch_;
            int status = inflate(&z_, Z_NO_FLUSH);
            inflated_ += sizeof scratch_ - z_.avail_out;
            if (inflated_ > limit_) {
                over_ = true;
                return false;
            }
            if (status == Z_STREAM_END) {
                ended_ = true;
                return false;
            }
            if (status != Z_OK && !(status == Z_BUF_ERROR && z_.avail_in == 0)) {
                failed_ = true;
                return false;
            }
        } while (z_.avail_in > 0 || z_.avail_out == 0);
        return true;
    }
    std::uint64_t inflated() const { return inflated_; }
    bool over() const { return over_; }
    bool failed() const { return failed_; }

private:
    z_stream z_{};
    std::uint64_t limit_;
    std::uint64_t inflated_ = 0;
    bool ended_ = false, over_ = false, failed_ = false;
    unsigned char scratch_[1 << 16];
};

// The compressed part of a text or colour-profile chunk (after its keyword and
// the fields that follow it), or nothing when the chunk holds plain text.
std::string_view compressedPart(std::string_view type, std::string_view data)
{
    std::size_t keyword = data.find('\0');
    if (keyword == std::string_view::npos)
        return {};
    if (type == "zTXt" || type == "iCCP")
        return data.substr(std::min(data.size(), keyword + 2));
    // iTXt: a compression flag and method, then a language tag and a translated keyword.
    if (type == "iTXt" && keyword + 1 < data.size() && data[keyword + 1] == 1) {
        std::size_t language = data.find('\0', keyword + 3);
        std::size_t translated = language == std::string_view::npos ? language : data.find('\0', language + 1);
        return translated == std::string_view::npos ? std::string_view() : data.substr(translated + 1);
    }
    return {};
}

// Inflates the image data, keeping none of it, and refuses data that inflates
// to more or less than the image holds: the decoder inflates whatever follows
// the last row too, and a small file can inflate to gigabytes; rows it lacks
// would be left as the heap held them. Compressed text and colour profiles
// are inflated by the decoder too, a thousand chunks of them: together they
// may make no more than maxPngTextBytes. The work is bounded by the image's
// own size.
const char* pngDataError(std::string_view b, const Header& h)
{
    constexpr std::uint64_t maxPngTextBytes = std::uint64_t(4) << 20;
    const std::uint64_t expected = pngRawBytes(h);
    InflateCount image(expected);
    std::uint64_t text = 0;
    for (std::size_t i = 8; i + 12 <= b.size();) {
        std::uint32_t length = bigEndian32(b, i);
        std::string_view type = b.substr(i + 4, 4), data = b.substr(i + 8, length);
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            image.feed(data);
        } else if (std::string_view packed = compressedPart(type, data); !packed.empty()) {
            InflateCount chunk(maxPngTextBytes - text);
            chunk.feed(packed);
            if (chunk.over())
                return "PNG text inflates to more than 4 MB";
            text += chunk.inflated();
        }
        i += 12 + std::size_t(length);
    }
    if (image.over())
        return "PNG data inflates to more than the image holds";
    if (image.failed())
        return "PNG data cannot be inflated";
    if (image.inflated() < expected)
        return "PNG data holds less than the image";
    return nullptr;
}

Header pngHeader(std::string_view b)
{
    Header h{ImageFile::Format::Png};
    // The first chunk must be IHDR: width, height, bit depth, colour type, interlace.
    if (b.size() < 29 || b.substr(12, 4) != "IHDR") {
        h.error = "PNG header cut short";
        return h;
    }
    h.width = bigEndian32(b, 16);
    h.height = bigEndian32(b, 20);
    unsigned depth = at(b, 24), colour = at(b, 25);
    h.bytesPerSample = depth > 8 ? 2 : 1;
    const int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    bool depthFits = depth == 8 || (depth == 16 && colour != 3) ||
                     ((depth == 1 || depth == 2 || depth == 4) && (colour == 0 || colour == 3));
    if (channels == 0 || !depthFits || at(b, 28) > 1) {
        h.error = "PNG of an unknown pixel layout";
        return h;
    }
    h.bitsPerPixel = unsigned(channels) * depth;
    h.interlaced = at(b, 28) == 1;
    h.error = pngChunksError(b);
    h.dataError = pngDataError;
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
// components, no scan or more scans than a progressive image needs is refused. The
// decoder keeps a coefficient buffer per component and runs over the whole
// image once per scan, so those two set its memory and its time.
Header jpegHeader(std::string_view b)
{
    Header h{ImageFile::Format::Jpeg};
    bool framed = false;
    int scans = 0;
    std::size_t i = 2;
    while (i + 2 <= b.size()) {
        // The decoder skips whatever is not a marker and reads the next one:
        // so must the walk, or a segment past the end hides behind the junk.
        if (at(b, i) != 0xff) {
            ++i;
            continue;
        }
        unsigned marker = at(b, i + 1);
        if (marker == 0xff) {
            ++i;
            continue;
        }
        // A stuffed zero is no marker to the decoder either.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        // The decoder takes the last of several frame headers, or starts over
        // at a second start of image: only one frame is ever checked.
        if (marker == 0xd8) {
            h.error = "JPEG with a second start of image";
            return h;
        }
        if (marker == 0xd9)
            break;
        if (i + 4 > b.size()) {
            h.error = "JPEG segment longer than the file";
            return h;
        }
        std::size_t length = bigEndian16(b, i + 2);
        if (length < 2 || i + 2 + length > b.size()) {
            h.error = "JPEG segment longer than the file";
            return h;
        }
        if (isFrameMarker(marker) && framed) {
            h.error = "JPEG with more than one frame header";
            return h;
        }
        if (marker == 0xda && !framed) {
            h.error = "JPEG scan before its frame header";
            return h;
        }
        if (isFrameMarker(marker)) {
            if (length < 8) {
                h.error = "JPEG frame header cut short";
                return h;
            }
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
    // The decoder waits for more data forever when the file ends, or stops
    // being markers, before the first scan.
    if (!framed)
        h.error = "JPEG without a frame header";
    else if (scans == 0)
        h.error = "JPEG without image data";
    else if (std::uint64_t(scans) * h.width * h.height > ImageFile::maxJpegScanPixels)
        h.error = "JPEG with too many scans for its size";
    return h;
}

// The pixels, after the identification field and the colour map: every pixel
// the header promises must be in the file (uncompressed, or in runs that end
// with the image), and every colour index must name an entry of the map.
// The decoder otherwise leaves the missing pixels, or the colours of indices
// past the map, as whatever the heap held.
const char* tgaDataError(std::string_view b, const Header& h)
{
    const unsigned type = at(b, 2);
    const bool mapped = type == 1 || type == 9, runs = type >= 9;
    const unsigned first = littleEndian16(b, 3), entries = littleEndian16(b, 5);
    const std::size_t pixelBytes = (at(b, 16) + 7) / 8;
    if (mapped) {
        unsigned entryBits = at(b, 7);
        if (pixelBytes > 2 || (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32))
            return "TGA colour map of an unknown layout";
    }
    std::size_t i = 18 + at(b, 0) + (at(b, 1) == 1 ? std::size_t(entries) * ((at(b, 7) + 7) / 8) : 0);
    auto indexOutside = [&](std::size_t k) {
        unsigned index = pixelBytes == 1 ? at(b, k) : littleEndian16(b, k);
        return index < first || index >= entries;
    };
    const std::uint64_t pixels = std::uint64_t(h.width) * h.height;
    if (!runs) {
        if (pixels * pixelBytes > b.size() - i)
            return "TGA pixels cut short";
        if (mapped)
            for (std::uint64_t p = 0; p < pixels; ++p)
                if (indexOutside(i + p * pixelBytes))
                    return "TGA colour index past its colour map";
        return nullptr;
    }
    for (std::uint64_t done = 0; done < pixels;) {
        if (i >= b.size())
            return "TGA pixels cut short";
        const unsigned packet = at(b, i++);
        const std::uint64_t count = (packet & 0x7f) + 1;
        if (count > pixels - done)
            return "TGA run past the end of the image";
        const std::size_t values = packet & 0x80 ? 1 : std::size_t(count);
        if (values * pixelBytes > b.size() - i)
            return "TGA pixels cut short";
        if (mapped)
            for (std::size_t v = 0; v < values; ++v)
                if (indexOutside(i + v * pixelBytes))
                    return "TGA colour index past its colour map";
        i += values * pixelBytes;
        done += count;
    }
    return nullptr;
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
    h.dataError = tgaDataError;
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

// The channels of a pixel in the library's format, 0 for a format the programs do not take.
int channelsOf(ILint format)
{
    switch (format) {
    case IL_RGB:
    case IL_BGR:
        return 3;
    case IL_RGBA:
    case IL_BGRA:
        return 4;
    case IL_LUMINANCE:
    case IL_COLOUR_INDEX:
        return 1;
    case IL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 0;
    }
}

bool decodedLayoutHolds()
{
    const std::int64_t width = ilGetInteger(IL_IMAGE_WIDTH), height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BPP), bytesPerChannel = ilGetInteger(IL_IMAGE_BPC);
    const int channels = channelsOf(ilGetInteger(IL_IMAGE_FORMAT));
    return ilGetInteger(IL_IMAGE_DEPTH) == 1 && channels > 0 && bytesPerChannel > 0 &&
           bytesPerPixel == channels * bytesPerChannel && ilGetData() != nullptr &&
           ilGetInteger(IL_IMAGE_SIZE_OF_DATA) == width * height * bytesPerPixel;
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
    if (h.dataError) {
        if (const char* dataError = h.dataError(bytes, h)) {
            error = dataError;
            return false;
        }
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
    // The library can label pixels with a layout wider than the bytes it kept
    // (a TGA of 16-bit pixels beside a 24-bit colour map comes out "BGR" of two
    // bytes a pixel): every conversion and upload would then read past them.
    if (!decodedLayoutHolds()) {
        error = "decoded pixels do not fill their layout";
        return false;
    }
    return true;
}

namespace {

// Reads, checks and decodes the file into the bound image. On failure, reason
// is the gate's, in the words of a report: the system's reason alone where
// the file cannot be opened.
bool passImageFile(ImageFile& image, const std::string& path, int maxTextureSize, std::string& reason)
{
    if (image.read(path, maxTextureSize) && image.decode())
        return true;
    reason = image.error;
    const std::string openPrefix = "cannot open file: ";
    if (reason.rfind(openPrefix, 0) == 0)
        reason.erase(0, openPrefix.size());
    return false;
}

} // namespace

bool loadImageFile(const std::string& path)
{
    ImageFile image;
    std::string reason;
    // Files missing from the working directory's tree may be in the installed one.
    if (passImageFile(image, resolveDataPath(path), currentMaxTextureSize(), reason))
        return true;
    reportImageFailure(path, reason);
    return false;
}

bool readImageSize(const std::string& path, int& width, int& height, std::string& reason)
{
    // The editor checks its level after every change: a file decoded once is
    // not decoded again until it changes.
    struct Verdict {
        dev_t device;
        ino_t inode;
        off_t size;
        std::int64_t changedNs;
        bool passed;
        int width, height;
        std::string reason;
    };
    static std::mutex guard;
    static std::map<std::string, Verdict> verdicts;
    constexpr std::size_t maxVerdicts = 1024;

    const std::string resolved = resolveDataPath(path);
    struct stat info {};
    const bool known = ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const std::int64_t changedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    std::lock_guard<std::mutex> lock(guard);
    if (known) {
        auto found = verdicts.find(resolved);
        if (found != verdicts.end() && found->second.device == info.st_dev && found->second.inode == info.st_ino &&
            found->second.size == info.st_size && found->second.changedNs == changedNs) {
            width = found->second.width;
            height = found->second.height;
            reason = found->second.reason;
            return found->second.passed;
        }
    }
    initImageDecoding();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ImageFile image;
    bool passed = passImageFile(image, resolved, 0, reason);
    ilDeleteImages(1, &name);
    if (passed) {
        width = image.width;
        height = image.height;
    }
    if (known) {
        if (verdicts.size() >= maxVerdicts)
            verdicts.clear();
        verdicts[resolved] = {info.st_dev, info.st_ino, info.st_size, changedNs, passed, image.width, image.height,
                              passed ? std::string() : reason};
    }
    return passed;
}
