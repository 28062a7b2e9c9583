// Recorded games: the file format and its reader, recording a game and playing
// it back through the rules, the level-hash refusal, and the store on disk.
#include "GameLevel.h"
#include "GameStateText.h"
#include "GhostRun.h"
#include "LevelHash.h"
#include "RandomGenerator.h"
#include "Replay.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "ReplaySession.h"
#include "ReplayStore.h"
#include "Snake.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The recording, ghost and refusal tests load this level, and the turns in playScript are fixed in
// advance. On a changed layout they may score nothing or lose no life, and the round-trip test
// would then fail its score and lives checks with the replay code unchanged.
const std::string arena = std::string(COILRUN_TEST_DATA) + "/replay/arena.xml";

// One frame as the game's display runs it (the rules unless the menu is
// shown), and the recorder sees it.
struct ScriptedGame {
    GameLevel level{false};
    ReplayRecorder recorder;
    // An alias for the level's own clock, not a copy, so writing it moves the level's time. A
    // copied ScriptedGame would still point at the clock of the original, which is why playScript
    // takes the game by reference.
    int& clockMs = level.clockMs;

    explicit ScriptedGame(const std::string& path)
    {
        level.warnings = nullptr;
        level.skippedText = nullptr;
        clockMs = 1234;
        // A constructor cannot use the ASSERT macros, as they return a value-less result, so a
        // failed load is recorded here and the test runs on.
        EXPECT_TRUE(level.loadLevel(path));
    }
    // Tells the recorder about the frame first, while the level is still as the previous frame
    // left it, then runs the rules. Both get the same flag, so a menu frame is recorded as one in
    // which the rules stood still.
    void frame(int ms, bool menuShown = false)
    {
        recorder.frame(level, ms, !menuShown);
        level.runFrame(ms, !menuShown);
    }
    // Hands the same key to the recorder and the level. Once recording has begun, input has to
    // come through here: a key given to the level alone would be missing at playback, and the
    // states would part from there on.
    void key(GameInput key)
    {
        recorder.key(key);
        level.input(key);
    }
};

// Plays a game of turns, long and short frames, menu frames and lost lives on
// the arena, after another game has moved the generator and the special items
// on; returns the state after every frame. turnEvery varies the game; a ghost
// given runs beside it.
struct Ghost {
    GhostRun run;
    // Path of the recorded run the ghost follows; it must be set before playScript is called,
    // which passes it to run.start.
    std::string bestRun;
    // Frames in which the ghost's snake was there to draw, and how far it went.
    int shown = 0;
    // The greatest distance from z = 0 seen so far, not the length of the path: a snake seen at z
    // = -3 and later at z = 2 leaves 3 here.
    float farthest = 0;
};

