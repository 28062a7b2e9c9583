#include "GameOptions.h"

GameOptions parseGameOptions(const std::vector<std::string>& args, const std::string& firstLevel)
{
    GameOptions options;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--mute") {
            options.mute = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            options.error = "unknown option '" + arg + "'";
            return options;
        } else if (!options.level.empty()) {
            options.error = "more than one level given ('" + options.level + "', '" + arg + "')";
            return options;
        } else if (arg.empty()) {
            options.error = "an empty level path";
            return options;
        } else {
            options.level = arg;
        }
    }
    if (options.level.empty())
        options.level = firstLevel;
    return options;
}
