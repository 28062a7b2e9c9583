/*
 * Builds small levels as XML text, loads them into a headless GameLevel and checks loading, game
 * states, contacts, item timers and placement. The text helpers put a level together, and Game
 * writes it to a temporary file, loads it and gives the tests access to its items, player and play
 * clock. Some tests play through input, update, advanceFrame or runFrame; others set positions and
 * the clock by hand and call detectContacts directly, so that one rule is tested without the snake
 * moving. The snake starts at the origin and with heading 0 runs towards negative z, so distances
 * travelled appear as falling z values.
 */
#include "BestScores.h"
#include "Contact.h"
#include "CurveSegment.h"
#include "FrameSteps.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "Hud.h"
#include "Item.h"
#include "ItemEffects.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "PlacementObstacles.h"
#include "RandomGenerator.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "StraightSegment.h"
#include "TestFiles.h"
#include "TexturesNode.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The defaults give a snake of length 8 at 2 units a second, so a step of 50 ms moves it 0.1 and
// one of 500 ms a whole unit; many expected positions below rest on this.
std::string settings(int items, float length = 8, float velocity = 2, float heading = 0)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "<GameSettingsNode NormalItemsNumber=\"%d\" SnakeInitialPosX=\"0\" SnakeInitialPosY=\"0\" "
                  "SnakeInitialPosZ=\"0\" SnakeInitialOrientationAngle=\"%f\" SnakeTurningAngle=\"90\" "
                  "SnakeInitialLength=\"%f\" SnakeInitialVelocity=\"%f\" />\n",
                  items, double(heading), double(length), double(velocity));
    return text;
}

// The floor is written before the objects, so it is child 0 of the level group and the first
// object is child 1. It is centred on the origin: the default 20 x 16 reaches from -10 to 10 in x
// and from -8 to 8 in z. The attribute is spelled Heigth in the level format, and that is the
// depth here.
std::string levelText(const std::string& settingsNode, const std::string& objects, int width = 20, int depth = 16)
{
    return "<CSGGroup>\n" + settingsNode + "<TexturesNode NumTextures=\"0\" />\n<LevelGroupNode>\n"
        + "<LevelFloor Width=\"" + std::to_string(width) + "\" Heigth=\"" + std::to_string(depth) + "\" />\n"
        + objects + "</LevelGroupNode>\n</CSGGroup>\n";
}

std::string wall(float x, float z, float width, float depth, float angle = 0)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "<Wall CenterX=\"%f\" CenterZ=\"%f\" Width=\"%f\" Depth=\"%f\" OrientationAngle=\"%f\" />\n",
                  double(x), double(z), double(width), double(depth), double(angle));
    return text;
}

// Respawn time and time to live are in seconds, while the clocks the tests move are in
// milliseconds.
std::string item(int type, float x, float z, float respawn, float ttl, float amount)
{
    char text[240];
    std::snprintf(text, sizeof text,
                  "<Item ItemTypeID=\"%d\" PosX=\"%f\" PosY=\"0\" PosZ=\"%f\" RespawnTime=\"%f\" "
                  "TTLBeforePicked=\"%f\" Amount=\"%f\" />\n",
                  type, double(x), double(z), double(respawn), double(ttl), double(amount));
    return text;
}

// The tests of placement by the shapes themselves, as the game's placement sees them.
bool itemHitsWall(const Item& item, const Wall& wall)
{
    return circleHitsCross(itemCircle(item), wallShape(wall));
}

bool itemsOverlap(const Item& a, const Item& b)
{
    return circlesOverlap(itemCircle(a), itemCircle(b));
}

// A headless game on a level written to a temporary file, with a clock the test moves.
class Game {
public:
    // The members are built in the order of their declaration: the file has to exist before it is
    // loaded, and level has to exist before clockMs is bound to its play clock. The file stays for
    // the life of the object, since some tests load it again or use its name.
    explicit Game(const std::string& text)
        : file(text), level(false)
    {
        loaded = level.loadLevel(file.path());
    }

    // The pointers belong to the level group and are good until the next successful load replaces
    // it. The cast relies on the caller passing an item type, because the node type is all that is
    // compared.
    std::vector<Item*> items(int type) const
    {
        std::vector<Item*> found;
        for (auto& child : level.loader->levelGroup->children)
            if (child->GetNodeType() == type)
                found.push_back(static_cast<Item*>(child.get()));
        return found;
    }

    // Puts an item right in front of the head.
    void underHead(Item& it) const
    {
        // Circle 2 is the tip of the head, so the item's centre lies on it and the contact holds
        // whatever the item's size.
        it.x = level.snake()->headCircles[2].centre.x;
        it.z = level.snake()->headCircles[2].centre.z;
    }

    Player& player() { return level.players.front(); }

    TempFile file;
    GameLevel level;
    // The items' times run on the play clock.
    int& clockMs = level.playClockMs;
    bool loaded = false;
};

