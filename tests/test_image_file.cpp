// The gate of image files on a real context: which files pass, which are
// refused with what reason, and what a refused file leaves on screen.
#include "CubeMap.h"
#include "GLExtensions.h"
#include "GlContext.h"
#include "ImageFile.h"
#include "ImageLibrary.h"
#include "PngBytes.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "TextureLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const Colour kFallbackColour = {1, 0.5f, 0};
const Colour kGreen = {0, 1, 0};

// Googletest builds a new fixture for each test, so the tests share neither files nor textures
// through it. The helpers write into tree and then go through the same "../data/" paths that the
// loaders are given.
class ImageGateTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the tests call GL functions such as glIsTexture,
        // which need a current context. The image library must be up before saveTestImage writes
        // the fallback image.
        GlTest::SetUp();
        ASSERT_TRUE(initImageLibrary());
        ASSERT_TRUE(tree.valid());
        ASSERT_TRUE(saveTestImage(tree.data("Textures/Special/notex.tga"), IL_TGA, kFallbackColour, 4, 4));
    }

    // Writes bytes under data/ and returns the path the programs would use.
    std::string dataFile(const std::string& relative, const std::string& bytes)
    {
        // The file is written through the tree's own path, but the returned one is relative. It
        // reaches the same file only while the working directory lies beside data/ in the tree.
        writeFile(tree.data(relative).string(), bytes);
        return "../data/" + relative;
    }

    // Loads path as a level texture and returns what the load wrote to standard error.
    std::string loadCapturingWarnings(const std::string& path, GLuint& slot, GLuint& fallback)
    {
        // Googletest allows one stderr capture at a time, so start and end stay paired around the
        // load. The result is everything written in between, which lets callers compare it whole
        // and notice an extra message.
        testing::internal::CaptureStderr();
        loadTexture(slot, path, fallback, GL_LINEAR_MIPMAP_NEAREST);
        return testing::internal::GetCapturedStderr();
    }

    // Constructed before SetUp runs, which is why SetUp can check valid() before it writes
    // anything.
    TempDataTree tree;
};

// A PNG cut after its header: enough for the gate, nothing for a decoder.
std::string pngHeader(unsigned width, unsigned height, int bitDepth = 8)
{
    // 33 bytes: the 8 of the signature, then the IHDR chunk with 4 of length, 4 of type, 13 of
    // data and 4 of checksum. '\x06' is RGBA; the seven zeros are compression, filter, interlace
    // and an uncomputed checksum. Tests further down rely on the next chunk starting at offset 33.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height) +
        char(bitDepth) + '\x06' + std::string(7, '\0');
}

std::string tgaHeader(unsigned width, unsigned height)
{
    // TGA has no signature, so the 18 header bytes are all a reader can go by. Those left at zero
    // mean no image ID and no colour map.
    std::string h(18, '\0');
    h[2] = 2; // true colour
    // Sides are stored low byte first: 5000 is 0x1388, so byte 12 gets 0x88 and byte 13 gets 0x13.
    h[12] = char(width & 0xff), h[13] = char(width >> 8);
    h[14] = char(height & 0xff), h[15] = char(height >> 8);
    // 24 bits are three bytes a pixel, so a 4 x 4 image needs 48 bytes after this header; a case
    // below supplies 47.
    h[16] = 24;
    return h;
}

// A JPEG start: SOI, an application segment, then a baseline frame header.
std::string jpegHeader(unsigned width, unsigned height)
{
    // The explicit lengths keep the zero bytes, at which a plain literal would end. This segment
    // takes 8 bytes, so after the 2 of SOI the frame header starts at offset 10, where several
    // cases cut or splice.
    std::string app = "\xff\xe0" + std::string("\x00\x06JFIF", 6);
    // The segment length 0x0b counts itself, the precision, both sides, the component count and
    // one 3-byte component: 2 + 1 + 4 + 1 + 3 = 11. Height comes before width, high byte first.
    // The component count ends up at offset 19 of the whole file.
    std::string frame = std::string("\xff\xc0\x00\x0b\x08", 5) + char(height >> 8) + char(height & 0xff) +
        char(width >> 8) + char(width & 0xff) + std::string("\x01\x01\x11\x00", 4);
    return std::string("\xff\xd8", 2) + app + frame;
}

} // namespace

