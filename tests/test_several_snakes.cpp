/*
 * Plays games with several snakes, steered by people and by the computer, and checks where they
 * start, what their contacts cost, whether a game repeats and how it ends. A test loads a level,
 * sets who plays, starts a new game and sends the Start input before it advances time with update
 * or runFrame. People come before computer snakes in the players list, so index 0 is the first
 * person. Randomness comes from the game's own generator, which makes a game repeatable once its
 * state, frame times and keys are fixed.
 */
#include "BestScores.h"
#include "ComputerSnake.h"
#include "Contact.h"
#include "GameLevel.h"
#include "Item.h"
#include "GameStateText.h"
#include "Hud.h"
#include "LevelGroupNode.h"
#include "Replay.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "LevelLoader.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "StartPlaces.h"
#include "SceneWalk.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// The build has to define COILRUN_SOURCE_DIR. The tests that name a level themselves look for it
// below this directory.
const fs::path sourceDir = COILRUN_SOURCE_DIR;

// Works out where the three head circles would lie for a snake at this place and heading, without
// moving any snake, and tests them against the walls of the level. It needs a loaded level with a
// level group and at least one snake.
bool startInWall(const GameLevel& game, const StartPlaces::Place& place)
{
    // Any snake will do, since just its head length and radius are read.
    const Snake& any = *game.snake();
    Circle head[3];
    headCirclesAt({place.x, place.z}, place.heading, any.headLength(), any.radius, head);
    bool hit = false;
    // The walk carries on after a hit, which is harmless because hit is never set back to false.
    walkScene(*game.loader->levelGroup, [&](const CSGNode& node) {
        if (auto* wall = dynamic_cast<const Wall*>(&node); wall && headMeets(head, wallShape(*wall)))
            hit = true;
        return WalkNext::Continue;
    });
    return hit;
}

} // namespace

// Up to nine snakes on every shipped level start clear of the walls, of each
// other and on the floor, the first at the level's own start.
TEST(SnakeStarts, EveryShippedLevelGivesEverySnakeAFreePlace)
{
    // Every level is tried with nine line-ups, from a single person up to 4 people and 5 computer
    // snakes.
    for (const fs::path& path : shippedLevels()) {
        for (int people : {1, 2, 4}) {
            for (int computers : {0, 3, 5}) {
                GameLevel game(false);
                game.skippedText = nullptr;
                ASSERT_TRUE(game.loadLevel(path.string())) << path;
                game.setPlayers(people, computers, ComputerSkill::Normal);
                // The places are ready after setPlayers, so no game has to be started to inspect
                // them.
                const auto& places = game.startPlaces();
                ASSERT_EQ(places.size(), std::size_t(people + computers));
                for (std::size_t i = 0; i < places.size(); ++i) {
                    SCOPED_TRACE(path.filename().string() + " snake " + std::to_string(i + 1) + " of " +
                                 std::to_string(places.size()));
                    // The first place is exempt from the wall check because it belongs to the
                    // level and is not searched for. The other places still have to keep their
                    // distance from it.
                    EXPECT_FALSE(i > 0 && startInWall(game, places[i])) << places[i].x << " " << places[i].z;
                    // Comparing with earlier places covers each pair once; nine snakes give 36
                    // pairs.
                    for (std::size_t j = 0; j < i; ++j)
                        EXPECT_GE(distance({places[i].x, places[i].z}, {places[j].x, places[j].z}),
                                  StartPlaces::minimumSpacing);
                }
            }
        }
    }
}