// The script depends only on the frame counter and the level's state, so two games that start with
// equal generator states and the same turnEvery get the same input. The ghost test rests on this.
std::vector<std::string> playScript(ScriptedGame& game, int turnEvery = 23, Ghost* ghost = nullptr)
{
    game.level.newGame();
    game.key(GameInput::Start);
    for (int i = 0; i < 40; ++i)
        game.frame(17);
    // The 40 frames above, 680 ms of play, stay out of the recording. The states are collected
    // from here on as well, so the recorded frame count and the size of the returned vector must
    // agree.
    game.recorder.newGame(game.level);
    std::string error;
    if (ghost) {
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result.
        EXPECT_TRUE(ghost->run.start(ghost->bestRun, game.level, error)) << error;
    }
    std::vector<std::string> states;
    // Indexed by i / turnEvery, so the four turns repeat in a cycle: with turnEvery 23 the keys
    // fall at i = 5, 28, 51 and 74 and give right, right, right, left.
    const GameInput turns[] = {GameInput::TurnRight, GameInput::TurnRight, GameInput::TurnRight, GameInput::TurnLeft};
    // Zero lives still means a running game; the loss shows as a negative count. The bound of 900
    // frames ends a game that survives the script.
    for (int i = 0; i < 900 && game.level.players.front().lives >= 0; ++i) {
        // Start comes only at multiples of 7, so a pause is left standing for a while: one found
        // at i = 9 lasts until i = 14. That puts paused frames into the recording too.
        if (game.level.paused && i % 7 == 0)
            game.key(GameInput::Start);
        if (i % turnEvery == 5)
            game.key(turns[(i / turnEvery) % 4]);
        // True for i % 97 from 91 to 96, six menu frames in a row out of 97.
        const bool menu = i % 97 > 90;
        // Every fiftieth frame, the first included, is a long one of 130 ms; the others cycle
        // through 15 to 18 ms, for example 18 at i = 7.
        const int ms = i % 50 == 0 ? 130 : 15 + i % 4;
        // The ghost moves only while the game does. Advancing it in a menu or a pause would let it
        // run ahead of the player.
        if (ghost && !menu && !game.level.paused) {
            ghost->run.advance(ms);
            // There may be no snake to draw at the moment, so the pointer is tested before its
            // position is read.
            if (const Snake* snake = ghost->run.snake()) {
                ++ghost->shown;
                ghost->farthest = std::max(ghost->farthest, std::abs(snake->position.z));
            }
        }
        game.frame(ms, menu);
        // Waits pass no time in the record: the rules' time is the play clock.
        states.push_back(gameStateText(game.level, game.level.playClockMs));
    }
    return states;
}

// Records a game, sends it through the text form and plays it on a second level object, comparing
// the full state text after each frame, so a mismatch is reported at the first frame that differs
// and not just in the final score.
TEST(ReplayRoundTrip, PlaybackGivesEveryStateOfTheRecordedGame)
{
    ScriptedGame game(arena);
    const std::vector<std::string> recorded = playScript(game);
    const Replay replay = game.recorder.finish(game.level, Replay::Ending::Quit);
    // The script eats, loses lives and sees special items: a game worth comparing.
    ASSERT_GT(replay.score, 0);
    ASSERT_LT(replay.lives, 5);
    ASSERT_EQ(replay.frameCount(), static_cast<long long>(recorded.size()));

    Replay read;
    std::string error;
    // Playback below uses this parsed copy and not the recording in memory, so a value that the
    // text form drops or rounds can show up as a differing state.
    ASSERT_TRUE(Replay::parse(replay.text(), read, error)) << error;
    EXPECT_EQ(read.text(), replay.text());

    // Another level object, and its generator somewhere else entirely.
    GameLevel level(false);
    level.random.setState(99);
    level.warnings = nullptr;
    level.skippedText = nullptr;
    ASSERT_TRUE(level.loadLevel(arena));
    ReplayPlayer player(read);
    ASSERT_TRUE(player.start(level, error)) << error;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_TRUE(player.playFrame());
        // The two sides give gameStateText different clocks: the recording passed
        // level.playClockMs, playback passes player.clockMs(). The texts match only if both mean
        // the same to it.
        ASSERT_EQ(gameStateText(level, player.clockMs()), recorded[i]) << "after frame " << i + 1;
    }
    // With the recorded frames used up, playFrame returns false, and only then is the player asked
    // whether the result was reproduced.
    EXPECT_FALSE(player.playFrame());
    EXPECT_TRUE(player.reproduced());
}