TEST_F(ImageGateTest, JpegPngAndTgaPassByTheirFirstBytesWhateverTheirName)
{
    struct Accepted {
        ILenum type;
        const char* name;
        ImageFile::Format format;
    };
    const Accepted cases[] = {
        {IL_PNG, "Textures/png-named.jpg", ImageFile::Format::Png},
        {IL_JPG, "Textures/jpeg-named.tga", ImageFile::Format::Jpeg},
        {IL_TGA, "Textures/tga-named.png", ImageFile::Format::Tga},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // The type argument picks the encoding and the name claims another one. The sides 6 and 3
        // differ, so a reader that swapped them would fail the checks below.
        ASSERT_TRUE(saveTestImage(tree.data(c.name), c.type, kGreen, 6, 3));
        ImageFile image;
        // With 0 as the limit only the gate's own bound of 4096 a side applies; a positive value
        // stands for GL's texture limit.
        EXPECT_TRUE(image.read("../data/" + std::string(c.name), 0)) << image.error;
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.width, 6);
        EXPECT_EQ(image.height, 3);
        GLuint texture = loadImageTexture("../data/" + std::string(c.name), GL_LINEAR);
        EXPECT_TRUE(glIsTexture(texture));
        glDeleteTextures(1, &texture);
    }
}

TEST_F(ImageGateTest, EveryOtherFormatTakesTheFallbackWithOneWarning)
{
    std::vector<std::string> files;
    // Formats the image library writes itself, each under a name that claims PNG.
    const std::pair<ILenum, const char*> written[] = {{IL_BMP, "bmp"}, {IL_PCX, "pcx"}, {IL_PSD, "psd"},
                                                     {IL_SGI, "sgi"}, {IL_PNM, "ppm"}, {IL_TIF, "tif"},
                                                     {IL_DDS, "dds"}, {IL_HDR, "hdr"}};
    for (const auto& [type, name] : written) {
        std::string relative = std::string("Textures/") + name + ".png";
        ASSERT_TRUE(saveTestImage(tree.data(relative), type, kGreen, 4, 4)) << name;
        files.push_back("../data/" + relative);
    }
    files.push_back(dataFile("Textures/gif.png", "GIF89a\x04\x00\x04\x00\x80\x00\x00"));
    files.push_back(dataFile("Textures/xpm.png", "/* XPM */\nstatic char *x[] = {\"4 4 1 1\"};\n"));
    files.push_back(dataFile("Textures/empty.png", ""));

    // Kept outside the loop, so the load that first needs the fallback creates it and later files
    // share it. slot starts at 0 for each file, so its equality with fallback cannot be left over
    // from the one before.
    GLuint fallback = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GLuint slot = 0;
        std::string warnings = loadCapturingWarnings(file, slot, fallback);
        // The whole captured text is compared, so a second warning or a message from the image
        // library would fail here too.
        EXPECT_EQ(warnings, "Warning: cannot load image '" + file + "': not a JPEG, PNG or TGA image\n");
        ASSERT_TRUE(glIsTexture(fallback));
        EXPECT_EQ(slot, fallback);
    }
}

// A file that claims more than it holds: a chunk length, a segment length or a colour map.
std::string pngWithChunk(unsigned length, const std::string& type)
{
    // Five bytes follow the chunk type. A length of 6 is thus already one too many, and 0x7ffffff0
    // added to its offset exceeds what a signed 32-bit integer can hold.
    return pngHeader(32, 32) + bigEndian32(length) + type + "short";
}

std::string jpegWithScans(int scans)
{
    std::string text = jpegHeader(8, 8);
    // Each scan is a marker, a segment length of 2 that covers only itself, and two bytes of scan
    // data. That is enough to be counted, though not to be decoded.
    for (int i = 0; i < scans; ++i)
        text += std::string("\xff\xda\x00\x02\x12\x34", 6);
    return text + "\xff\xd9";
}

