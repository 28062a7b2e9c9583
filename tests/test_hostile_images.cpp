// The image files of an attack on the programs, named by a level as textures
// and sky faces: the game plays the level with its fallbacks and says why for
// each file, and the level check, in memory and as the level tool, refuses
// each with the same reason.
#include "GameLevel.h"
#include "GlContext.h"
#include "HostileImages.h"
#include "ImageLibrary.h"
#include "LevelCheck.h"
#include "TestFiles.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Writes the image files and a level naming them afresh for each test. Both tests compare against
// the path and reason kept in images.
class HostileImages : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(tree.valid());
        // The library must be ready before saveTestImage writes a file through it.
        ASSERT_TRUE(initImageLibrary());
        ASSERT_TRUE(saveTestImage(tree.data("Textures/Special/notex.tga"), IL_TGA, {1, 0.5f, 0}, 4, 4));
        // The images come first, because the level text is built from the list this returns.
        images = writeHostileImages(tree);
        level = (tree.root() / "hostile.xml").string();
        writeFile(level, hostileImageLevel(images));
    }

    // Builds the message expected from the check. A path containing "/sky_" marks a cube map face,
    // which is reported without a number, so texture is ignored for it.
    static std::string faceOrTexture(const HostileImage& image, int texture)
    {
        if (image.path.find("/sky_") != std::string::npos)
            return "cube map face '" + image.path + "' cannot be loaded: " + image.reason;
        return "texture " + std::to_string(texture) + " '" + image.path + "' cannot be loaded: " + image.reason;
    }

    TempDataTree tree;
    std::vector<HostileImage> images;
    std::string level;
};

} // namespace

TEST_F(HostileImages, TheGamePlaysWithFallbacksAndNamesEachFile)
{
    GameLevel game(true);
    game.skippedText = nullptr;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.loadLevel(level));
    game.render();
    // A second frame at another clock time brings warnings and GL errors of later drawing into the
    // checks too.
    game.clockMs = 100;
    game.render();
    std::string warnings = testing::internal::GetCapturedStderr();
    for (const HostileImage& image : images)
        EXPECT_NE(warnings.find("Warning: cannot load image '" + image.path + "': " + image.reason + "\n"),
                  std::string::npos)
            << image.path << " in:\n" << warnings;
    EXPECT_TRUE(glIsTexture(game.textures[1])) << "the floor has the fallback";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HostileImages, TheCheckAndTheLevelToolRefuseEachWithTheGamesReason)
{
    LevelCheckReport report = CheckLevelFile(level);
    std::vector<std::string> messages;
    for (const LevelProblem& problem : report.problems)
        messages.push_back(problem.message);
    int texture = 0;
    for (const HostileImage& image : images) {
        // The count rises for faces as well, so the numbers fit only while the textures stand
        // before the faces in images.
        std::string expected = faceOrTexture(image, ++texture);
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
    }

    // popen reads standard output alone, so standard error is joined to it.
    std::string command = std::string(COILRUN_BIN_DIR) + "/coilrun-level check " + level + " 2>&1";
    std::FILE* tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, tool)) > 0;)
        output.append(buffer, n);
    int status = pclose(tool);
    // Exit status 1 is the refusal; a tool that accepted the level or crashed does not give it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    texture = 0;
    for (const HostileImage& image : images) {
        std::string expected = faceOrTexture(image, ++texture);
        // Past the first five, the textures are summed up.
        if (expected.starts_with("texture") && texture > 5)
            continue;
        EXPECT_NE(output.find(expected + "\n"), std::string::npos) << expected << " in:\n" << output;
    }
    // Six of the images are cube map faces. With 18 images, for example, 12 would be textures:
    // five listed singly and 7 in the summary line.
    const int textures = int(images.size()) - 6;
    EXPECT_NE(output.find("error: and " + std::to_string(textures - 5) + " more unusable textures\n"), std::string::npos)
        << output;
}
