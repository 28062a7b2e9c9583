/*
 * Builds malformed, oversized or foreign-format image files in memory, writes them into a test
 * data tree and composes a level that refers to them. Small builders return the bytes of one file
 * each, and writeHostileImages pairs them with the reason expected for their refusal.
 * hostileImageLevel then takes the list it returned, numbers the textures in list order and leaves
 * out the sky faces, which the level reaches through their common base name.
 */
#include "HostileImages.h"

#include "PngBytes.h"
#include "TestFiles.h"
#include "TestImages.h"

namespace {

// Lowest byte first: 0x100f becomes 0f 10 00 00.
std::string littleEndian32(unsigned value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// A valid 1024 x 1024 grey PNG of some 30 KB whose data inflates to 32 MiB,
// thirty times what the image holds: the decoder inflates all of it.
std::string pngBomb()
{
    // At 8-bit grey the image needs 1024 rows of 1 filter byte and 1024 pixels, 1,049,600 bytes in
    // all, against the 33,554,432 supplied.
    return pngOfZeros(1024, 1024, 8, 0, std::size_t(32) << 20);
}

std::string dds()
{
    // The pieces add up to 128 bytes, the magic included; the 64 bytes that follow are 4 x 4
    // pixels of 4 bytes.
    std::string header = "DDS " + littleEndian32(124) + littleEndian32(0x100f) + littleEndian32(4) +
                         littleEndian32(4) + littleEndian32(16) + std::string(52, '\0') + littleEndian32(32) +
                         littleEndian32(0x41) + littleEndian32(0) + littleEndian32(32) + littleEndian32(0xff0000) +
                         littleEndian32(0xff00) + littleEndian32(0xff) + littleEndian32(0xff000000) +
                         littleEndian32(0x1000) + std::string(16, '\0');
    return header + std::string(64, '\x7f');
}

std::string sunRaster()
{
    // Eight big-endian words make a 32-byte header, followed by 4 x 4 pixels of one byte.
    std::string header = bigEndian32(0x59a66a95) + bigEndian32(4) + bigEndian32(4) + bigEndian32(8) +
                         bigEndian32(16) + bigEndian32(1) + bigEndian32(0) + bigEndian32(0);
    return header + std::string(16, '\x40');
}

std::string colourMappedTga()
{
    std::string h(18, '\0');
    h[1] = 1, h[2] = 1;         // colour-mapped, uncompressed
    h[5] = 1, h[7] = 24;        // one entry of three bytes
    h[12] = 4, h[14] = 4, h[16] = 8;
    // Each of the 16 pixels is index 255, while the map holds entry 0 only.
    return h + std::string("\x10\x20\x30", 3) + std::string(16, '\xff');
}

std::string hugeTga()
{
    std::string h(18, '\0');
    h[2] = 2;
    // Width and height are two bytes each, so both read 0xffff, 65535. No pixel data follows: the
    // file is just its 18-byte header.
    h[12] = h[13] = h[14] = h[15] = '\xff';
    h[16] = 24;
    return h;
}

struct Kind {
    const char* name;
    std::string bytes;
    const char* reason;
};

} // namespace

std::vector<HostileImage> writeHostileImages(const TempDataTree& tree)
{
    const char* other = "not a JPEG, PNG or TGA image";
    // Order matters: the first six kinds also become the sky faces. The cut at 33 bytes keeps the
    // 8-byte PNG signature and the 25-byte IHDR chunk (length 4, type 4, data 13, CRC 4). Strings
    // with embedded zero bytes are given an explicit length, as they would otherwise end at the
    // first zero.
    const Kind kinds[] = {
        {"xpm", "/* XPM */\nstatic char *x[] = {\n\"4 4 2 1\",\n\"a c #ff0000\",\n\"b c None\",\n\"abab\",\n"
                "\"baba\",\n\"abab\",\n\"baba\"};\n", other},
        {"pnm", "P6\n4 4\n255\n" + std::string(48, '\x20'), other},
        {"dds", dds(), other},
        {"sun", sunRaster(), other},
        // The signature and the header chunk, then a chunk that claims 2 GB.
        {"chunk", pngWithData(16, 16, 8, 2, false, "").substr(0, 33) + bigEndian32(0x7ffffff0) + "tEXtComment",
         "PNG chunk longer than the file"},
        {"bomb", pngBomb(), "PNG data inflates to more than the image holds"},
        {"map", colourMappedTga(), "TGA colour index past its colour map"},
        // What the level check once passed and the game refused.
        {"gif", std::string("GIF89a\x04\x00\x04\x00\x80\x00\x00", 13), other},
        {"bmp", "BM" + std::string(52, '\0'), other},
        {"huge-tga", hugeTga(), "65535 x 65535 pixels (sides from 1 to 4096)"},
        {"huge-png", pngWithData(16384, 16384, 8, 2, false, "").substr(0, 33), "16384 x 16384 pixels (sides from 1 to 4096)"},
    };
    const char* faces[6] = {"negx", "posx", "negy", "posy", "negz", "posz"};
    std::vector<HostileImage> textures, sky;
    int face = 0;
    for (const Kind& kind : kinds) {
        // Named as a level author would name a picture.
        const std::string name = kind.name;
        std::string texture = "Hostile/" + name + (name == "map" || name == "huge-tga" ? ".tga" : name == "huge-png" ? ".png" : ".jpg");
        writeFile(tree.data(texture).string(), kind.bytes);
        textures.push_back({"../data/" + texture, kind.reason});
        // Faces are handed out in step with the kinds, so xpm becomes sky_negx.png and bomb
        // sky_posz.png; later kinds are textures only.
        if (face < 6) {
            std::string file = std::string("Hostile/sky_") + faces[face++] + ".png";
            writeFile(tree.data(file).string(), kind.bytes);
            sky.push_back({"../data/" + file, kind.reason});
        }
    }
    textures.insert(textures.end(), sky.begin(), sky.end());
    return textures;
}

std::string hostileImageLevel(const std::vector<HostileImage>& images)
{
    std::string list, walls;
    int count = 0;
    for (const HostileImage& image : images) {
        // Sky faces are recognised by the "/sky_" in their file name, so no texture may be named
        // that way.
        if (image.path.find("/sky_") != std::string::npos)
            continue;
        ++count;
        list += " " + std::to_string(count) + "=\"" + image.path + "\"";
        // Texture 1 goes on the floor. Each later one gets a wall of width 1 at x = 2 * count, so
        // textures 2 and 3 stand at x 4 and 6 with a gap of one unit.
        if (count > 1)
            walls += "<Wall CenterX=\"" + std::to_string(2 * count) + "\" CenterZ=\"6\" Width=\"1\" Depth=\"1\" TextureID=\"" +
                     std::to_string(count) + "\" />\n";
    }
    return "<CSGGroup>\n<CICubeMapNode TextureBaseName=\"../data/Hostile/sky.png\" />\n"
           "<GameSettingsNode NormalItemsNumber=\"2\" SnakeInitialPosX=\"0\" SnakeInitialPosZ=\"0\" "
           "SnakeTurningAngle=\"90\" SnakeInitialLength=\"8\" SnakeInitialVelocity=\"2\" />\n"
           "<TexturesNode NumTextures=\"" + std::to_string(count) + "\"" + list + " />\n"
           "<LevelGroupNode>\n<LevelFloor Width=\"40\" Heigth=\"40\" TextureID=\"1\" />\n" + walls +
           "</LevelGroupNode>\n</CSGGroup>\n";
}
