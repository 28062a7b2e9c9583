// coilrun-level simulate LEVEL [SCRIPT]: the game's rules run headless on a
// virtual clock driven by a script, for tests and replays.
#include "Commands.h"

#include "GameLevel.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "SceneWalk.h"
#include "Snake.h"
#include "SnakeNode.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void printItems(const CSGGroup& group)
{
    walkScene(group, [](const CSGNode& node) {
        if (auto* item = dynamic_cast<const Item*>(&node))
            std::printf("item type=%d x=%.3f z=%.3f visible=%d\n", item->ItemTypeID, double(item->x),
                        double(item->z), item->visible ? 1 : 0);
        return WalkNext::Continue;
    });
}

void printState(const GameLevel& game, int clockMs)
{
    std::printf("time=%d started=%d paused=%d score=%d lives=%d nogrowth=%.3f message=\"%s\"\n", clockMs,
                game.started ? 1 : 0, game.paused ? 1 : 0, game.score, game.lives, double(game.noGrowthTime),
                game.message.c_str());
    if (const Snake* s = game.snake()) {
        const char* turning = s->turningLeft ? "left" : s->turningRight ? "right" : "none";
        Vec3 tail = s->tailPosition();
        std::printf("snake x=%.3f y=%.3f z=%.3f heading=%.3f length=%.3f velocity=%.3f segments=%d turning=%s "
                    "tail_x=%.3f tail_z=%.3f tail_angle=%.3f\n",
                    double(s->position.x), double(s->position.y), double(s->position.z), double(s->heading),
                    double(s->length), double(s->velocity), int(s->segments.size()), turning, double(tail.x),
                    double(tail.z), double(s->tailAngle()));
    }
    if (game.loader && game.loader->levelGroup)
        printItems(*game.loader->levelGroup);
    std::fflush(stdout);
}

std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// A whole non-negative number of milliseconds, or -1.
long parseMilliseconds(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || value > INT_MAX / 2)
        return -1;
    return value;
}

} // namespace

int runSimulate(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: coilrun-level simulate LEVEL [SCRIPT]\n", stderr);
        return 2;
    }
    std::ifstream scriptFile;
    if (args.size() == 2) {
        scriptFile.open(args[1]);
        if (!scriptFile) {
            std::fprintf(stderr, "coilrun-level: cannot open script '%s'\n", args[1].c_str());
            return 2;
        }
    }
    std::istream& script = args.size() == 2 ? static_cast<std::istream&>(scriptFile) : std::cin;

    int clockMs = 0;
    GameLevel game(false);
    game.clock = [&clockMs] { return clockMs; };
    // Standard output carries the state lines only.
    game.warnings = stderr;
    game.skippedText = nullptr;
    if (!game.loadLevel(args[0]))
        return 1;

    std::string raw;
    int lineNumber = 0;
    while (std::getline(script, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest = trim(line.substr(command.size()));
        bool understood = true;
        if (command == "new" && rest.empty()) {
            game.newGame();
        } else if (command == "space" && rest.empty()) {
            game.onKey(' ');
        } else if (command == "left" && rest.empty()) {
            game.onSpecialKey(GameLevel::KEY_LEFT);
        } else if (command == "right" && rest.empty()) {
            game.onSpecialKey(GameLevel::KEY_RIGHT);
        } else if (command == "state" && rest.empty()) {
            printState(game, clockMs);
        } else if (command == "frame" || command == "wait") {
            long ms = parseMilliseconds(rest);
            if (ms < 0 || clockMs > INT_MAX - ms) {
                understood = false;
            } else {
                clockMs += int(ms);
                if (command == "frame")
                    game.update(int(ms));
                game.countDownNoGrowth(clockMs);
            }
        } else if (command == "load" && !rest.empty()) {
            if (!game.loadLevel(rest))
                return 1;
        } else {
            understood = false;
        }
        if (!understood) {
            std::fflush(stdout);
            std::fprintf(stderr, "line %d: unknown command\n", lineNumber);
            return 2;
        }
    }
    printState(game, clockMs);
    return 0;
}
