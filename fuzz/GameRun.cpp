#include "GameRun.h"

#include "CurveSegment.h"
#include "GameLevel.h"
#include "GameStateText.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelNumbers.h"
#include "LevelLoader.h"
#include "SceneWalk.h"
#include "Snake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Takes the values in the order listed and names the first that is infinite or not a number, as in
// "snake x is inf"; empty when all are finite.
std::string firstNonFinite(std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [name, value] : values)
        if (!std::isfinite(value))
            return std::string(name) + " is " + std::to_string(value);
    return {};
}

// Goes from the snake's own values to the head circles and then the segments, returning at the
// first bad one, so the message names the earliest in that order.
std::string unsoundSnake(const Snake& s)
{
    Vec3 tail = s.tailPosition();
    std::string bad = firstNonFinite({{"snake length", s.length},
                                      {"snake velocity", s.velocity},
                                      {"snake heading", s.heading},
                                      {"snake turning angle", s.turningAngle},
                                      {"snake x", s.position.x},
                                      {"snake y", s.position.y},
                                      {"snake z", s.position.z},
                                      {"snake velocity x", s.velocityVector.x},
                                      {"snake velocity z", s.velocityVector.z},
                                      {"tail x", tail.x},
                                      {"tail z", tail.z},
                                      {"tail angle", s.tailAngle()}});
    if (!bad.empty())
        return bad;
    for (const Circle& c : s.headCircles) {
        bad = firstNonFinite({{"head circle x", c.centre.x}, {"head circle z", c.centre.z}, {"head radius", c.radius}});
        if (!bad.empty())
            return bad;
    }
    for (const auto& piece : s.segments) {
        bad = firstNonFinite({{"segment length", piece->length},
                              {"segment angle", piece->angle},
                              {"segment x", piece->frontPosition.x},
                              {"segment z", piece->frontPosition.z}});
        // Only a piece that says it is a curve may be cast to CurveSegment, and its extra values
        // are read only when the common ones were finite.
        if (bad.empty() && piece->isCurve()) {
            const auto& curve = static_cast<const CurveSegment&>(*piece);
            bad = firstNonFinite({{"curve turn", curve.turnAngle},
                                  {"curve turned", curve.turnedAngle},
                                  {"curve start x", curve.startPosition.x},
                                  {"curve start z", curve.startPosition.z}});
        }
        if (!bad.empty())
            return bad;
    }
    return {};
}

std::string unsoundNodes(LevelLoader& loader)
{
    std::string bad;
    walkScene(loader.root, [&bad](CSGNode& node) {
        ForEachLevelNumber(node, [&bad](const char* element, const char* attribute, float& value) {
            // The callback goes on being called for the node's remaining numbers, so the test of
            // bad keeps the first message from being overwritten.
            if (bad.empty() && !std::isfinite(value))
                bad = std::string(element) + " " + attribute + " is " + std::to_string(value);
        });
        if (auto* item = dynamic_cast<const Item*>(&node); item && bad.empty())
            bad = firstNonFinite({{"item shown at", item->shownAt}, {"item hidden at", item->hiddenAt}});
        // Stopping at the first finding spares the rest of the scene.
        return bad.empty() ? WalkNext::Continue : WalkNext::Stop;
    });
    return bad;
}

// The games one run plays, the first included.
constexpr int maxGames = 4;

} // namespace

std::string unsoundState(const GameLevel& game, bool nodes)
{
    std::string bad;
    for (const Player& player : game.players)
        if (bad.empty())
            bad = firstNonFinite({{"no-growth time", player.noGrowthTime}, {"minimum length", player.minLength}});
    for (const Player& player : game.players)
        if (bad.empty() && player.snake())
            bad = unsoundSnake(*player.snake());
    if (bad.empty() && nodes && game.loader)
        bad = unsoundNodes(*game.loader);
    return bad;
}