std::string tgaWithColourMap(unsigned entries, int type = 1)
{
    std::string h = tgaHeader(4, 4);
    // Type 1 stores plain indices, type 9 run-length packets of them.
    h[1] = 1, h[2] = char(type); // colour-mapped
    // Entries are 32 bits wide, so the map takes 4 bytes for each. 0xffff entries would need
    // 262140 bytes where only 16 follow; 2 entries need 8.
    h[5] = char(entries & 0xff), h[6] = char(entries >> 8), h[7] = 32;
    h[16] = 8; // one byte an index
    return h + std::string(16, '\0');
}

TEST_F(ImageGateTest, HeadersPromisingTooLargeAnImageOrMoreThanTheFileHoldsAreRefusedUndecoded)
{
    struct Oversized {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case breaks one rule and expects that rule's own reason. At 16 bits RGBA takes 8 bytes
    // a pixel, so 4096 x 4096 needs 128 MB although both sides are allowed. In two-frames.jpg the
    // first header says 8 x 8 and the second 4000 x 4000, so a check of the first alone would miss
    // the larger. cut-chunk.png adds 11 bytes, one short of the smallest chunk: length, type and
    // checksum.
    const Oversized cases[] = {
        {"wide.png", pngHeader(16384, 16384), "16384 x 16384 pixels (sides from 1 to 4096)"},
        {"tall.png", pngHeader(1, 4097), "1 x 4097 pixels (sides from 1 to 4096)"},
        {"empty.png", pngHeader(0, 10), "0 x 10 pixels (sides from 1 to 4096)"},
        {"deep.png", pngHeader(4096, 4096, 16), "4096 x 4096 pixels would take more than 64 MB"},
        {"wide.tga", tgaHeader(5000, 10), "5000 x 10 pixels (sides from 1 to 4096)"},
        {"wide.jpg", jpegHeader(4097, 1) + std::string("\xff\xda\x00\x02\xff\xd9", 6),
         "4097 x 1 pixels (sides from 1 to 4096)"},
        {"scanless.jpg", jpegHeader(8, 8) + "\xff\xd9", "JPEG without image data"},
        {"junk-before-the-scan.jpg", jpegHeader(8, 8) + "\x03\xfb\x7f\x04\x03", "JPEG without image data"},
        {"junk-hiding-a-long-segment.jpg", jpegHeader(8, 8) + std::string("\xff\xda\x00\x02\x12\x34\xff\xd0\x05\x00", 10) +
                                               std::string("\x7f\xff\xe0\x00\x18\x10", 6),
         "JPEG segment longer than the file"},
        {"cut.png", pngHeader(10, 10).substr(0, 20), "PNG header cut short"},
        {"frameless.jpg", jpegHeader(8, 8).substr(0, 10), "JPEG without a frame header"},
        {"cut-after-a-marker.jpg", jpegHeader(8, 8).substr(0, 12), "JPEG segment longer than the file"},
        {"two-frames.jpg", jpegHeader(8, 8) + jpegHeader(4000, 4000).substr(10), "JPEG with more than one frame header"},
        {"second-start.jpg", jpegWithScans(1).insert(2, "\xff\xd8"), "JPEG with a second start of image"},
        {"scan-first.jpg", std::string("\xff\xd8\xff\xda\x00\x02", 6) + jpegHeader(8, 8).substr(2),
         "JPEG scan before its frame header"},
        {"text-2gb.png", pngWithChunk(0x7ffffff0, "tEXt"), "PNG chunk longer than the file"},
        {"data-6.png", pngWithChunk(6, "IDAT"), "PNG chunk longer than the file"},
        {"cut-chunk.png", pngHeader(32, 32) + std::string(11, '\0'), "PNG chunk cut short"},
        {"long-comment.jpg", jpegHeader(8, 8) + std::string("\xff\xfe\xff\xf0x", 5), "JPEG segment longer than the file"},
        {"five-components.jpg", [] { auto j = jpegHeader(8, 8); j[19] = 5; return j; }(),
         "JPEG with more than 4 components"},
        {"many-scans.jpg", jpegWithScans(ImageFile::maxJpegScans + 1), "JPEG with too many scans"},
        {"many-large-scans.jpg", [] { auto j = jpegHeader(4096, 4096);
                                      // The allowed number of scans shrinks as the image grows. 25
                                      // scans over 4096 x 4096 pixels are refused here, while 24
                                      // pass below, as do maxJpegScans over 8 x 8.
                                      for (int i = 0; i < 25; ++i) j += std::string("\xff\xda\x00\x02\x12\x34", 6);
                                      return j + "\xff\xd9"; }(), "JPEG with too many scans for its size"},
        {"long-map.tga", tgaWithColourMap(0xffff), "TGA colour map longer than the file"},
    };
    for (const Oversized& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dataFile(std::string("Textures/") + c.name, c.bytes);
        ImageFile image;
        EXPECT_FALSE(image.read(path, 0));
        EXPECT_EQ(image.error, c.reason);
        GLuint fallback = 0, slot = 0;
        // The same file now goes through the texture loader, which must give the gate's reason
        // word for word and leave the fallback in the slot.
        EXPECT_EQ(loadCapturingWarnings(path, slot, fallback),
                  "Warning: cannot load image '" + path + "': " + c.reason + "\n");
        EXPECT_EQ(slot, fallback);
        // fallback is a new variable for each case, so the texture has to be released before its
        // name goes out of scope.
        releaseTextures(&fallback, 1);
    }
    // Up to what the file holds, the same files pass the gate.
    std::string largeWithScans = jpegHeader(4096, 4096);
    for (int i = 0; i < 24; ++i)
        largeWithScans += std::string("\xff\xda\x00\x02\x12\x34", 6);
    for (const std::string& bytes : {jpegWithScans(ImageFile::maxJpegScans), largeWithScans + "\xff\xd9",
                                     tgaWithColourMap(2) + std::string(48, '\0')}) {
        ImageFile fits;
        // Setting bytes and calling inspect leaves out both file and decoder. These inputs meet
        // the gate's rules but hold no real picture, so decode is not tried on them.
        fits.bytes = bytes;
        EXPECT_TRUE(fits.inspect(0)) << fits.error;
    }
    // GL's own limit counts when it is the smaller one.
    ImageFile image;
    // Only the width is over 512, and the message must name that limit instead of 4096. The bytes
    // end after the header, so the size has to be judged before missing image data is.
    image.bytes = pngHeader(600, 20);
    EXPECT_FALSE(image.inspect(512));
    EXPECT_EQ(image.error, "600 x 20 pixels (sides from 1 to 512)");
}

TEST_F(ImageGateTest, FifosAndDirectoriesAreRefusedAtOnce)
{
    // Nothing ever writes to this fifo, so a plain blocking open for reading would hang the test
    // instead of failing it. /dev/zero in the list below opens but never ends.
    const fs::path fifo = tree.data("Textures/fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(tree.data("Textures/directory.png"));
    for (const char* path : {"../data/Textures/fifo.png", "../data/Textures/directory.png", "/dev/zero"}) {
        SCOPED_TRACE(path);
        GLuint fallback = 0, slot = 0;
        EXPECT_EQ(loadCapturingWarnings(path, slot, fallback),
                  std::string("Warning: cannot load image '") + path + "': not a regular file\n");
        EXPECT_EQ(slot, fallback);
        releaseTextures(&fallback, 1);
    }
}

TEST_F(ImageGateTest, CubeMapFacesPassTheSameGate)
{
    const char* faces[6] = {"negx", "posx", "negy", "posy", "negz", "posz"};
    // Face 2, negy, is a BMP under a .png name and the other five are real PNGs. Exactly one
    // warning, naming that face, is therefore expected.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(saveTestImage(tree.data(std::string("CubeMaps/sky_") + faces[i] + ".png"),
                                  i == 2 ? IL_BMP : IL_PNG, kGreen, 4, 4));
    initGLExtensions();
    CubeMap cubeMap;
    testing::internal::CaptureStderr();
    cubeMap.load("../data/CubeMaps/sky.png");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: cannot load image '../data/CubeMaps/sky_negy.png': not a JPEG, PNG or TGA image\n");
}