// A missing file keeps the game's own "not found" line; a file that is there
// but cannot be used says so in English, with the reader's message and line.
TEST(GameLevelLoading, FailsWithItsReasonAndReportsItTheWayTheFileFailed)
{
    // One GameLevel goes through all the failures in turn, so each must leave it fit for the next
    // load, with no loader and no snake.
    GameLevel level(false);
    level.skippedText = nullptr;
    const std::string withoutFloor = "<CSGGroup>\n" + settings(1) + "<TexturesNode NumTextures=\"0\" />\n"
        + "<LevelGroupNode>\n</LevelGroupNode>\n</CSGGroup>\n";
    const std::string withoutSettings = "<CSGGroup>\n<TexturesNode NumTextures=\"0\" />\n<LevelGroupNode>\n"
                                        "<LevelFloor Width=\"20\" Heigth=\"16\" />\n</LevelGroupNode>\n</CSGGroup>\n";
    TempFile noFloor(withoutFloor), noSettings(withoutSettings), broken("<CSGGroup>\n<a b=>\n</CSGGroup>\n");
    // A folder with the name of a level file exists but cannot be read as one, so it must not be
    // reported as missing.
    std::filesystem::path directory = std::filesystem::temp_directory_path() / "coilrun-level-directory.xml";
    std::filesystem::create_directories(directory);
    struct Case {
        std::string path;
        std::string reason;
        bool missing;
    } cases[] = {
        {"/nonexistent/level.xml", "cannot open file: No such file or directory", true},
        {directory.string(), "cannot open file: not a regular file", false},
        {broken.path(), "parse error at line 2", false},
        {noFloor.path(), "no LevelFloor", false},
        {noSettings.path(), "no GameSettingsNode", false},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(level.loadLevel(c.path));
        EXPECT_EQ(level.loadError.reason, c.reason);
        EXPECT_EQ(level.loadError.missing, c.missing) << c.path;
        level.reportLoadFailure(c.path);
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        // The reader's own "parse error at line N" may come first.
        std::string line = c.missing ? c.path + ": " + c.reason + "\n"
                                     : "The level file '" + c.path + "' cannot be loaded: " + c.reason + "\n";
        // The expected line is compared with the end of the output, as other lines may come before
        // it. The min keeps the start position within the string when the output is shorter, where
        // substr would otherwise throw.
        EXPECT_EQ(err.substr(err.size() - std::min(err.size(), line.size())), line) << err;
        EXPECT_EQ(out, c.missing ? "Il file della scena '" + c.path + "' non e' stato trovato, l'applicazione verra' chiusa"
                                 : "");
        EXPECT_EQ(level.loader, nullptr);
        EXPECT_EQ(level.snake(), nullptr);
    }
    std::filesystem::remove(directory);
    // Without a loader there is no snake to move, so both calls must return without touching one,
    // and newGame must not mark a game as started.
    level.update(100); // nothing loaded: nothing happens
    level.newGame();
    EXPECT_FALSE(level.started);
}

// A level that cannot be loaded leaves the one loaded before, and its game, in place.
TEST(GameLevelLoading, AFailedLoadKeepsTheCurrentLevelAndGame)
{
    Game game(levelText(settings(2), wall(5, 5, 1, 1)));
    ASSERT_TRUE(game.loaded);
    game.level.newGame();
    game.level.input(GameInput::Start);
    game.level.update(100);
    // The loader's address is what identifies the level: a new loader, even with equal contents,
    // would mean that the game under way had been replaced.
    const LevelLoader* before = game.level.loader.get();
    const Vec3 position = game.level.snake()->position;
    TempFile broken("<CSGGroup>\n<a b=>\n</CSGGroup>\n");
    game.level.skippedText = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.level.loadLevel(broken.path()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.level.loader.get(), before);
    EXPECT_TRUE(game.level.started);
    EXPECT_EQ(game.items(ITEM_NORMAL).size(), 2u);
    EXPECT_EQ(game.level.snake()->position.z, position.z);
    game.level.update(100);
    EXPECT_LT(game.level.snake()->position.z, position.z) << "the game goes on";
}

TEST(GameLevelLoading, AppendsTheSnakeThenTheNormalItemsToTheLevelGroup)
{
    Game game(levelText(settings(2), wall(5, 5, 1, 1) + item(18, -5, -5, 20, 5, 10)));
    ASSERT_TRUE(game.loaded);
    const auto& children = game.level.loader->levelGroup->children;
    std::vector<int> types;
    for (const auto& child : children)
        types.push_back(child->GetNodeType());
    // The order matters to detectContacts, which goes through these children: objects from the
    // file come first, then the snake, then the normal items. Type 18 in the file is
    // ITEM_NO_GROWTH.
    EXPECT_EQ(types, (std::vector<int>{LEVEL_FLOOR, WALL, ITEM_NO_GROWTH, NODE_SNAKE, ITEM_NORMAL, ITEM_NORMAL}));
    EXPECT_FALSE(game.level.started);
    EXPECT_NEAR(game.player().minLength, 3.5f + 3.14159265f, 1e-5);
    // The special item starts hidden, due between half and all of its respawn time.
    Item& special = *game.items(ITEM_NO_GROWTH).front();
    // With a respawn time of 20 s, hiddenAt lies between -10 and 0, so the item first shows up 10
    // to 20 s into the game.
    EXPECT_FALSE(special.visible);
    EXPECT_LE(special.hiddenAt, 0);
    EXPECT_GE(special.hiddenAt, -10);
    // Normal items lie on the floor, clear of each other.
    auto normal = game.items(ITEM_NORMAL);
    EXPECT_FALSE(itemsOverlap(*normal[0], *normal[1]));
    for (Item* it : normal) {
        EXPECT_LE(std::fabs(it->x), 10);
        EXPECT_LE(std::fabs(it->z), 8);
        EXPECT_TRUE(it->visible);
    }
    // Loading again replaces everything.
    ASSERT_TRUE(game.level.loadLevel(game.file.path()));
    // Floor, wall, special item, snake and two normal items make six; more would mean that a
    // second load had added to the old group.
    EXPECT_EQ(game.level.loader->levelGroup->children.size(), 6u);
}