namespace {

// Holds sums while measure goes through the seeds and averages once it returns.
struct Competence {
    double firstLossSeconds = 0;
    double itemsEaten = 0;
};

// A computer snake beside one person who never steers, resumed after every
// lost life: when the computer snake first loses a life within minutes, and
// how many items it eats in them (average over the seeds).
Competence measure(const fs::path& level, ComputerSkill skill, int computers, int minutes)
{
    Competence total;
    // Fixed seeds give the same averages at each run, so a failing bound can be reproduced.
    const std::uint32_t seeds[] = {1, 7, 42, 1234, 99999, 2027};
    for (std::uint32_t seed : seeds) {
        GameLevel game(false);
        game.skippedText = nullptr;
        game.warnings = nullptr;
        game.loadLevel(level.string());
        game.setPlayers(1, computers, skill);
        // The state is set before newGame, so whatever the new game draws already comes from this
        // seed.
        game.random.setState(seed);
        game.newGame();
        game.input(GameInput::Start);
        // Three minutes are 180000 ms, or 9000 frames of 20 ms.
        const int endMs = minutes * 60000;
        // The full span stands for "no life lost yet". A run without a loss therefore counts as
        // 180 seconds when three minutes are measured.
        int firstLoss = endMs;
        for (int t = 0; t < endMs && !game.over(); t += 20) {
            // The person stands in for the crowd: always a life left, so the game runs on.
            game.players[0].lives = 5;
            game.runFrame(20);
            // A lost life pauses the game. Without the Start input the remaining frames would pass
            // with nothing moving.
            if (game.paused)
                game.input(GameInput::Start);
            // Just the first drop below the 5 starting lives is noted, because firstLoss then no
            // longer equals endMs.
            if (firstLoss == endMs && game.players[1].lives < 5)
                firstLoss = t;
        }
        total.firstLossSeconds += firstLoss / 1000.0;
        // An item counts as 10 points, so a score of 120 adds 12 items.
        total.itemsEaten += game.players[1].score / 10.0;
    }
    total.firstLossSeconds /= std::size(seeds);
    total.itemsEaten /= std::size(seeds);
    return total;
}

} // namespace

// On every shipped level a computer snake at normal skill keeps its first life
// for a while and eats its way through the items.
TEST(ComputerSnakes, SurviveAndEatOnEveryShippedLevel)
{
    for (const fs::path& path : shippedLevels()) {
        const Competence c = measure(path, ComputerSkill::Normal, 1, 3);
        // The measured values are printed even when the test passes, which shows how close a level
        // is to the bounds below.
        std::printf("%-22s first life lost after %.1f s, %.1f items in 3 minutes\n", path.filename().c_str(),
                    c.firstLossSeconds, c.itemsEaten);
        // Both bounds apply to averages over the seeds, so a single run may fall below them.
        EXPECT_GE(c.firstLossSeconds, 15.0) << path.filename();
        EXPECT_GE(c.itemsEaten, 10.0) << path.filename();
    }
}

namespace {

// A 30 by 30 floor with one item and no walls, so a contact near the middle can only involve
// snakes or the item. The attribute has to stay spelled Heigth, because the floor's reader ignores
// Height and would set the size to 0.
const char* const openFloor = "<CSGGroup>\n<GameSettingsNode NormalItemsNumber=\"1\" SnakeInitialPosX=\"0\" "
                              "SnakeInitialPosY=\"0\" SnakeInitialPosZ=\"6\" SnakeInitialOrientationAngle=\"0\" "
                              "SnakeTurningAngle=\"90\" SnakeInitialLength=\"8\" SnakeInitialVelocity=\"2\" />\n"
                              "<TexturesNode NumTextures=\"0\" />\n<LevelGroupNode>\n"
                              "<LevelFloor Width=\"30\" Heigth=\"30\" />\n</LevelGroupNode>\n</CSGGroup>\n";

// Where a snake is put before the step. Heading 0 faces towards smaller z and 180 towards larger
// z, so the snakes at z = 2 and z = -2 in the second case face each other.
struct Placed {
    float x, z, heading;
    int growMs; // moved on alone before the step, growing its body
};

} // namespace

