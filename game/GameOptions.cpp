/*
 * Reads the arguments in one pass from left to right, an option's value being the argument after
 * it. The first fault ends the pass: error is set and the options gathered so far come back with
 * it, so a caller has to look at error before using the other fields. Level paths all go through
 * setLevel, whether they follow --play or stand alone, so the two forms share one limit of a
 * single level.
 */
#include "GameOptions.h"

namespace {

bool isToolkitFlag(const std::string& arg)
{
    return arg == "-iconic" || arg == "-direct" || arg == "-indirect" || arg == "-gldebug" || arg == "-sync";
}

bool isToolkitOptionWithValue(const std::string& arg)
{
    return arg == "-display" || arg == "-geometry";
}

} // namespace

GameOptions parseGameOptions(const std::vector<std::string>& args, const std::string& firstLevel)
{
    GameOptions options;
    bool optionsEnded = false;
    // Returns false with error set. A level already given is recognised by options.level not being
    // empty, so an empty path has to be refused: it would leave the level looking unset.
    auto setLevel = [&options](const std::string& path) {
        if (!options.level.empty()) {
            options.error = "more than one level given ('" + options.level + "', '" + path + "')";
            return false;
        }
        if (path.empty()) {
            options.error = "an empty level path";
            return false;
        }
        options.level = path;
        return true;
    };
    // Starts at the first element, so args has to come without the program's name, which would be
    // taken for a level.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--mute") {
            options.mute = true;
        } else if (!optionsEnded && arg == "--quiet") {
            options.quiet = true;
        } else if (!optionsEnded && arg == "--windowed") {
            options.windowed = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            options.help = true;
        } else if (!optionsEnded && arg == "--version") {
            options.version = true;
        } else if (!optionsEnded && arg == "--play") {
            // Only a missing argument is caught here; setLevel refuses an empty path or a second
            // level.
            if (i + 1 == args.size()) {
                options.error = "--play needs a level file";
                return options;
            }
            options.play = true;
            if (!setLevel(args[++i]))
                return options;
        } else if (!optionsEnded && arg == "--replay") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                options.error = "--replay needs a replay file";
                return options;
            }
            options.replay = args[++i];
        } else if (!optionsEnded && arg == "--campaign") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                options.error = "--campaign needs a campaign file";
                return options;
            }
            options.campaign = args[++i];
        } else if (!optionsEnded && isToolkitFlag(arg)) {
            options.toolkitArgs.push_back(arg);
        } else if (!optionsEnded && isToolkitOptionWithValue(arg)) {
            if (i + 1 == args.size()) {
                options.error = arg + " needs a value";
                return options;
            }
            options.toolkitArgs.push_back(arg);
            options.toolkitArgs.push_back(args[++i]);
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone "-" through to setLevel as a level path.
            options.error = "unknown option '" + arg + "'";
            return options;
        } else if (!setLevel(arg)) {
            return options;
        }
    }
    // Checked after the loop, so the order of the options does not matter. A repeated --replay or
    // --campaign counts once, and its last value holds.
    if (int(options.play) + int(!options.replay.empty()) + int(!options.campaign.empty()) > 1) {
        options.error = "--play, --replay and --campaign each start a game: give one";
        return options;
    }
    // Filled in last: set before the loop, firstLevel would make setLevel refuse the player's own
    // level as a second one.
    if (options.level.empty())
        options.level = firstLevel;
    return options;
}