TEST(GameLevelLoading, MakesUnusableSnakeValuesSoundWithAWarning)
{
    // Length 2 lies below the least length of about 6.64, and velocity 0 would leave the snake
    // standing. Both are raised to the least value allowed, with one warning naming each
    // attribute.
    TempFile file(levelText(settings(0, 2, 0), ""));
    GameLevel level(false);
    TempFile warnings;
    std::FILE* out = std::fopen(warnings.path().c_str(), "w");
    level.warnings = out;
    ASSERT_TRUE(level.loadLevel(file.path()));
    // Closing the stream flushes it; before that the warnings might still sit in its buffer and
    // the file read below could be empty.
    std::fclose(out);
    EXPECT_FLOAT_EQ(level.snake()->velocity, 1);
    EXPECT_NEAR(level.snake()->length, level.players.front().minLength, 1e-6);
    std::string text = readFile(warnings.path());
    EXPECT_NE(text.find("SnakeInitialVelocity"), std::string::npos);
    EXPECT_NE(text.find("SnakeInitialLength"), std::string::npos);
    level.newGame();
    level.input(GameInput::Start);
    level.update(5000);
    // The velocity must still be 1 after a new game and five seconds of play, so the raised value
    // is also the one newGame starts from.
    EXPECT_FLOAT_EQ(level.snake()->velocity, 1);
}

TEST(GameLevelLoading, LoadsAtMost999Textures)
{
    std::string text = levelText(settings(0), "");
    // The 16 characters replaced are the attribute and the space behind it, so the element now
    // ends in a quote and a slash, which is still well-formed XML.
    text.replace(text.find("NumTextures=\"0\""), 16, "NumTextures=\"1200\"");
    TempFile file(text);
    GameLevel level(false);
    TempFile warnings;
    std::FILE* out = std::fopen(warnings.path().c_str(), "w");
    level.warnings = out;
    ASSERT_TRUE(level.loadLevel(file.path()));
    std::fclose(out);
    // The count alone is limited to 999. No texture is listed in the file, so the list stays empty
    // whatever the count says.
    EXPECT_EQ(level.textureCount, 999u);
    EXPECT_TRUE(level.loader->textures->textures.empty());
    EXPECT_NE(readFile(warnings.path()).find("999"), std::string::npos);
}

TEST(GameState, NewGamePausesWithTheStartMessage)
{
    Game game(levelText(settings(1), ""));
    game.level.newGame();
    EXPECT_TRUE(game.level.started);
    EXPECT_TRUE(game.level.paused);
    EXPECT_EQ(game.level.message, "Press [SPACE] to start!");
    EXPECT_EQ(game.player().lives, 5);
    EXPECT_EQ(game.player().score, 0);
    Vec3 before = game.level.snake()->position;
    game.level.input(GameInput::TurnLeft); // ignored while paused
    game.level.update(500);
    EXPECT_FALSE(game.level.snake()->turningLeft);
    EXPECT_FLOAT_EQ(game.level.snake()->position.z, before.z);
    game.level.input(GameInput::Start);
    game.level.update(500);
    // Half a second at velocity 2 is one unit. The 500 ms spent in the pause must not be made up
    // for, or z would be -2.
    EXPECT_FLOAT_EQ(game.level.snake()->position.z, -1);
}

TEST(GameState, SixthFatalContactEndsTheGame)
{
    Game game(levelText(settings(0), wall(0, -6, 4, 1)));
    bool menuShown = false;
    game.level.showMenu = [&] { menuShown = true; };
    game.level.newGame();
    // Five lives allow six contacts: the counter goes 4, 3, 2, 1, 0 and then -1. A snake with 0
    // lives left still plays, and the game is over below zero.
    for (int life = 4; life >= -1; --life) {
        game.level.input(GameInput::Start);
        // The step limit keeps a missed contact from looping for ever; the wall is reached after a
        // few dozen steps of 0.1.
        int steps = 0;
        while (!game.level.paused && steps++ < 1000)
            game.level.update(50);
        ASSERT_TRUE(game.level.paused);
        EXPECT_EQ(game.player().lives, life);
        EXPECT_TRUE(game.player().collidedLastUpdate);
        EXPECT_EQ(game.level.message, life < 0 ? "...GAME OVER" : "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME");
        // Frozen where it hit until Space; the step after Space starts from the start state.
        float hitZ = game.level.snake()->position.z;
        EXPECT_LT(hitZ, -3);
        // A step while the game waits must not move the snake. It returns to the start with the
        // step after Space, where one step of 50 ms gives z = -0.1.
        game.level.update(50);
        EXPECT_FLOAT_EQ(game.level.snake()->position.z, hitZ);
        if (life >= 0) {
            game.level.input(GameInput::Start);
            game.level.update(50);
            EXPECT_FLOAT_EQ(game.level.snake()->position.z, -0.1f);
            EXPECT_FALSE(game.player().collidedLastUpdate);
        }
    }
    // The menu waits for Space too, so the player can read the game over message first.
    EXPECT_FALSE(menuShown);
    game.level.input(GameInput::Start);
    game.level.update(50);
    EXPECT_FALSE(game.level.started);
    EXPECT_TRUE(menuShown);
}

