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

inline constexpr int gameSoundCount = 10;

// The file of each effect, relative to the working directory, in enum order.
inline constexpr std::array<const char*, gameSoundCount> gameSoundFiles = {
    "../data/Sounds/eat.wav",       "../data/Sounds/extra_life.wav", "../data/Sounds/no_growth.wav",
    "../data/Sounds/shorten.wav",   "../data/Sounds/speed_up.wav",   "../data/Sounds/slow_down.wav",
    "../data/Sounds/life_lost.wav", "../data/Sounds/game_over.wav",  "../data/Sounds/menu_move.wav",
    "../data/Sounds/menu_choose.wav",
};