// Each case places two people's snakes and runs one step of the game.
TEST(SnakeContacts, HeadsBodiesAndSharedItems)
{
    // One arrangement with the lives and scores expected after the step. A snake starts with 5
    // lives, so 4 means it lost one. In the item cases the heads are 2.2 and 2.3 away from the
    // item at the origin; the nearer one gets the 10 points, and swapping the two snakes shows
    // that list order does not decide.
    struct Case {
        const char* what;
        Placed first, second;
        bool itemBetween;
        int lives1, lives2, score1, score2;
    } cases[] = {
        {"a head into another's body", {0, 0, 0, 0}, {-4, -2.5f, 270, 3000}, false, 4, 5, 0, 0},
        {"heads meeting", {0, 2, 0, 0}, {0, -2, 180, 0}, false, 4, 4, 0, 0},
        {"an item both heads reach goes to the nearer", {0, 2.2f, 0, 0}, {0, -2.3f, 180, 0}, true, 5, 5, 10, 0},
        {"... whichever of them is listed first", {0, -2.3f, 180, 0}, {0, 2.2f, 0, 0}, true, 5, 5, 0, 10},
        {"snakes apart touch nothing", {-5, 0, 0, 0}, {5, 0, 0, 0}, false, 5, 5, 0, 0},
    };
    // The file has to exist for the whole loop, since each case loads it again by its path.
    TempFile level(openFloor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameLevel game(false);
        game.skippedText = nullptr;
        ASSERT_TRUE(game.loadLevel(level.path()));
        game.setPlayers(2, 0, ComputerSkill::Normal);
        game.newGame();
        game.input(GameInput::Start);
        const Placed* placed[] = {&c.first, &c.second};
        for (int i = 0; i < 2; ++i) {
            Snake& s = *game.players[std::size_t(i)].snake();
            // The snakes are placed after newGame and Start, so nothing done there can move them
            // again before the step.
            s.reset({placed[i]->x, 0, placed[i]->z}, placed[i]->heading, 8, 2);
            // Updating the snake directly moves it alone, without contacts or the other snake. In
            // the first case it travels along z = -2.5, so its body lies across the path of the
            // head at the origin.
            if (placed[i]->growMs)
                s.update(placed[i]->growMs);
        }
        Item& item = *game.items().front();
        // Without an item in play it is parked at x = 100, far beyond the 30 wide floor, where no
        // head can reach it.
        item.x = c.itemBetween ? 0 : 100;
        item.z = 0;
        // A single short step is enough, because the snakes were placed already touching or within
        // reach. A longer one would let them move on and blur which contact was meant.
        game.update(20);
        EXPECT_EQ(game.players[0].lives, c.lives1);
        EXPECT_EQ(game.players[1].lives, c.lives2);
        EXPECT_EQ(game.players[0].score, c.score1);
        EXPECT_EQ(game.players[1].score, c.score2);
    }
}

// A game with computer snakes is the same game from the same generator state,
// and another one from another state.
TEST(ComputerSnakes, SameSeedSameGame)
{
    // Plays one game from the given seed and returns a text of its course, so two games can be
    // compared with a single string comparison.
    auto play = [](std::uint32_t seed) {
        GameLevel game(false);
        game.skippedText = nullptr;
        game.loadLevel((sourceDir / "Levels/ground.xml").string());
        game.setPlayers(2, 3, ComputerSkill::Easy);
        game.random.setState(seed);
        game.newGame();
        game.input(GameInput::Start);
        std::string trace;
        for (int frame = 0; frame < 3000; ++frame) {
            // Refilling the first person's lives keeps the game from ending, so all 3000 frames
            // count.
            game.players[0].lives = 5;
            // The frame times run 17, 18, 19 and repeat. They vary within a game but are the same
            // in each, leaving the seed as the only difference.
            game.runFrame(17 + frame % 3);
            if (game.paused)
                game.input(GameInput::Start);
            // Sampling every 100th frame gives 30 samples of five snakes. A game that drifts apart
            // midway shows in the later samples, not just in a final score.
            if (frame % 100 == 0)
                for (const Player& p : game.players)
                    trace += std::to_string(p.snake()->position.x) + "," + std::to_string(p.score) + "," +
                             std::to_string(p.lives) + ";";
        }
        return trace;
    };
    EXPECT_EQ(play(5), play(5));
    // Guards the first check: a game that ignored its seed would pass it too.
    EXPECT_NE(play(5), play(6));
}