// The bound of 250 steps of 20 ms is 5000 ms. For example 250 ms become 12 whole steps and a rest
// of 10, and 4999 ms become 249 and a rest of 19. A time of zero or less still gives one step of
// 0, so a frame is never without a step.
TEST(FrameSteps, AFrameBecomesStepsOfAtMostTheStepSize)
{
    struct Case {
        int elapsedMs;
        std::vector<int> steps; // whole steps of 20 ms are written as their count
        int wholeSteps;
        int rest;
    } cases[] = {
        {-5, {0}, 0, -1},
        {0, {0}, 0, -1},
        {1, {1}, 0, -1},
        {16, {16}, 0, -1},
        {20, {20}, 0, -1},
        {21, {}, 1, 1},
        {250, {}, 12, 10},
        {4999, {}, 249, 19},
        {5000, {}, 250, 0},
        {5010, {}, 250, 0}, // beyond the bound, the rest is dropped
        {10000, {}, 250, 0},
        {2147483647, {}, 250, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> expected = c.steps;
        // An empty list in the table means that the steps are built from the count and the rest; a
        // rest of 0 adds no step.
        if (expected.empty()) {
            expected.assign(c.wholeSteps, FrameSteps::stepMs);
            if (c.rest > 0)
                expected.push_back(c.rest);
        }
        EXPECT_EQ(FrameSteps::split(c.elapsedMs), expected) << c.elapsedMs;
    }
}

// A frame that comes ten seconds late, with a thin wall a few units ahead: the
// snake stops at the wall and loses a life instead of passing through it.
TEST(GameState, ALateFrameCannotCarryTheSnakeThroughAWall)
{
    // The wall is 0.2 thick, and the floor is 50 deep so that it still lies under the snake at z =
    // -20, where the single long step at the end takes it.
    const std::string level = levelText(settings(0), wall(0, -6, 4, 0.2f), 20, 50);
    Game game(level);
    game.level.newGame();
    game.level.input(GameInput::Start);
    // The head's tip reaches 2 units ahead of the position, so contact comes near z = -3.9. At
    // 0.04 units a step that is about 100 steps, well under the bound of 250, and the remaining
    // steps must not run.
    int run = game.level.advanceFrame(10000);
    EXPECT_TRUE(game.level.paused);
    EXPECT_EQ(game.player().lives, 4);
    EXPECT_EQ(game.level.message, GameLevel::messageLifeLost);
    const Snake& snake = *game.level.snake();
    EXPECT_GT(snake.headCircles[2].centre.z, -6) << "the head's tip stays in front of the wall";
    EXPECT_LT(snake.position.z, -2);
    EXPECT_LT(run, FrameSteps::maxSteps) << "the frame stops at the contact";

    // The same frame as one step, as the game once ran it, lands beyond the wall unharmed.
    Game once(level);
    once.level.newGame();
    once.level.input(GameInput::Start);
    // A direct update is one step of 10 s, not split: the snake jumps 20 units, and contacts are
    // tested where it lands, beyond the wall.
    once.level.update(10000);
    EXPECT_EQ(once.player().lives, 5);
    EXPECT_LT(once.level.snake()->position.z, -6);
}

// Runs the snake into the wall ahead until the game is over.
void playToGameOver(Game& game, int score)
{
    game.level.newGame();
    // The score is set after newGame, which resets it to 0.
    game.player().score = score;
    // Space before each step resumes the game after a lost life. The loop tests the lives before
    // it presses Space again, so it stops with the game over still on show instead of moving on to
    // the menu.
    for (int step = 0; step < 6000 && game.player().lives >= 0; ++step) {
        game.level.input(GameInput::Start);
        game.level.update(50);
    }
}

TEST(GameState, GameOverRecordsTheLevelsBestScore)
{
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("coilrun-gameover-" + std::to_string(getpid()));
    fs::remove(file);
    BestScores scores(file);
    Game game(levelText(settings(0), wall(0, -6, 4, 1)));
    game.level.bestScores = &scores;
    std::vector<GameSound> heard;
    game.level.sound = [&](GameSound sound) { heard.push_back(sound); };
    // Records are kept under the file name without its folder.
    std::string name = fs::path(game.file.path()).filename().string();

    struct Round {
        int score;
        std::vector<std::string> hud;
    };
    // The rounds share one record file: 40 is the first record, 30 does not beat it, and 90 does.
    // The middle round therefore shows the old best and no NEW BEST line.
    const Round rounds[] = {
        {40, {"...GAME OVER", "SCORE: 40   BEST: 40", "NEW BEST!"}},
        {30, {"...GAME OVER", "SCORE: 30   BEST: 40"}},
        {90, {"...GAME OVER", "SCORE: 90   BEST: 90", "NEW BEST!"}},
    };
    for (const Round& round : rounds) {
        playToGameOver(game, round.score);
        ASSERT_LT(game.player().lives, 0);
        std::vector<std::string> shown;
        for (const HudText& text : hudTexts(game.level, 800))
            shown.push_back(text.text);
        EXPECT_EQ(shown, round.hud) << "score " << round.score;
    }
    EXPECT_EQ(BestScores(file).best(name), 90);
    const std::vector<GameSound> oneGame{GameSound::LifeLost, GameSound::LifeLost, GameSound::LifeLost,
                                         GameSound::LifeLost, GameSound::LifeLost, GameSound::GameOver};
    EXPECT_EQ(std::vector<GameSound>(heard.begin(), heard.begin() + 6), oneGame);
    // Three games of six fatal contacts give 18 sounds, and in each game the last contact sounds
    // as the game over, not as another lost life.
    EXPECT_EQ(heard.size(), 18u);
    game.level.newGame();
    EXPECT_FALSE(game.level.newBest) << "a new game forgets the last one's result";

    // Without records the game over shows the score alone.
    Game unrecorded(levelText(settings(0), wall(0, -6, 4, 1)));
    playToGameOver(unrecorded, 10);
    std::vector<std::string> shown;
    for (const HudText& text : hudTexts(unrecorded.level, 800))
        shown.push_back(text.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"...GAME OVER", "SCORE: 10"}));
    fs::remove(file);
}