namespace {

// A 4 x 4 TGA of one byte a pixel after a map of mapEntries colours.
std::string tgaWithIndices(unsigned mapEntries, const std::string& pixels, int type = 1)
{
    // Only the 18-byte header is kept from the helper, whose 16 filler bytes would otherwise be
    // read as map entries. With type 9, pixels holds packets: a first byte of 0x80 or more repeats
    // the next index (byte & 0x7f) + 1 times. "\x8e\0" thus paints 15 of the 16 pixels, a
    // following 0x80 one more, and 0x81 two, one past the end.
    return tgaWithColourMap(mapEntries, type).substr(0, 18) + std::string(mapEntries * 4, '\x7f') + pixels;
}

} // namespace

TEST_F(ImageGateTest, PixelDataIsWalkedBeforeTheDecoderSeesIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // null: passes the gate and decodes
    };
    // Gray, 8 bits: a filter byte and 5 bytes a row; interlaced, the seven
    // passes of a 5 x 3 image hold 2+2+0+2+4+6+6 = 22 bytes.
    const std::string rows(3 * 6, '\0');
    // The data must inflate to exactly the image's size: a row less, a row more or, when
    // interlaced, a single byte more is refused. A 64 x 64 image holds 64 * 65 = 4160 bytes,
    // against the 8 MB in bomb.png. no-data.png loses its whole IDAT chunk, 12 bytes of framing
    // around the 8 of an empty zlib stream.
    const Case cases[] = {
        {"exact.png", pngWithData(5, 3, 8, 0, false, rows), nullptr},
        {"interlaced.png", pngWithData(5, 3, 8, 0, true, std::string(22, '\0')), nullptr},
        {"bomb.png", pngWithData(64, 64, 8, 0, false, std::string(8 << 20, '\0')),
         "PNG data inflates to more than the image holds"},
        {"with-text.png", [&] { auto p = pngWithData(5, 3, 8, 0, false, rows);
                                return p.insert(33, pngChunk("tEXt", "Comment\0fits")); }(), nullptr},
        {"small-texts.png", [&] { auto p = pngWithData(5, 3, 8, 0, false, rows);
                                  // The nine bytes are the keyword, its terminating zero and the
                                  // compression method 0, with the zlib stream after them. Three
                                  // such chunks inflate to 3 MB, under the limit.
                                  const std::string text = pngChunk("zTXt", std::string("Comment\0\0", 9) +
                                                                                zlibBytes(std::string(1 << 20, 'x')));
                                  return p.insert(33, text + text + text); }(), nullptr},
        {"text-bomb.png", [&] { auto p = pngWithData(5, 3, 8, 0, false, rows);
                                // Each text is 3 MB and would fit alone; the two make 6 MB, so the
                                // limit of 4 MB has to count over all text chunks together.
                                const std::string text = pngChunk("zTXt", std::string("Comment\0\0", 9) +
                                                                              zlibBytes(std::string(3 << 20, 'x')));
                                return p.insert(33, text + text); }(), "PNG text inflates to more than 4 MB"},
        {"one-row-less.png", pngWithData(5, 3, 8, 0, false, rows.substr(6)), "PNG data holds less than the image"},
        {"no-data.png", pngWithData(5, 3, 8, 0, false, "").erase(33, 20), "PNG data holds less than the image"},
        {"one-row-more.png", pngWithData(5, 3, 8, 0, false, rows + std::string(6, '\0')),
         "PNG data inflates to more than the image holds"},
        {"interlaced-bomb.png", pngWithData(5, 3, 8, 0, true, std::string(23, '\0')),
         "PNG data inflates to more than the image holds"},
        {"not-deflate.png", [] { auto p = pngWithData(5, 3, 8, 0, false, std::string(18, '\0'));
                                 // Offset 41 is the first byte of the zlib stream: 33 for the
                                 // header, then 8 for the length and type of IDAT. Its low four
                                 // bits name the method, and 15 is not deflate, which is 8.
                                 p[41] = '\x0f'; return p; }(), "PNG data cannot be inflated"},
        {"palette-16.png", pngWithData(5, 3, 16, 3, false, rows), "PNG of an unknown pixel layout"},
        {"in-map.tga", tgaWithIndices(2, std::string(16, '\1')), nullptr},
        {"past-map.tga", tgaWithIndices(1, std::string(15, '\0') + '\1'), "TGA colour index past its colour map"},
        {"runs-past-map.tga", tgaWithIndices(1, std::string("\x8e\0\x80\x05", 4), 9),
         "TGA colour index past its colour map"},
        {"runs.tga", tgaWithIndices(1, std::string("\x8e\0\x00\0", 4), 9), nullptr},
        {"runs-cut.tga", tgaWithIndices(1, std::string("\x8e\0", 2), 9), "TGA pixels cut short"},
        {"run-past-image.tga", tgaWithIndices(1, std::string("\x8e\0\x81\0", 4), 9),
         "TGA run past the end of the image"},
        {"pixels-cut.tga", tgaHeader(4, 4) + std::string(47, '\0'), "TGA pixels cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dataFile(std::string("Textures/") + c.name, c.bytes);
        ImageFile image;
        bool passed = image.read(path, 0);
        EXPECT_EQ(passed, c.reason == nullptr);
        EXPECT_EQ(image.error, c.reason ? c.reason : "");
        // What passes the gate must also decode, so that a refusal rule cannot be satisfied by
        // letting broken data through.
        if (passed) {
            EXPECT_TRUE(image.decode()) << image.error;
        }
        int width = 0, height = 0;
        std::string reason;
        // The size probe has to reach the same verdict with the same reason as the full read, and
        // leave reason empty when the file passes.
        EXPECT_EQ(readImageSize(path, width, height, reason), c.reason == nullptr);
        EXPECT_EQ(reason, c.reason ? c.reason : "");
    }
    // The size probe remembers a file's verdict only while the file stays as it was.
    const std::string path = dataFile("Textures/exact.png", pngWithData(5, 3, 8, 0, false, std::string(8 << 20, '\0')));
    int width = 0, height = 0;
    std::string reason;
    // exact.png passed in the loop under this same path and with the same 5 x 3 header. A verdict
    // remembered by path or by size in pixels alone would still answer true.
    EXPECT_FALSE(readImageSize(path, width, height, reason));
    EXPECT_EQ(reason, "PNG data inflates to more than the image holds");
}

