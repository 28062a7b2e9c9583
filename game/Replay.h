#pragma once

#include "ComputerSkill.h"
#include "GameInput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One recorded game, everything needed to play it again through the rules:
// the level (path and content hash), the clock, the random generator's state
// and every item as the game began, the frames (the
// milliseconds each advanced the clock, and whether the rules ran or the menu
// stood over the game) and each key that changes the game with the frame it
// came after; then how the game ended. Stored as a small text file:
//
//   coilrun-replay 1
//   level ../Levels/ground.xml          the path as the game loaded it
//   level-hash 0123456789abcdef         FNV-1a (64 bits) of the level file's bytes
//   seed 12345                          the generator's state as the game began (items placed)
//   clock 48210                         the play clock (ms) when the game began
//   item X Y Z VISIBLE SHOWN HIDDEN     one per item of the level, in tree order
//   frames 17 16 16*3 m16 m17*12 ...    frames: MS ran the rules, mMS only moved the
//                                       clock (menu shown); *N repeats the one before;
//                                       a frame in which the game waited passes 0 ms
//                                       (earlier versions wrote its time)
//   key FRAME space|left|right          after that many frames, in order (Start, TurnLeft, TurnRight)
//   result score=N lives=N ended=over|quit|new-game|level-change|closed
//   end
//
// A game of more than one snake is written as version 2, with two more kinds
// of line, and a person's number after the turn keys of persons 2 to 4:
//
//   players 2 computers 3 hard          after the clock: who played
//   key FRAME left 2                    person 2's left key
//   snake 2 score=N lives=N             before the result, for each snake after the first
//
// A game of one snake is written as version 1, exactly as before, and both versions are read.
//
// A replay file is hostile input: the reader takes regular files of at most
// maxFileSize bytes, checks every number against its range and refuses the
// whole file, with a message naming the line, on the first fault.
struct Replay {
    static constexpr const char* formatName = "coilrun-replay";
    static constexpr int formatVersion = 2;
    static constexpr int soloFormatVersion = 1;
    static constexpr std::size_t maxFileSize = std::size_t(16) << 20;
    static constexpr std::size_t maxLine = 4096;
    static constexpr std::size_t maxItems = 100000;
    // Frames of 0 ms pass no time and a late frame runs up to 250 steps: both
    // the frames and the rules' steps they make are bounded, so that a replay
    // plays in bounded time. The clock may not pass INT_MAX milliseconds.
    static constexpr long long maxFrames = 10'000'000;
    static constexpr long long maxSteps = 10'000'000;
    // Item times are seconds on the game clock; anything this far out is garbage.
    static constexpr float maxItemTime = 1e7f;
    static constexpr float maxCoordinate = 1e7f;

    enum class Ending { Over, Quit, NewGame, LevelChange, Closed };

    struct ItemState {
        float x = 0, y = 0, z = 0;
        bool visible = true;
        float shownAt = 0, hiddenAt = 0;
    };
    // count frames of ms each, in a row; advanced: the rules ran (the menu was hidden).
    struct FrameRun {
        int ms = 0;
        bool advanced = true;
        long long count = 0;
    };
    struct KeyPress {
        long long frame = 0;
        GameInput key = GameInput::Start;
    };

    std::string levelPath;
    std::uint64_t levelHash = 0;
    std::uint32_t seed = 1;
    int startClockMs = 0;
    std::vector<ItemState> items;
    std::vector<FrameRun> frames;
    std::vector<KeyPress> keys;
    int people = 1;
    int computers = 0;
    ComputerSkill skill = ComputerSkill::Normal;
    // The first snake's result (the first person's).
    int score = 0;
    int lives = 0;
    Ending ending = Ending::Quit;
    struct SnakeResult {
        int score = 0, lives = 0;
    };
    // The result of every other snake, people first, then computer snakes.
    std::vector<SnakeResult> others;

    bool solo() const { return people == 1 && computers == 0; }

    // Appends one frame, joining it to the last run when it is the same.
    void addFrame(int ms, bool advanced);
    // For tests: the frames in all, and the clock time they span.
    long long frameCount() const;
    long long durationMs() const;

    // The file's text as described above.
    std::string text() const;
    // Reads text as written by text(); on any fault returns false, with error
    // "line N: WHAT" (or what is wrong with the whole), and leaves out unspecified.
    static bool parse(std::string_view text, Replay& out, std::string& error);
    // Reads the regular file at path (at most maxFileSize bytes) and parses it;
    // error says why it cannot be used.
    static bool read(const std::string& path, Replay& out, std::string& error);
    // Writes text() to path through writeFileAtomically; false (nothing at
    // path changed, the reason in error) when any write fails.
    bool write(const std::string& path, std::string& error) const;

    // The word of an input the record keeps ("space", "left", "right", "left 2"
    // and so on); null for one that changes nothing of the game (the view, the menu).
    static const char* keyName(GameInput key);
    static const char* endingName(Ending ending);
};