TEST(ContactPass, EatingANormalItemEndsThePass)
{
    Game game(levelText(settings(2), ""));
    game.level.newGame();
    auto normal = game.items(ITEM_NORMAL);
    // Both items lie on the tip, so one pass could eat both. The first one ends the pass with
    // false, for 10 points and 0.5 more length.
    game.underHead(*normal[0]);
    game.underHead(*normal[1]);
    int eaten = 0;
    game.level.sound = [&](GameSound sound) { eaten += sound == GameSound::Eat; };
    EXPECT_FALSE(game.level.detectContacts(*game.level.loader->levelGroup, game.player()));
    EXPECT_EQ(game.player().score, 10);
    EXPECT_EQ(eaten, 1);
    EXPECT_FLOAT_EQ(game.level.snake()->length, 8.5f);
    EXPECT_TRUE(GameLevel::headTouchesItem(*game.level.snake(), *normal[1])) << "the second item waits for the next step";
    EXPECT_FALSE(GameLevel::headTouchesItem(*game.level.snake(), *normal[0])) << "the eaten item moved away";
    // The second call eats the item left over. The score rises to 20 all the same; the no-growth
    // time holds back the length alone.
    game.player().noGrowthTime = 2;
    game.level.detectContacts(*game.level.loader->levelGroup, game.player());
    EXPECT_EQ(game.player().score, 20);
    EXPECT_FLOAT_EQ(game.level.snake()->length, 8.5f) << "no growth while the no-growth time runs";
}

// A kind the game cannot eat, or an effect of no kind, would be a kind the
// editor offers and the game ignores (or the other way round).
TEST(ItemKinds, EveryKindHasOneEffectAndItsSound)
{
    // Equal counts together with an effect found for every kind leave no room for an effect
    // without a kind. The sound file named by the kind must also be the one that the effect's
    // sound number picks from gameSoundFiles, since the two tables are written separately.
    ASSERT_EQ(ItemEffects::all().size(), ItemKinds::all().size());
    for (const ItemKind& kind : ItemKinds::all()) {
        const ItemEffect* effect = ItemEffects::find(kind.type);
        ASSERT_NE(effect, nullptr) << kind.name;
        EXPECT_STREQ(gameSoundFiles[std::size_t(effect->sound)], kind.sound) << kind.name;
        EXPECT_EQ(ItemKinds::find(kind.type), &kind);
    }
    for (const char* file : gameSoundFiles)
        EXPECT_NE(file, nullptr) << "a sound of no kind and no file";
    // The types just below the first kind and just above the last must find nothing, so 15 and 22
    // are no items.
    EXPECT_EQ(ItemKinds::find(ITEM_NORMAL - 1), nullptr);
    EXPECT_EQ(ItemKinds::find(ItemKinds::all().back().type + 1), nullptr);
    EXPECT_FALSE(ItemKinds::isSpecial(ITEM_NORMAL));
    EXPECT_EQ(ItemKinds::typeRange(false), "16 to 21");
    EXPECT_EQ(ItemKinds::typeRange(true, "-"), "17-21");
}

// The start values are set on the snake and player before the contact, and length, velocity,
// noGrowth and lives are what must be there after it. A new game has 5 lives, so 6 means one was
// gained.
struct EffectCase {
    int type;
    float amount;
    float startLength, startVelocity, startNoGrowth;
    float length, velocity, noGrowth;
    int lives;
};

TEST(ContactPass, SpecialItemEffects)
{
    const float minLength = 3.5f + 3.14159265f;
    // The amounts are chosen to meet the limits as well: 8 - 5 would be 3 but stops at the least
    // length of about 6.64, 6 + 3 stops at velocity 7, and 2 - 3 stops at velocity 1.
    const EffectCase cases[] = {
        {ITEM_LIFE_EXTRA, 1, 8, 2, 0, 8, 2, 0, 6},
        {ITEM_NO_GROWTH, 10, 8, 2, 3, 8, 2, 10, 5},      // replaces, does not add
        {ITEM_DECREASE_LENGTH, 1, 10, 2, 0, 9, 2, 0, 5},
        {ITEM_DECREASE_LENGTH, 5, 8, 2, 0, minLength, 2, 0, 5},
        {ITEM_INCREASE_SPEED, 1, 8, 2, 0, 8, 3, 0, 5},
        {ITEM_INCREASE_SPEED, 3, 8, 6, 0, 8, 7, 0, 5},
        {ITEM_DECREASE_SPEED, 1, 8, 3, 0, 8, 2, 0, 5},
        {ITEM_DECREASE_SPEED, 3, 8, 2, 0, 8, 1, 0, 5},
    };
    for (const EffectCase& c : cases) {
        Game game(levelText(settings(0), item(c.type, 5, 5, 20, 5, c.amount)));
        game.level.newGame();
        Snake& s = *game.level.snake();
        s.length = c.startLength;
        s.velocity = c.startVelocity;
        game.player().noGrowthTime = c.startNoGrowth;
        Item& it = *game.items(c.type).front();
        // The item is shown at second 0 and eaten at second 1, within its 5 s to live, so it goes
        // because it was eaten and not because it expired. The time it was hidden is noted in
        // seconds, hence 1 and not 1000.
        it.Show(0);
        game.underHead(it);
        game.clockMs = 1000;
        std::vector<GameSound> heard;
        game.level.sound = [&](GameSound sound) { heard.push_back(sound); };
        EXPECT_FALSE(game.level.detectContacts(*game.level.loader->levelGroup, game.player()));
        // The list is indexed by the distance from ITEM_LIFE_EXTRA, so its order must follow the
        // type numbers. Comparing the whole list also catches a second sound.
        const GameSound expected[] = {GameSound::ExtraLife, GameSound::NoGrowth, GameSound::Shorten,
                                      GameSound::SpeedUp, GameSound::SlowDown};
        EXPECT_EQ(heard, std::vector<GameSound>{expected[c.type - ITEM_LIFE_EXTRA]}) << c.type;
        EXPECT_FALSE(it.visible) << c.type;
        EXPECT_FLOAT_EQ(it.hiddenAt, 1) << c.type;
        EXPECT_NEAR(s.length, c.length, 1e-5) << c.type;
        EXPECT_FLOAT_EQ(s.velocity, c.velocity) << c.type;
        EXPECT_FLOAT_EQ(game.player().noGrowthTime, c.noGrowth) << c.type;
        EXPECT_EQ(game.player().lives, c.lives) << c.type;
    }
}

