#pragma once

#include <array>

// The game's sound effects; each is a short file under ../data/Sounds/.
enum class GameSound {
    Eat,
    ExtraLife,
    NoGrowth,
    Shorten,
    SpeedUp,
    SlowDown,
    LifeLost,
    GameOver,
    MenuMove,
    MenuChoose,
};

// Menu sounds last: the count follows the last one.
inline constexpr int gameSoundCount = int(GameSound::MenuChoose) + 1;

// The file of each effect, relative to the working directory, in enum order;
// an item's sound is the one its kind names (ItemKinds).
extern const std::array<const char*, gameSoundCount> gameSoundFiles;
