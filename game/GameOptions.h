#pragma once

#include <string>
#include <vector>

// What the game's command line asks for. Read before the window system starts,
// so that a wrong option is answered without a display; the window toolkit's
// own options are kept apart and handed to it.
struct GameOptions {
    // The level shown at start.
    std::string level;
    // Start in a game on that level rather than in the main menu.
    bool play = false;
    // A recorded game to watch at start (its level replaces level); empty for none.
    std::string replay;
    // A campaign file to play at start (its first level replaces level); empty for none.
    std::string campaign;
    // Sound starts muted (otherwise the remembered choice holds).
    bool mute = false;
    // No status line on standard output.
    bool quiet = false;
    // Start in a window (otherwise the remembered choice holds).
    bool windowed = false;
    bool help = false;
    bool version = false;
    // The toolkit's options (-display NAME, -geometry WxH+X+Y, -iconic,
    // -direct, -indirect, -gldebug, -sync), in their order.
    std::vector<std::string> toolkitArgs;
    // Set when the arguments cannot be used; the text says why.
    std::string error;
};

// Reads [OPTIONS] [LEVEL], --play LEVEL, --replay FILE or --campaign FILE (one of the three): at most one level path (a "--" ends
// the options, for a level whose name starts with "-"); no level means firstLevel.
GameOptions parseGameOptions(const std::vector<std::string>& args, const std::string& firstLevel);