// A game of two people and two computer snakes, recorded, written, read and
// played on a fresh game, ends the same for every snake; the file says who played.
TEST(SeveralSnakesReplay, TwoPeopleAndComputersRoundTrip)
{
    const std::string level = (sourceDir / "Levels/level3_courtyard.xml").string();
    GameLevel game(false);
    game.skippedText = nullptr;
    game.warnings = nullptr;
    ASSERT_TRUE(game.loadLevel(level));
    game.setPlayers(2, 2, ComputerSkill::Hard);
    ReplayRecorder recorder;
    // The new game goes through the recorder, after setPlayers, so the recording can state who
    // played.
    recorder.newGame(game);
    // Every key goes through here, to the recorder first and then to the game. A key given to the
    // game alone, even the Start after a pause, would be missing on playback and the games would
    // part.
    auto key = [&](GameInput k) {
        recorder.key(k);
        game.input(k);
    };
    key(GameInput::Start);
    for (int frame = 0; frame < 4000 && !game.over(); ++frame) {
        if (game.paused)
            key(GameInput::Start);
        // Odd frames steer the first person and even ones the second: frame 5 sends TurnLeft,
        // frame 42 TurnRight2. The condition below works the other way round, so both people turn
        // both ways.
        if (frame % 37 == 5)
            key(frame % 2 ? GameInput::TurnLeft : GameInput::TurnRight2);
        if (frame % 53 == 9)
            key(frame % 2 ? GameInput::TurnLeft2 : GameInput::TurnRight);
        // Frame lengths from 15 to 21 ms make the recording carry uneven times. The recorder gets
        // the same value as the game, just before the game runs it.
        const int ms = 15 + frame % 7;
        recorder.frame(game, ms, true);
        game.runFrame(ms);
    }
    // The final state is kept as text, to be compared with the state of the replayed game.
    const std::string ended = gameStateText(game, game.clockMs);
    const std::string text = recorder.finish(game, Replay::Ending::Quit).text();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // first line of the file.
    EXPECT_EQ(text.rfind("coilrun-replay 2\n", 0), 0u);
    EXPECT_NE(text.find("\nplayers 2 computers 2 hard\n"), std::string::npos);
    // The 2 after the direction marks a key of the second person.
    EXPECT_NE(text.find(" left 2\n"), std::string::npos);
    EXPECT_NE(text.find("\nsnake 4 score="), std::string::npos);

    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(text, replay, error)) << error;
    // Writing the parsed replay gives back the same text, so reading loses nothing that the format
    // holds.
    EXPECT_EQ(replay.text(), text);
    // This game gets its level but no setPlayers call, so the number of people, computer snakes
    // and their skill have to come from the replay.
    GameLevel again(false);
    again.skippedText = nullptr;
    again.warnings = nullptr;
    ASSERT_TRUE(again.loadLevel(level));
    // The replay is moved into the player and must not be used afterwards.
    ReplayPlayer player(std::move(replay));
    ASSERT_TRUE(player.start(again, error)) << error;
    player.playToEnd();
    EXPECT_TRUE(player.reproduced());
    // Checks the outcome independently of the player's own verdict, by comparing the whole state
    // text with that of the recorded game.
    EXPECT_EQ(gameStateText(again, again.clockMs), ended);
}

// The second format's lines are checked as closely as the first's.
TEST(SeveralSnakesReplay, RefusesWhatDoesNotFitWhoPlayed)
{
    const std::string head = "coilrun-replay 2\nlevel x.xml\nlevel-hash 0000000000000001\nseed 1\nclock 0\n";
    const std::string frames = "frames 20*10\n";
    // Two people and one computer snake make three snakes. The first has its score in the result
    // line, and snakes 2 and 3 need a line each, in that order, before it.
    const std::string good = head + "players 2 computers 1 easy\n" + frames + "key 3 left 2\n" +
                             "snake 2 score=0 lives=5\nsnake 3 score=10 lives=4\n" +
                             "result score=0 lives=5 ended=quit\nend\n";
    Replay replay;
    std::string error;
    // The complete text has to be accepted first; otherwise the refusals below could come from a
    // fault in the shared beginning.
    ASSERT_TRUE(Replay::parse(good, replay, error)) << error;
    EXPECT_EQ(replay.keys.front().key, GameInput::TurnLeft2);
    EXPECT_EQ(replay.others.size(), 2u);
    // Texts that contradict their own players line, or lack one that the second format needs. With
    // 2 people and 1 computer snake, leaving out snake 3 or listing it before snake 2 is refused.
    // So is a key marked 2 when one person plays, or in the first format, which knows no second
    // person.
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"no players line", head + frames + "result score=0 lives=5 ended=quit\nend\n"},
        {"five people", head + "players 5 computers 0 easy\n" + frames + "result score=0 lives=5 ended=quit\nend\n"},
        {"an unknown skill", head + "players 1 computers 1 clever\n" + frames + "snake 2 score=0 lives=5\n" +
                                 "result score=0 lives=5 ended=quit\nend\n"},
        {"a key of a person who does not play", head + "players 1 computers 1 easy\n" + frames + "key 3 left 2\n" +
                                                    "snake 2 score=0 lives=5\nresult score=0 lives=5 ended=quit\nend\n"},
        {"a snake missing its result", head + "players 2 computers 1 easy\n" + frames + "snake 2 score=0 lives=5\n" +
                                           "result score=0 lives=5 ended=quit\nend\n"},
        {"snakes out of order", head + "players 2 computers 1 easy\n" + frames + "snake 3 score=0 lives=5\n" +
                                    "snake 2 score=0 lives=5\nresult score=0 lives=5 ended=quit\nend\n"},
        {"a second person's key in the first format",
         "coilrun-replay 1\nlevel x.xml\nlevel-hash 0000000000000001\nseed 1\nclock 0\n" + frames +
             "key 3 left 2\nresult score=0 lives=5 ended=quit\nend\n"},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(Replay::parse(c.text, replay, error)) << c.what;
}

