// Levels made to break the game, as people could share them: each either loads
// with one warning per value the game had to change, or is refused with the
// reader's reason, and every one that loads then plays soundly. The level
// files live with the fuzzer's findings, which replay them as well.
#include "GameLevel.h"
#include "GameRun.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "Snake.h"
#include "TestFiles.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kLevels = std::filesystem::path(COILRUN_TEST_DATA) / "game-fuzz-regressions";

// The level part of a kept input (the script follows a zero byte).
std::string levelPart(const std::string& file)
{
    // In a file without a zero byte find() gives npos, and substr() then returns the whole file as
    // the level.
    std::string bytes = readFile((kLevels / file).string());
    return bytes.substr(0, bytes.find('\0'));
}

// An empty warnings list is a demand as well: that level must load without a word.
struct Hostile {
    const char* file;
    // Every warning the load must give, and no other.
    std::vector<std::string> warnings;
};

// Warnings stand in the order in which the load gives them. A setting above its maximum takes the
// maximum, even when it is infinite: speed inf becomes 7. One that is zero, negative or nan takes
// a default, such as 1 for the speed or 90 for the angle. Positions, sizes, times and amounts that
// are not finite become 0.
const Hostile kHostile[] = {
    {"item-type-1.xml", {}},
    {"item-type-2.xml", {}},
    {"item-type-3.xml", {}},
    {"item-type-4.xml", {}},
    {"turn-inf-speed-3e38.xml",
     {"GameSettingsNode SnakeInitialVelocity 3e+38 is above 7; using 7",
      "GameSettingsNode SnakeTurningAngle inf is above 180; using 180"}},
    {"speed-inf.xml", {"GameSettingsNode SnakeInitialVelocity inf is above 7; using 7"}},
    {"speed-1e38.xml", {"GameSettingsNode SnakeInitialVelocity 1e+38 is above 7; using 7"}},
    {"speed-3e38.xml", {"GameSettingsNode SnakeInitialVelocity 3e+38 is above 7; using 7"}},
    {"speed-nan.xml", {"GameSettingsNode SnakeInitialVelocity nan is not above 0; using 1"}},
    {"angle-length-floor.xml",
     {"GameSettingsNode SnakeTurningAngle -30 is not above 0; using 90",
      "GameSettingsNode SnakeInitialLength 1e+30 is above 1000; using 1000",
      "LevelFloor Width 0 is not above 0; using 20", "LevelFloor Heigth -5 is not above 0; using 16"}},
    {"not-finite.xml",
     {"Wall CenterX nan is not a finite number; using 0", "Wall CenterZ inf is not a finite number; using 0",
      "Wall Width -inf is not a finite number; using 0", "Wall OrientationAngle nan is not a finite number; using 0",
      "Item RespawnTime nan is not a finite number; using 0",
      "Item TTLBeforePicked inf is not a finite number; using 0", "Item Amount -1e+38 is below 0; using 0",
      "Item Amount inf is not a finite number; using 0", "CSGTranslation VX inf is not a finite number; using 0",
      "CSGTranslation VY nan is not a finite number; using 0", "CSGLight DC0 nan is not a finite number; using 0",
      "CSGLight PT3 inf is not a finite number; using 0"}},
    {"stalled-frames.xml", {}},
    // A hundred items asked for on a floor with no room for one, behind many walls.
    {"full-floor.xml", {}},
};

// Splits at newlines without an empty entry after the last one: "a\nb\n" gives a and b. Empty text
// gives an empty vector, which is what a level without warnings is compared with.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text; start then moves past the
        // size and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Each file is used twice: its level part is loaded alone to check the warnings and the resulting