TEST(SpecialItems, ShowUpExpireAndComeBackOnTheirTimers)
{
    Game game(levelText(settings(0), item(ITEM_LIFE_EXTRA, 6, 6, 20, 5, 1)));
    game.level.newGame();
    game.level.input(GameInput::Start);
    Item& it = *game.items(ITEM_LIFE_EXTRA).front();
    ASSERT_FALSE(it.visible);
    // Loading gives a random time here; 0 makes the moments below exact.
    it.hiddenAt = 0;
    // The clock is set and the contact pass run without an update, so the snake stays at the start
    // and cannot eat the item.
    auto step = [&](int ms) {
        game.clockMs = ms;
        game.level.detectContacts(*game.level.loader->levelGroup, game.player());
    };
    step(19999);
    EXPECT_FALSE(it.visible);
    // Due at 20 s and seen at 20.001 s, the item lives until 25.001 s. The pass at 25.002 s hides
    // it, and the next 20 s count from there, so it is still hidden at 45.001 s and back at 45.004
    // s, in the same place.
    step(20001);
    EXPECT_TRUE(it.visible);
    EXPECT_FLOAT_EQ(it.shownAt, 20.001f);
    step(25000);
    EXPECT_TRUE(it.visible);
    step(25002);
    EXPECT_FALSE(it.visible);
    step(45001);
    EXPECT_FALSE(it.visible);
    step(45004);
    EXPECT_TRUE(it.visible);
    EXPECT_FLOAT_EQ(it.x, 6);
    EXPECT_EQ(game.player().lives, 5);
}

TEST(SpecialItems, DueUnderTheSnakeWaitsAFullRespawnTimeAgain)
{
    Game game(levelText(settings(0), item(ITEM_NO_GROWTH, 0, 0, 20, 5, 4)));
    game.level.newGame();
    game.level.input(GameInput::Start);
    game.level.update(2000); // the body now runs from z = 0 to z = -4
    Item& it = *game.items(ITEM_NO_GROWTH).front();
    it.x = 0;
    it.z = -1;
    it.hiddenAt = 0;
    ASSERT_TRUE(GameLevel::itemHitsBody(*game.level.snake(), it));
    game.clockMs = 30000;
    game.level.detectContacts(*game.level.loader->levelGroup, game.player());
    EXPECT_FALSE(it.visible);
    // The item was due at 20 s but lies under the body at 30 s. Its hidden time starts again from
    // 30, so it comes up next at 50 s at the earliest, not as soon as the snake has passed.
    EXPECT_FLOAT_EQ(it.hiddenAt, 30);
}

TEST(Placement, ItemsAvoidWallsHiddenItemsAndTheSnake)
{
    // On the 8 x 6 floor the wall takes x from -3 to -1 over the full depth, and the hidden item
    // sits at x = 2. Little room is left, so 200 draws would soon show a rule that was left out.
    Game game(levelText(settings(0), wall(-2, 0, 2, 6) + item(ITEM_LIFE_EXTRA, 2, 0, 100, 5, 1), 8, 6));
    game.level.newGame();
    Item& hidden = *game.items(ITEM_LIFE_EXTRA).front();
    ASSERT_FALSE(hidden.visible);
    const Wall& w = static_cast<const Wall&>(*game.level.loader->levelGroup->children[1]);
    // The probe is not part of the level group, so it cannot get in its own way.
    Item probe(0, 0, 0, ITEM_NORMAL, true);
    for (int i = 0; i < 200; ++i) {
        game.level.placeItem(probe);
        // A hidden item keeps its place, since it will show up there again and must not come up on
        // top of another item.
        EXPECT_FALSE(itemsOverlap(probe, hidden));
        EXPECT_FALSE(itemHitsWall(probe, w));
        EXPECT_FALSE(GameLevel::headTouchesItem(*game.level.snake(), probe));
        EXPECT_FALSE(GameLevel::itemHitsBody(*game.level.snake(), probe));
        // Wholly on the 8 x 6 floor, not half over its edge.
        EXPECT_LE(std::fabs(probe.x) + probe.size, 4);
        EXPECT_LE(std::fabs(probe.z) + probe.size, 3);
    }
}