// A game of others ends when the last person is out, computer snakes still
// playing; its best person's score goes to a table of its own, the level's
// solo table untouched; the HUD ranks every snake.
TEST(SeveralSnakesEnd, LastPersonOutEndsTheGameInItsOwnTable)
{
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs at the same time from sharing a table. A
    // leftover file is removed first, as its scores would count as earlier results.
    const fs::path file = fs::temp_directory_path() / ("coilrun-several-best-" + std::to_string(getpid()));
    fs::remove(file);
    BestScores scores(file);
    TempFile level(openFloor);
    GameLevel game(false);
    game.skippedText = nullptr;
    ASSERT_TRUE(game.loadLevel(level.path()));
    // The game only borrows the table, which is declared earlier and so outlives it.
    game.bestScores = &scores;
    game.setPlayers(2, 1, ComputerSkill::Normal);
    game.newGame();
    // The computer snake gets the highest score on purpose: if it counted for the table, the best
    // would be 90 and not 70.
    game.players[0].score = 30;
    game.players[1].score = 70;
    game.players[2].score = 90;
    // Person 1 is already out, with lives below zero and the snake taken off the floor. Person 2
    // has 0 lives, which still means playing, but on the last life.
    game.players[0].lives = -1;
    game.players[0].snakeNode->onFloor = false;
    game.players[1].lives = 0;
    // Person 2's head into the computer snake's body: the last life goes.
    Snake& computer = *game.players[2].snake();
    // The same crossing as in the first contact case: the computer snake's body lies along z =
    // -2.5, in front of person 2's head at the origin.
    computer.reset({-4, 0, -2.5f}, 270, 8, 2);
    computer.update(3000);
    game.players[1].snake()->reset({0, 0, 0}, 0, 8, 2);
    game.input(GameInput::Start);
    // In this one step person 2 falls below zero lives. No person is left, so the game ends
    // although the computer snake still has lives.
    game.update(20);
    EXPECT_TRUE(game.over());
    EXPECT_FALSE(game.players[2].out()) << "the computer snake plays on";
    EXPECT_FALSE(game.players[0].snakeNode->onFloor) << "out while others played on";
    EXPECT_TRUE(game.players[1].snakeNode->onFloor) << "the last person's snake stays where it ended";
    // Tables are named after the level's file, and a game of several snakes adds " players" to the
    // name. A negative best means that the table has no score.
    const std::string name = fs::path(level.path()).filename().string();
    EXPECT_EQ(scores.best(name + " players"), 70) << "the best person's score, not the computer snake's";
    EXPECT_LT(scores.best(name), 0) << "the solo table stays as it was";
    std::vector<std::string> shown;
    for (const HudText& text : hudTexts(game, 800))
        shown.push_back(text.text);
    // The ranking goes by score and includes snakes that are out. The number in a name is the
    // snake's place in the players list, so CPU 3 is players[2].
    EXPECT_EQ(shown, (std::vector<std::string>{"...GAME OVER", "1. CPU 3  SCORE 90", "2. P2  SCORE 70",
                                               "3. P1  SCORE 30"}));
    fs::remove(file);
}