// Files as a common tool writes them, in the encodings each format has
// (interlaced, palette, 16-bit, progressive, subsampled, run-length, colour-mapped).
TEST_F(ImageGateTest, EveryEncodingOfTheThreeFormatsPassesAndDecodesAtItsSize)
{
    // Counted so that an empty directory, for which the loop body never runs, cannot pass as
    // success.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(COILRUN_TEST_DATA) / "images")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        ImageFile image;
        // Stops the test at the first refused sample, since the decode and the size comparison
        // below mean nothing without a successful read.
        ASSERT_TRUE(image.read(entry.path().string(), 0)) << image.error;
        EXPECT_TRUE(image.decode()) << image.error;
        int width = 0, height = 0;
        std::string reason;
        EXPECT_TRUE(readImageSize(entry.path().string(), width, height, reason)) << reason;
        EXPECT_EQ(width, image.width);
        EXPECT_EQ(height, image.height);
    }
    EXPECT_GT(files, 0) << "the sample images are missing";
}

// Inputs the fuzzer found to hang the decoders or to come out of them with
// fewer bytes than their layout: the gate refuses each, most before decoding.
TEST_F(ImageGateTest, FuzzFindingsAreRefused)
{
    for (const auto& entry : fs::directory_iterator(fs::path(COILRUN_TEST_DATA) / "image-fuzz-regressions")) {
        SCOPED_TRACE(entry.path().filename().string());
        ImageFile image;
        // decode runs only if read lets the file through, so a refusal at either stage counts.
        // Whichever stage refuses must also leave its reason in error.
        EXPECT_FALSE(image.read(entry.path().string(), 0) && image.decode());
        EXPECT_FALSE(image.error.empty());
    }
}