// Follows one budget of game time through changes of speed. The replay is ten frames of 20 ms, and
// time too short for a whole frame is carried over to the next call.
TEST(ReplayRoundTrip, WatchingDealsFramesOutAtTheChosenSpeed)
{
    Replay replay;
    for (int i = 0; i < 10; ++i)
        replay.addFrame(20, true);
    ScriptedGame game(arena);
    // A replay made by hand has no level hash and no item entries. The hash has to equal the
    // level's or start refuses it, and the items get one default entry for each item of the level.
    replay.levelHash = game.level.levelHash;
    replay.items.resize(game.level.items().size());
    ReplayPlayer player(replay);
    std::string error;
    ASSERT_TRUE(player.start(game.level, error)) << error;
    const int start = player.clockMs();
    player.playFor(50); // x1: two frames, 10 ms left over
    EXPECT_EQ(player.clockMs() - start, 40);
    player.faster();
    player.faster();
    player.faster(); // x4 is the top
    EXPECT_EQ(player.speed(), 4);
    // The call brings 40 ms and 10 were left over, which makes 50: two frames of 20 are played and
    // 10 ms stay over again.
    player.playFor(10); // 10 + 40 ms: two more
    EXPECT_EQ(player.clockMs() - start, 80);
    player.paused = true;
    // Time that passes in a pause is dropped, not saved up; otherwise the 120 ms expected further
    // down would be exceeded.
    player.playFor(1000);
    EXPECT_EQ(player.clockMs() - start, 80);
    player.paused = false;
    // From x4 the steps go to x2, x1 and x0.5, and the fourth changes nothing because x0.5 is the
    // lowest speed.
    for (int i = 0; i < 4; ++i)
        player.slower();
    EXPECT_EQ(player.speed(), 0.5);
    player.playFor(80); // 40 ms of game
    EXPECT_EQ(player.clockMs() - start, 120);
    // Six of the ten frames have been played, so 80 ms of game remain. Even capped to one second
    // at x0.5, this call brings 500 ms and reaches the end.
    player.playFor(100000); // a late frame plays at most a second of real time
    EXPECT_TRUE(player.finished());
}

// Plays the same script twice from the same generator state, once alone and once beside a ghost,
// and demands equal states throughout. A ghost that drew from the game's generator or touched its
// items would make the two differ.
TEST(GhostRunTest, TheGhostNeverChangesThePlayersGame)
{
    ScriptedGame best(arena);
    // Another state and another turnEvery than the games below, so the ghost follows a run unlike
    // the one it is raced against.
    best.level.random.setState(5);
    playScript(best);
    TempFile bestRun(best.recorder.finish(best.level, Replay::Ending::Quit).text(), ".replay");

    ScriptedGame alone(arena);
    alone.level.random.setState(7);
    const std::vector<std::string> without = playScript(alone, 19);

    ScriptedGame raced(arena);
    raced.level.random.setState(7);
    Ghost ghost;
    ghost.bestRun = bestRun.path();
    const std::vector<std::string> with = playScript(raced, 19, &ghost);
    // Without these two checks the comparison would pass just as well with a ghost that never
    // appeared or never moved.
    EXPECT_GT(ghost.shown, 100);
    EXPECT_GT(ghost.farthest, 2.0f) << "the ghost moved";
    // Fatal, since the loop indexes both vectors by the size of one.
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ(with[i], without[i]) << "after frame " << i + 1;

    // A best run of another version of the level is no ghost.
    GameLevel other(false);
    other.warnings = nullptr;
    other.skippedText = nullptr;
    ASSERT_TRUE(other.loadLevel(std::string(COILRUN_TEST_DATA) + "/replay/dash.xml"));
    std::string error;
    // The run object has already raced in full, so this also shows that a refused start leaves no
    // snake behind from the earlier run. The message names the level that is loaded, not the one
    // the run was made on.
    EXPECT_FALSE(ghost.run.start(bestRun.path(), other, error));
    EXPECT_EQ(error, "the level 'dash.xml' has changed since its best run");
    EXPECT_EQ(ghost.run.snake(), nullptr);
}