// Placement tests its draws against shapes gathered once, skipping those out of
// reach: at every position, and right on the shapes' edges, the answer must be
// the one of the contact tests themselves.
TEST(Placement, GatheredObstaclesAnswerAsTheContactTestsDo)
{
    Game game(levelText(settings(0, 12, 3), wall(-6, 4, 2, 6) + wall(5, -3, 1.5f, 7, 37) + wall(-4, -5, 3, 1, 300)
                                                + item(ITEM_NORMAL, 3, 5, 0, 0, 1) + item(ITEM_LIFE_EXTRA, 7, 6, 9, 5, 1)));
    game.level.newGame();
    game.level.input(GameInput::Start);
    for (int i = 0; i < 12; ++i) { // a snake of straight pieces and curves
        if (i % 4 == 1)
            game.level.input(i % 8 == 1 ? GameInput::TurnLeft : GameInput::TurnRight);
        game.clockMs += 50;
        game.level.update(50);
    }
    ASSERT_TRUE(game.level.snake());
    ASSERT_GT(game.level.snake()->segments.size(), 2u);

    CSGGroup& group = *game.level.loader->levelGroup;
    Item probe(0, 0, 0, ITEM_NORMAL, true);
    // The slow reference answer: the contact tests themselves run over every wall and every other
    // item, hidden ones included, and then over the head and body of the snake.
    auto byTheShapes = [&] {
        for (auto& child : group.children) {
            if (auto* w = dynamic_cast<Wall*>(child.get()); w && itemHitsWall(probe, *w))
                return true;
            if (auto* other = dynamic_cast<Item*>(child.get()); other && other != &probe
                && itemsOverlap(probe, *other))
                return true;
        }
        return GameLevel::headTouchesItem(*game.level.snake(), probe) || GameLevel::itemHitsBody(*game.level.snake(), probe);
    };
    // The grid covers the whole floor, x from -10 to 10 in steps of 0.05 and z from -8 to 8 in
    // steps of 0.04. A grid alone could miss an error right at an edge, so positions a millionth
    // to either side of some edges are added.
    std::vector<float> xs, zs;
    for (int k = 0; k <= 400; ++k) {
        xs.push_back(float(k) / 20 - 10);
        zs.push_back(float(k) / 25 - 8);
    }
    // Positions on the edges: the wall at (-6, 4) reaches x = -4.5 and z = 7.5 with the probe's radius.
    for (float edge : {-4.5f, -7.5f, 7.5f, 0.5f})
        for (float d : {-1e-6f, 0.0f, 1e-6f})
            xs.push_back(edge + d), zs.push_back(edge + d);
    int inTheWay = 0;
    // The reach of a shape grows with the probe's radius, so a large and a tiny probe test whether
    // the skipping of distant shapes takes the size into account.
    for (float size : {0.5f, 0.05f, 2.0f}) {
        probe.size = size;
        for (float x : xs)
            for (float z : zs) {
                probe.x = x;
                probe.z = z;
                const bool expected = byTheShapes();
                // The obstacles are gathered anew for every position because the probe has
                // changed.
                ASSERT_EQ(PlacementObstacles(group, probe).inTheWay(probe.x, probe.z), expected) << "at " << x << ", " << z << " size " << size;
                inTheWay += expected;
            }
    }
    // Without this the test would also pass if both answers were free everywhere.
    EXPECT_GT(inTheWay, 1000);
}

TEST(Placement, GivesUpOnAFloorWithNoRoomAndLeavesTheItem)
{
    // The wall covers the whole 20 x 16 floor, so no draw can succeed. The search must end after a
    // bounded number of tries and leave the probe with its old coordinates.
    Game game(levelText(settings(0), wall(0, 0, 30, 30)));
    Item probe(1.5f, 0, 2.5f, ITEM_NORMAL, true);
    game.level.placeItem(probe);
    EXPECT_FLOAT_EQ(probe.x, 1.5f);
    EXPECT_FLOAT_EQ(probe.z, 2.5f);
}

TEST(Contacts, CapsulesCountTheirBoundaryAndCirclesDoNot)
{
    Game game(levelText(settings(0), ""));
    Item a(0, 0, 0, ITEM_NORMAL, true);
    Item b(1, 0, 0, ITEM_NORMAL, true);
    // The radii add up to 1, the very distance of the centres: two circles that just touch do not
    // overlap, while a capsule touched in the same way counts as hit.
    EXPECT_FALSE(itemsOverlap(a, b));
    b.x = 0.999f;
    EXPECT_TRUE(itemsOverlap(a, b));

    Wall w(0, 0, 2, 10); // long axis along Z, one unit to either side
    // Half the wall's width and the item's radius make 1 + 0.5 = 1.5, which still touches; 1.501
    // does not. At the end it is 5 + 0.5 = 5.5 in the same way.
    Item side(1.5f, 0, 0, ITEM_NORMAL, true);
    EXPECT_TRUE(itemHitsWall(side, w));
    side.x = 1.501f;
    EXPECT_FALSE(itemHitsWall(side, w));
    Item end(0, 0, 5.5f, ITEM_NORMAL, true);
    EXPECT_TRUE(itemHitsWall(end, w));
    end.z = 5.502f;
    EXPECT_FALSE(itemHitsWall(end, w));

    // Turned by 90 degrees the wall lies along X.
    w.OrientationAngle = 90;
    // After the turn, 4 units along X is beside the wall's long axis, and 1.4 away from it is
    // within 1.5. The same distances swapped lie well outside.
    Item alongX(4, 0, 1.4f, ITEM_NORMAL, true);
    EXPECT_TRUE(itemHitsWall(alongX, w));
    Item alongZ(1.4f, 0, 4, ITEM_NORMAL, true);
    EXPECT_FALSE(itemHitsWall(alongZ, w));

    // Body pieces: a straight one is a capsule, a curve a circle.
    StraightSegment straight(2, {0, 0, 0}, 0, 0.5f, 0.3f); // from z = 0 back to z = 2
    Item onEdge(1, 0, 1, ITEM_NORMAL, true);
    EXPECT_TRUE(GameLevel::itemHitsStraight(onEdge, straight));
    onEdge.x = 1.001f;
    EXPECT_FALSE(GameLevel::itemHitsStraight(onEdge, straight));
    CurveSegment curve({0, 0, 0}, 0, 0.5f, 0.3f, 180, 0);
    // Half a turn of radius 0.5 is tested as a circle of radius 0.5 around z = 0.5. The item at z
    // = 1.5 is exactly 1 away and does not count; at 1.499 it does.
    curve.setLength(0.5f * 3.14159265f); // half a turn: circle centred 0.5 behind the front
    Item nearCurve(0, 0, 1.5f, ITEM_NORMAL, true);
    EXPECT_FALSE(GameLevel::itemHitsCurve(nearCurve, curve));
    nearCurve.z = 1.499f;
    EXPECT_TRUE(GameLevel::itemHitsCurve(nearCurve, curve));
}

