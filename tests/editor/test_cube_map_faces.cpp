// Finding a level's cube map from one of its face images.
#include "CubeMapFaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CubeMapFaces : public ::testing::Test {
protected:
    // Lays out the sets the cases pick from: lake and sky have all six faces, half lacks posz,
    // _negx.jpg has nothing before its suffix, and lake.jpg has no suffix. The contents are a
    // single letter, so the tests rest on names and existence, not on image data.
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "cubemap_XXXXXX";
        // mkdtemp replaces the X's in the buffer it is given, so it needs the writable characters
        // of pattern.
        dir = ::mkdtemp(pattern.data());
        for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"}) {
            std::ofstream(dir + "/lake_" + face + ".jpg") << "x";
            std::ofstream(dir + "/sky_" + face + ".jpeg") << "x";
            if (std::string(face) != "posz")
                std::ofstream(dir + "/half_" + face + ".png") << "x";
        }
        std::ofstream(dir + "/_negx.jpg") << "x";
        std::ofstream(dir + "/lake.jpg") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(CubeMapFaces, BaseIsTheNameWithoutItsFaceSuffix)
{
    struct Case {
        std::string chosen;
        std::string base; // empty: refused
        std::string errorPart;
    } cases[] = {
        {"lake_negy.jpg", "lake.jpg", ""},
        {"lake_posz.jpg", "lake.jpg", ""},
        {"sky_negx.jpeg", "sky.jpeg", ""}, // a four-letter extension
        {"lake.jpg", "", "must end in _negx, _posx, _negy, _posy, _negz or _posz"},
        {"_negx.jpg", "", "must end in"},
        {"lake_NEGY.jpg", "", "must end in"},
        {"half_negx.png", "", "half_posz.png"},
        {"gone_posx.jpg", "", "gone_negx.jpg"},
    };
    // A refusal for a missing face names the file: half_negx.png exists but its set lacks
    // half_posz.png. For gone_posx.jpg no face exists, and gone_negx.jpg is the one reported.
    for (const Case& c : cases) {
        // The marker text shows that a refusal leaves the caller's base as it was.
        std::string base = "unchanged", error;
        bool ok = CubeMapBaseFromFace(dir + "/" + c.chosen, base, error);
        EXPECT_EQ(ok, !c.base.empty()) << c.chosen << ": " << error;
        if (ok) {
            EXPECT_EQ(base, dir + "/" + c.base);
        } else {
            EXPECT_EQ(base, "unchanged");
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST_F(CubeMapFaces, NameWithoutExtensionInAFolderWithADotIsRefused)
{
    fs::create_directory(dir + "/v1.0");
    // All six faces exist here, so the refusal cannot come from a missing file; it comes from the
    // sole dot after dir being in the folder's name.
    for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"})
        std::ofstream(dir + "/v1.0/sky_" + face) << "x";
    std::string base, error;
    // The loader would insert the suffix into the folder's name.
    EXPECT_FALSE(CubeMapBaseFromFace(dir + "/v1.0/sky_negx", base, error));
    fs::create_directory(dir + "/plain");
    for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"})
        std::ofstream(dir + "/plain/sky_" + face) << "x";
    // The same file names in a folder without a dot are accepted, which shows that a missing
    // extension alone is no reason to refuse.
    ASSERT_TRUE(CubeMapBaseFromFace(dir + "/plain/sky_negx", base, error)) << error;
    EXPECT_EQ(base, dir + "/plain/sky");
}

} // namespace