// state, then the whole input, script included, is played.
TEST(HostileLevels, LoadWithAWarningPerChangedValueAndPlaySoundly)
{
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.file);
        TempFile level(levelPart(hostile.file));
        TempFile warnings;
        GameLevel game(false);
        game.skippedText = nullptr;
        game.warnings = std::fopen(warnings.path().c_str(), "w");
        ASSERT_NE(game.warnings, nullptr);
        bool loaded = game.loadLevel(level.path());
        // Closing flushes the buffered warnings, so the file can be read back below. The pointer
        // is cleared because the game lives on and must not write to a closed stream. The result
        // of the load is asserted only after this, so a refused level leaves no stream open.
        std::fclose(game.warnings);
        game.warnings = nullptr;
        ASSERT_TRUE(loaded);

        std::vector<std::string> expected;
        for (const std::string& warning : hostile.warnings)
            expected.push_back("Warning: " + warning);
        // Whole vectors are compared, so a missing, extra, repeated or reordered warning fails.
        EXPECT_EQ(lines(readFile(warnings.path())), expected);

        const Snake& snake = *game.snake();
        // These bounds match the limits named in the warnings. A nan would fail them too, since
        // every ordered comparison with it is false.
        EXPECT_GT(snake.velocity, 0);
        EXPECT_LE(snake.velocity, 7);
        EXPECT_GT(snake.turningAngle, 0);
        EXPECT_LE(snake.turningAngle, 180);
        EXPECT_EQ(unsoundState(game), "");

        TempFile scratch;
        EXPECT_EQ(playFuzzInput(readFile((kLevels / hostile.file).string()), scratch.path()), "");
    }
}

TEST(HostileLevels, ItemsOfNoKnownKindStayInertItems)
{
    for (const char* file : {"item-type-1.xml", "item-type-2.xml", "item-type-3.xml", "item-type-4.xml"}) {
        SCOPED_TRACE(file);
        TempFile level(levelPart(file));
        GameLevel game(false);
        game.skippedText = nullptr;
        ASSERT_TRUE(game.loadLevel(level.path()));
        game.newGame();
        game.input(GameInput::Start);
        // The snake runs straight through the item in its way, towards -Z.
        for (int frame = 0; frame < 100; ++frame) {
            game.clockMs += 30;
            game.update(30);
        }
        EXPECT_LT(game.snake()->position.z, -3.5f);
        EXPECT_EQ(game.players.front().lives, 5) << "an unknown kind is not fatal";
        EXPECT_EQ(game.players.front().score, 0) << "nor eaten";
        std::vector<const Item*> unknown;
        for (const auto& child : game.loader->levelGroup->children)
            if (auto* item = dynamic_cast<const Item*>(child.get()); item && item->ItemTypeID < ITEM_NORMAL)
                unknown.push_back(item);
        ASSERT_EQ(unknown.size(), 1u);
        EXPECT_TRUE(unknown[0]->visible);
        EXPECT_EQ(unknown[0]->z, -3.0f) << "nor placed anew";
    }
}

// Paths that are no level file: refused at once with the reason, never waited on or read to the end.
TEST(HostileLevels, PathsThatAreNoRegularFileOrTooLargeAreRefused)
{
    // The process id keeps test runs at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("coilrun-hostile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "level.fifo").string();
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (dir / "large.xml").string();
    writeFile(large, "<CSGGroup>");
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(large, XmlDocument::maxFileSize + 1); // sparse: costs no disk

    struct Refused {
        std::string path;
        const char* reason;
    };
    const Refused cases[] = {
        {fifo, "cannot open file: not a regular file"},
        {"/dev/zero", "cannot open file: not a regular file"},
        {dir.string(), "cannot open file: not a regular file"},
        {large, "file too large: more than 64 MB"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.path);
        XmlDocument doc;
        // The reader is asked directly first, then through GameLevel, which must pass the same
        // reason on unchanged.
        EXPECT_EQ(doc.read(refused.path), 0);
        EXPECT_EQ(doc.errorMessage, refused.reason);
        GameLevel game(false);
        EXPECT_FALSE(game.loadLevel(refused.path));
        EXPECT_EQ(game.loadError.reason, refused.reason);
        EXPECT_FALSE(game.loadError.missing) << "the file is there, just not usable";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
