#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The gate every image file of both programs passes before the image library
// decodes it. Image files come with levels people share, and the library knows
// dozens of formats, several of them with decoders that are not safe on hostile
// input: only JPEG, PNG and TGA pass, recognised by their first bytes (never by
// the name), and only when the header promises an image the programs can hold.
class ImageFile {
public:
    enum class Format { Unknown, Jpeg, Png, Tga };

    // No side of an image may be longer, whatever GL would take.
    static constexpr int maxSide = 4096;
    // Neither the file nor the decoded pixels (counted as four channels of the
    // header's sample size) may pass this.
    static constexpr std::size_t maxBytes = std::size_t(64) << 20;
    // A progressive JPEG needs about ten scans; each one is a pass over the
    // image, so a large image may have fewer (24 at the largest size: some
    // three times the work of a usual one).
    static constexpr int maxJpegScans = 100;
    static constexpr std::uint64_t maxJpegScanPixels = std::uint64_t(24) * maxSide * maxSide;

    std::string path;
    std::string bytes;
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    // Why the file was refused; empty when it passed.
    std::string error;

    // Reads the regular file at path and checks it with inspect. Returns false,
    // with error set, for a file that cannot be read (a FIFO, a device or a
    // directory included), is larger than maxBytes, or that inspect refuses.
    bool read(const std::string& filePath, int maxTextureSize);
    // Recognises the format from the first bytes and reads the dimensions from
    // the header: refuses an unknown format, a header cut short, a PNG chunk,
    // JPEG segment or TGA colour map that claims more than the file holds, a
    // JPEG whose markers the decoder would read otherwise than its frame says
    // (no scan, a scan before the frame, a second frame or start of image), of
    // more than four components, maxJpegScans scans or scans times pixels
    // above maxJpegScanPixels, a side of 0, a side
    // above maxSide or above maxTextureSize (when above 0), and decoded pixels
    // above maxBytes; then walks the pixel data without keeping it: refuses PNG
    // data that inflates to more or less than the image holds, TGA pixels or
    // runs that the file does not hold or that run past the image, and TGA
    // colour indices outside the colour map. Sets format, width, height and
    // error. Its work is bounded by the image's size.
    bool inspect(int maxTextureSize);
    // Decodes the bytes into the image library's bound image with the decoder
    // of the recognised format alone. Returns false (error set) when it fails,
    // or when the decoded image is not the header's size or its pixels do not
    // fill the layout the library labels them with. Needs the image library
    // started.
    bool decode();
};

// Loads the image file at path into the image library's bound image through
// ImageFile (with GL's texture size limit when a context is current). A file
// refused or failing to decode leaves one warning naming the file and the
// reason on standard error and returns false.
bool loadImageFile(const std::string& path);

// What loadImageFile would make of the file, without a GL context and without
// a report: decodes it through ImageFile (sides up to ImageFile::maxSide) and
// keeps only its width and height. Returns false with the reason
// loadImageFile would report.
bool readImageSize(const std::string& path, int& width, int& height, std::string& reason);