namespace {

struct Roster {
    int people = 1, computers = 0;
    ComputerSkill skill = ComputerSkill::Normal;
};

std::string play(GameLevel& game, std::string_view input, const std::string& scratchPath, int steps, Roster roster)
{
    std::size_t split = input.find('\0');
    std::string_view level = input.substr(0, split);
    std::string_view script = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    std::FILE* file = std::fopen(scratchPath.c_str(), "wb");
    if (!file)
        return "cannot write " + scratchPath;
    std::fwrite(level.data(), 1, level.size(), file);
    std::fclose(file);

    game.warnings = nullptr;
    game.skippedText = nullptr;
    game.setPlayers(roster.people, roster.computers, roster.skill);
    // A level that fails to load has nothing to play (the game would end with its message).
    const bool loaded = game.loadLevel(scratchPath);
    std::remove(scratchPath.c_str());
    if (!loaded)
        return {};
    // The fewest draws the game itself ever gives a placement: on a crowded
    // floor each eaten item would otherwise make thousands, and half of every
    // run went there without reaching code that a hundred draws do not reach.
    game.placementDraws = std::min(game.placementDraws, GameLevel::fewestPlacementDraws);
    game.newGame();
    game.input(GameInput::Start);

    int games = 1;
    int scriptedStalls = 0;
    for (int step = 0; step < steps; ++step) {
        unsigned char code = script.empty() ? 16 : static_cast<unsigned char>(script[std::size_t(step) % script.size()]);
        int frameMs = 16;
        switch (code) {
        case 0: game.input(GameInput::TurnLeft); break;
        case 1: game.input(GameInput::TurnRight); break;
        case 2: game.input(GameInput::Start); break;
        case 3:
            // A new game is a menu action: a few per run, not one per frame.
            if (games < maxGames) {
                ++games;
                game.newGame();
            }
            break;
        default:
            // Mostly frames of a few milliseconds; the top values stall for up to an hour.
            // A stall runs the longest frame's worth of steps: a few per run show what
            // one does, and more would only make every run slower.
            if (code < 240)
                frameMs = code;
            else if (++scriptedStalls <= 4)
                frameMs = 1 << (code - 240 + 7);
            break;
        }
        if (!game.started) {
            // Each new game places every item again: a few games show what a
            // new one does, more would only make every run slower.
            if (games == maxGames)
                return unsoundState(game);
            ++games;
            game.newGame();
        }
        if (game.paused)
            game.input(GameInput::Start);
        const bool moves = !game.paused && !game.over() && game.snake();
        game.runFrame(frameMs);
        // The level's nodes change only through items: those are looked at once at the end.
        std::string bad = unsoundState(game, step + 1 == steps);
        if (!bad.empty())
            return "step " + std::to_string(step) + ": " + bad;
        if (!moves)
            continue;
        const float w = float(game.loader->levelFloor->Width) / 2, h = float(game.loader->levelFloor->Heigth) / 2;
        for (std::size_t i = 0; i < game.players.size(); ++i) {
            const Snake& s = *game.players[i].snake();
            if (!game.players[i].out() && !(std::fabs(s.position.x) <= w && std::fabs(s.position.z) <= h))
                return "step " + std::to_string(step) + ": " +
                       (game.solo() ? std::string("the snake") : "snake " + std::to_string(i + 1)) + " left the floor at (" +
                       std::to_string(s.position.x) + ", " + std::to_string(s.position.z) + ")";
        }
    }
    return {};
}

} // namespace

std::string playFuzzInput(std::string_view input, const std::string& scratchPath, int steps, std::string* endState)
{
    // A game of its own for every input: its random generator starts where
    // every other input's did, so an input that breaks it breaks it alone too.
    GameLevel game(false);
    std::string broken = play(game, input, scratchPath, steps, Roster{});
    if (endState)
        *endState = gameStateText(game, game.clockMs);
    if (!broken.empty())
        return broken;
    // The same level and keys once more with company: computer snakes of the
    // skill the input's length picks must survive whatever level the game takes.
    GameLevel crowded(false);
    constexpr ComputerSkill skills[] = {ComputerSkill::Easy, ComputerSkill::Normal, ComputerSkill::Hard};
    broken = play(crowded, input, scratchPath, steps, Roster{2, maxComputers, skills[input.size() % 3]});
    return broken.empty() ? broken : "with two people and " + std::to_string(maxComputers) + " computer snakes, " + broken;
}