// Recorded games name their level by this hash: any other function, or
// another offset basis, would refuse every game recorded so far.
TEST(LevelHashTest, IsTheStandardFnv1aOf64Bits)
{
    EXPECT_EQ(levelHash(""), 0xcbf29ce484222325ULL);
    // FNV-1a XORs a byte in before it multiplies. The older FNV-1 multiplies first and gives a
    // different value even for this single byte.
    EXPECT_EQ(levelHash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(levelHash("foobar"), 0x85944171f73967e8ULL);
}

TEST(ReplayRefusal, ALevelChangedSinceTheGameIsRefusedByName)
{
    // A private copy of the arena, so that it can be changed without touching the shared test
    // data.
    TempFile level(readFile(arena), "-changed.xml");
    ScriptedGame game(level.path());
    game.recorder.newGame(game.level);
    game.frame(20);
    const Replay replay = game.recorder.finish(game.level, Replay::Ending::Quit);
    // The hash covers the file's bytes and not its path: the copy has another name and still
    // hashes like the arena.
    EXPECT_EQ(replay.levelHash, levelHash(readFile(arena)));

    // One more newline at the end leaves the scene as it was, yet it changes the bytes, and that
    // is enough for a refusal.
    writeFile(level.path(), readFile(arena) + "\n");
    GameLevel changed(false);
    changed.warnings = nullptr;
    changed.skippedText = nullptr;
    ASSERT_TRUE(changed.loadLevel(level.path()));
    ReplayPlayer player(replay);
    std::string error;
    EXPECT_FALSE(player.start(changed, error));
    const std::string name = std::filesystem::path(level.path()).filename().string();
    EXPECT_EQ(error, "the level '" + name + "' has changed since this game was recorded");
}

const char* const goodReplay = "coilrun-replay 1\n"
                               "level ../Levels/arena.xml\n"
                               "level-hash 00000000000000ff\n"
                               "seed 4294967295\n"
                               "clock 100\n"
                               "item 1.5 0 -2 1 0 -3.25\n"
                               "frames 16 m17*3 0\n"
                               "frames 20\n"
                               "key 0 space\n"
                               "key 6 left\n"
                               "result score=10 lives=-1 ended=over\n"
                               "end\n";

TEST(ReplayReader, ReadsTheFormatAsWritten)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(goodReplay, replay, error)) << error;
    EXPECT_EQ(replay.levelPath, "../Levels/arena.xml");
    EXPECT_EQ(replay.levelHash, 0xffu);
    EXPECT_EQ(replay.seed, 4294967295u);
    // The frames are 16, three of 17, one of 0 and one of 20: a repeat counts in full, and a frame
    // of no duration is still a frame.
    EXPECT_EQ(replay.frameCount(), 6);
    EXPECT_EQ(replay.durationMs(), 16 + 51 + 20);
    ASSERT_EQ(replay.keys.size(), 2u);
    // Equal to the frame count, which is allowed: a key is filed under the number of frames played
    // before it, so 0 stands before the first frame and 6 after the last.
    EXPECT_EQ(replay.keys[1].frame, 6);
    EXPECT_EQ(replay.lives, -1);
    EXPECT_EQ(replay.ending, Replay::Ending::Over);
    // Lines may end in CR LF.
    std::string crlf;
    for (char c : std::string(goodReplay))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(Replay::parse(crlf, replay, error)) << error;
}

