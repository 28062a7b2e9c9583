#pragma once

#include <string>
#include <vector>

// What the game's command line asks for, once the window toolkit has taken
// its own options out.
struct GameOptions {
    // The level shown at start.
    std::string level;
    // Sound starts muted.
    bool mute = false;
    // Set when the arguments cannot be used; the text says why.
    std::string error;
};

// Reads [--mute] [LEVEL]: at most one level path (a "--" ends the options, for
// a level whose name starts with "-"); no level means firstLevel.
GameOptions parseGameOptions(const std::vector<std::string>& args, const std::string& firstLevel);