TEST(Contacts, HeadNeedsItsRearOrTipNotOnlyItsBoundingCircle)
{
    Game game(levelText(settings(0), ""));
    // Heading 0 at the origin: c0 (0, -1) r 1, c1 (0, -0.8) r 0.5, c2 (0, -1.7) r 0.3.
    Wall w(1.9f, -1, 2, 10);
    EXPECT_FALSE(GameLevel::headHitsWall(*game.level.snake(), w));
    w.x = 1.4f;
    EXPECT_TRUE(GameLevel::headHitsWall(*game.level.snake(), w));

    Item it(0, 0, 0, ITEM_NORMAL, true);
    it.x = 1.4f; // within reach of c0 only
    it.z = -1;
    EXPECT_FALSE(GameLevel::headTouchesItem(*game.level.snake(), it));
    // The item is now about 0.92 from the centre of c1, less than the 0.5 + 0.5 needed, whereas at
    // 1.4 it was about 1.41 away.
    it.x = 0.9f;
    EXPECT_TRUE(GameLevel::headTouchesItem(*game.level.snake(), it));
}

// A new generator starts from a fixed state, so its first numbers can be written down. Other
// arithmetic or another start would change every placement drawn from it.
TEST(RandomGenerator, FollowsTheClassicSequence)
{
    RandomGenerator fresh;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(fresh.next(), value);
    for (int i = 0; i < 100000; ++i) {
        int r = fresh.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomGenerator::maxValue);
    }
}

TEST(NoGrowth, CountsDownByThePlayedTimeToZero)
{
    Game game(levelText(settings(0), ""));
    game.level.newGame();
    game.level.input(GameInput::Start);
    float& noGrowth = game.player().noGrowthTime;
    noGrowth = 1;
    game.level.runFrame(400);
    EXPECT_FLOAT_EQ(noGrowth, 0.6f);
    // 0.6 s are left and 1.1 s pass; the rest must stop at exactly 0 and not go to -0.5.
    game.level.runFrame(1100);
    EXPECT_EQ(noGrowth, 0);
}

// The limits on the player stand still while the game waits, whatever it waits
// for; the level's own clock (its animations) goes on. A recorded game of the
// kind made before runs them on through every wait.
TEST(PlayClock, StandsStillWhileTheGameWaits)
{
    enum Wait { Playing, BehindTheMenu, BeforeSpace, AfterALostLife, NoGame };
    struct Case {
        Wait wait;
        bool clocksStop;
        float noGrowthLeft;
        bool itemStillShown;
        bool respawnDue;
    };
    // Three seconds pass in each case. If the limits run, 4 s of no growth become 1, the shown
    // item expires and the hidden one returns; if they stand still, nothing changes. The two cases
    // with clocksStop false wait just as others do, but must end like the one that plays.
    const Case cases[] = {
        {Playing, true, 1, false, true},         {BehindTheMenu, true, 4, true, false},
        {BeforeSpace, true, 4, true, false},     {AfterALostLife, true, 4, true, false},
        {NoGame, true, 4, true, false},          {BehindTheMenu, false, 1, false, true},
        {AfterALostLife, false, 1, false, true},
    };
    for (const Case& c : cases) {
        // Far from the snake: a special item shown 1 s ago with 2 s to live, and one hidden 1 s ago that respawns after 2 s.
        Game game(levelText(settings(0, 8, 0.001f), item(ITEM_LIFE_EXTRA, 8, 6, 2, 2, 1)
                                                        + item(ITEM_NO_GROWTH, -8, 6, 2, 2, 1)));
        GameLevel& level = game.level;
        level.clocksStopInPause = c.clocksStop;
        if (c.wait != NoGame)
            level.newGame();
        if (c.wait != BeforeSpace && c.wait != NoGame)
            level.input(GameInput::Start);
        if (c.wait == AfterALostLife) {
            // A lost life is made by hand, as the game leaves it: one life fewer and paused,
            // without a wall to run into.
            game.player().lives -= 1;
            level.paused = true;
        }
        game.clockMs = 10000;
        // The countdown takes in the clock's jump to 10 s here, before the no-growth time is set
        // to 4; otherwise the jump could be taken off it in the first frame.
        level.countDownTimers();
        Item& shown = *game.items(ITEM_LIFE_EXTRA).front();
        Item& hidden = *game.items(ITEM_NO_GROWTH).front();
        // Shown and hidden at second 9 with limits of 2 s, both items are due at second 11. The
        // play clock stands at 10 and gets to 13 if it runs.
        shown.Show(9);
        hidden.Hide(9);
        game.player().noGrowthTime = 4;
        const int clockBefore = level.clockMs;
        for (int i = 0; i < 150; ++i) // three seconds in frames of 20 ms
            level.runFrame(20, c.wait != BehindTheMenu);
        // While the game waits, the steps that look at the items may not run. One pass by hand
        // makes any time that has gone by show in the items.
        if (c.wait != Playing)
            level.detectContacts(*level.loader->levelGroup, game.player());
        EXPECT_NEAR(game.player().noGrowthTime, c.noGrowthLeft, 1e-4) << c.wait << c.clocksStop;
        EXPECT_EQ(shown.visible, c.itemStillShown) << c.wait << c.clocksStop;
        EXPECT_EQ(hidden.visible, c.respawnDue) << c.wait << c.clocksStop;
        EXPECT_EQ(level.clockMs - clockBefore, 3000) << "the level's animations go on";
    }
}

} // namespace