// Changes the first match only. A text that does not occur records a failure, and
// std::string::replace then throws std::out_of_range for the npos position, so a case that no
// longer fits goodReplay cannot pass unnoticed.
std::string replaced(const std::string& from, const std::string& to)
{
    std::string text = goodReplay;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Each case breaks one thing and expects the whole message. The cut at 43 characters is the first
// two lines, 17 and 26 with their newlines. The frame 5000*50000 makes 250 million ms, which the
// clock can hold, and 50000 frames, which are allowed, so just the limit on steps refuses it. In
// m0*10000000 the count is valid by itself, but the frame before it makes one too many.
TEST(ReplayReader, RefusesBrokenFilesWithTheLineAndTheFault)
{
    const std::string good = goodReplay;
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "not a replay file (the first line does not name the format)"},
        {"<CSGGroup>\n", "line 1: not a replay file (the first line does not name the format)"},
        {replaced("replay 1", "replay 3"), "line 1: a replay of format version 3, this game reads versions 1 and 2"},
        {replaced("replay 1", "replay x"), "line 1: the format's version is not a number"},
        {good.substr(0, good.find("frames 20")), "line 7: the file ends before its result line (cut short?)"},
        {good.substr(0, good.find("end\n")), "line 11: no end line after the result (cut short?)"},
        {good.substr(0, 43), "line 2: the file ends before its 'level-hash' line (cut short?)"},
        {replaced("level ../", "levels ../"), "line 2: expected the 'level' line"},
        {replaced("00000000000000ff", "ff"), "line 3: the level hash is not 16 hexadecimal digits"},
        {replaced("00000000000000ff", "000000000000000g"), "line 3: the level hash is not 16 hexadecimal digits"},
        {replaced("4294967295", "4294967296"), "line 4: the seed is not a number from 0 to 4294967295"},
        {replaced("clock 100", "clock -1"),
         "line 5: the clock is not a number of milliseconds from 0 to 2147483647"},
        {replaced("-3.25", "nan"), "line 6: an item needs X Y Z, 0 or 1 and two times, finite and in range"},
        {replaced("1.5 0", "1e39 0"), "line 6: an item needs X Y Z, 0 or 1 and two times, finite and in range"},
        {replaced(" 1 0 -3.25", " 2 0 -3.25"),
         "line 6: an item needs X Y Z, 0 or 1 and two times, finite and in range"},
        {replaced(" -3.25", ""), "line 6: an item needs X Y Z, 0 or 1 and two times, finite and in range"},
        {replaced("m17*3", "m17*0"), "line 7: a repeat count from 1 to 10000000 after '*'"},
        {replaced("m17*3", "-17"), "line 7: a frame is a number of milliseconds from 0 to 2147483647"},
        {replaced("m17*3", "17  3"), "line 7: a frame is a number of milliseconds from 0 to 2147483647"},
        {replaced("m17*3", "m0*10000000"), "line 7: more than 10000000 frames"},
        {replaced("m17*3", "m2147483647"), "line 7: the frames run the clock past 2147483647 milliseconds"},
        {replaced("m17*3", "5000*50000"), "line 7: the frames make more than 10000000 steps"},
        {replaced("frames 20\n", "frames\n"), "line 8: a frames line without frames"},
        {replaced("key 6 left", "key 7 left"),
         "line 10: a key needs the frame it came after (0 to 6) and space, left or right"},
        {replaced("key 6 left", "key 6 up"),
         "line 10: a key needs the frame it came after (0 to 6) and space, left or right"},
        {replaced("key 0 space", "key 6 space").replace(good.find("key 6 left"), 10, "key 5 left"),
         "line 10: keys out of order"},
        {replaced("key 0 space\n", "key 0 space\nitem 0 0 0 1 0 0\n"), "line 10: unexpected line 'item 0 0 0 1 0 0'"},
        {replaced("lives=-1", "lives=-2"),
         "line 11: the result needs score=N (from 0), lives=N (from -1) and ended=over, quit, new-game, "
         "level-change or closed"},
        {replaced("ended=over", "ended=won"),
         "line 11: the result needs score=N (from 0), lives=N (from -1) and ended=over, quit, new-game, "
         "level-change or closed"},
        {replaced("score=10", "score=99999999999"),
         "line 11: the result needs score=N (from 0), lives=N (from -1) and ended=over, quit, new-game, "
         "level-change or closed"},
        {good + "more\n", "line 13: text after the end line"},
        {replaced("frames 20", "frames " + std::string(5000, '1')), "line 8: line too long"},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case, so neither a message nor a field can be left over from the
        // one before.
        Replay replay;
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, replay, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ReplayReader, ReadsOnlyRegularFilesOfBoundedSize)
{
    Replay replay;
    std::string error;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("replay-read-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(Replay::read(dir.string(), replay, error));
    EXPECT_EQ(error, "cannot open file: not a regular file");
    const std::string fifo = (dir / "fifo").string();
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
    // it without care would hang this test and not fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Replay::read(fifo, replay, error));
    EXPECT_EQ(error, "cannot open file: not a regular file");
    const std::filesystem::path huge = dir / "huge.replay";
    writeFile(huge.string(), goodReplay);
    // The file begins with a valid replay and is stretched to one byte past the limit, so the size
    // is what has to be reported.
    std::filesystem::resize_file(huge, Replay::maxFileSize + 1);
    EXPECT_FALSE(Replay::read(huge.string(), replay, error));
    // rfind with position 0 can match only at the start, which makes this a test for the prefix;
    // the rest of the message is left open.
    EXPECT_EQ(error.rfind("file too large", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

// Saves 24 games with cycling scores and uses lives as a serial number, so that the files left
// over show which games were kept and which became the best.
TEST(ReplayStoreTest, KeepsTheLastTwentyGamesAndTheBestOfEachLevel)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("replay-store-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ReplayStore store(dir / "replays");
    EXPECT_TRUE(store.bestFile("arena.xml").empty());
    Replay game;
    game.levelPath = "../Levels/arena.xml";
    game.levelHash = 7;
    game.ending = Replay::Ending::Over;
    const int scores[] = {30, 50, 50, 10};
    for (int i = 0; i < 24; ++i) {
        game.score = scores[i % 4];
        game.lives = i; // tells the games apart
        store.save(game);
    }
    // save returns no result, so the directory is read only after wait has returned.
    store.wait();
    std::vector<int> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "replays")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("game-")) {
            Replay read;
            std::string error;
            ASSERT_TRUE(Replay::read(entry.path().string(), read, error)) << error;
            kept.push_back(read.lives);
        }
    }
    // A directory iterator promises no order.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), ReplayStore::keptGames);
    // Of the games 0 to 23 the oldest four, 0 to 3, have made room.
    EXPECT_EQ(kept.front(), 4);
    EXPECT_EQ(kept.back(), 23);

    // The first game of the best score stays the best.
    Replay best;
    std::string error;
    ASSERT_FALSE(store.bestFile("arena.xml").empty());
    ASSERT_TRUE(Replay::read(store.bestFile("arena.xml").string(), best, error)) << error;
    EXPECT_EQ(best.score, 50);
    // Score 50 first came at i = 1 and again at 2, 5, 6 and so on. An equal score therefore does
    // not replace the best; it takes a higher one.
    EXPECT_EQ(best.lives, 1);
    // A game left before its end counts for the best run as little as for the high scores.
    game.score = 90;
    game.ending = Replay::Ending::Quit;
    EXPECT_TRUE(store.saveNow(game));
    ASSERT_TRUE(Replay::read(store.bestFile("arena.xml").string(), best, error)) << error;
    EXPECT_EQ(best.score, 50);
    // Has to be set back before the next save, since a game that was quit would again be passed
    // over for the best run.
    game.ending = Replay::Ending::Over;
    // A level changed since its best: the next game with points replaces it, whatever its score.
    game.levelHash = 8;
    game.score = 10;
    EXPECT_TRUE(store.saveNow(game));
    ASSERT_TRUE(Replay::read(store.bestFile("arena.xml").string(), best, error)) << error;
    EXPECT_EQ(best.levelHash, 8u);
    std::filesystem::remove_all(dir);
}

// How the games recorded around one level ended, oldest first.
std::vector<std::string> endings(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> games;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("game-"))
            games.push_back(entry.path());
    // Oldest first rests on the file names, which have to sort in the order the games were saved.
    std::sort(games.begin(), games.end());
    std::vector<std::string> out;
    for (const auto& game : games) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(Replay::read(game.string(), replay, error)) << error;
        out.push_back(std::string(Replay::endingName(replay.ending)) + " " + std::to_string(replay.score));
    }
    return out;
}

TEST(ReplaySessionTest, EveryGameIsSavedHoweverItEndsAndTheBestCanBeWatched)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("replay-session-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ReplayStore store(dir);
    const std::string dash = std::string(COILRUN_TEST_DATA) + "/replay/dash.xml";
    ScriptedGame game(dash);
    ReplaySession session(game.level, store);
    session.notices = nullptr;
    // The session sees the frame before the rules run, in the same order as ScriptedGame::frame.
    // game.frame also feeds the game's own recorder, which has no part in what the session saves.
    auto frame = [&](int ms) {
        session.frame(ms, false);
        game.frame(ms);
    };
    auto space = [&] {
        game.level.input(GameInput::Start);
        session.key(GameInput::Start);
    };

    session.newGame(); // replaced by a new game
    frame(16);
    session.newGame(); // lost: six runs into the wall, eating what lies before it
    // Each round presses Start and plays 600 ms, which carries the snake on after a lost life. The
    // bound of 200 rounds keeps a game that is never lost from looping forever.
    for (int i = 0; i < 200 && game.level.players.front().lives >= 0; ++i) {
        space();
        for (int f = 0; f < 30; ++f)
            frame(20);
    }
    ASSERT_LT(game.level.players.front().lives, 0);
    const int lostScore = game.level.players.front().score;
    ASSERT_GT(lostScore, 0);
    // The loss may fall on the last frame of a round, and session.frame runs before the rules, so
    // it takes one more frame for the session to see it.
    frame(16); // the frame after the loss saves the game
    session.endGame(Replay::Ending::Quit); // nothing left to save
    session.newGame(); // left for another level
    space();
    frame(20);
    // The next level is already loaded when the game on the old one is ended, so ending a game has
    // to work without the level it was played on.
    ASSERT_TRUE(game.level.loadLevel(arena));
    session.endGame(Replay::Ending::LevelChange);
    session.newGame(); // quit
    session.endGame(Replay::Ending::Quit);
    store.wait();
    // Four calls of newGame, four files: the endGame after the lost game added no second entry for
    // it.
    EXPECT_EQ(endings(dir), (std::vector<std::string>{"new-game 0", "over " + std::to_string(lostScore),
                                                      "level-change 0", "quit 0"}));

    // The lost game is the corridor's best; watching it ends where it was lost.
    ASSERT_FALSE(store.bestFile("dash.xml").empty());
    std::string error;
    const int clockBefore = game.clockMs;
    int watchedMs = 0;
    // The arena is loaded at this point; watching switches to the level the replay names, as the
    // next check shows.
    ASSERT_TRUE(session.watch(store.bestFile("dash.xml").string(), error)) << error;
    EXPECT_EQ(game.level.levelName, "dash.xml");
    EXPECT_EQ(session.banner(), "REPLAY x1 - SPACE: PAUSE");
    session.watchPause();
    EXPECT_EQ(session.banner(), "REPLAY x1 PAUSED - SPACE: GO ON");
    session.watchPause();
    session.watchFaster();
    EXPECT_EQ(session.banner(), "REPLAY x2 - SPACE: PAUSE");
    for (int i = 0; i < 1000 && !session.watchEnded(); ++i) {
        session.frame(1000, false);
        // Counts real time, not game time: at x2 each step plays up to 2000 ms of the replay but
        // adds 1000 here, and the game's clock is later expected to have moved by this sum.
        watchedMs += 1000;
    }
    ASSERT_TRUE(session.watchEnded());
    EXPECT_EQ(game.level.players.front().score, lostScore);
    EXPECT_EQ(game.level.message, GameLevel::messageGameOver);
    EXPECT_EQ(session.banner(), "REPLAY ENDED - SCORE " + std::to_string(lostScore) + " - ESC: MENU");
    session.stopWatching();
    EXPECT_FALSE(game.level.started);
    EXPECT_EQ(game.clockMs, clockBefore + watchedMs) << "the game's own clock is back, moved on by the time watched";
    // Waiting first gives a game recorded by mistake the time to reach the disk, where the count
    // would show it.
    store.wait();
    EXPECT_EQ(endings(dir).size(), 4u) << "watching records nothing";
    std::filesystem::remove_all(dir);
}

} // namespace
