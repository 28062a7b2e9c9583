#include "LevelLimits.h"

#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelLoader.h"
#include "LevelNumbers.h"
#include "SceneWalk.h"
#include "ValueRanges.h"
#include "Snake.h"

#include <cmath>
#include <numbers>

namespace {

class Fixer {
public:
    explicit Fixer(std::FILE* out) : out_(out) {}

    void set(const char* element, const char* attribute, float& value, float sound, const char* why)
    {
        if (out_)
            std::fprintf(out_, "Warning: %s %s %g %s; using %g\n", element, attribute, double(value), why,
                         double(sound));
        value = sound;
    }

    // Brings value down to its bound, saying so with the bound.
    void above(const char* element, const char* attribute, float& value, float bound)
    {
        char why[64];
        std::snprintf(why, sizeof why, "is above %g", double(bound));
        set(element, attribute, value, bound, why);
    }

    void setInt(const char* element, const char* attribute, int& value, int sound, const char* why)
    {
        if (out_)
            std::fprintf(out_, "Warning: %s %s %d %s; using %d\n", element, attribute, value, why, sound);
        value = sound;
    }

private:
    std::FILE* out_;
};

void limitSettings(GameSettingsNode& s, Fixer& fix)
{
    using namespace ValueRanges;
    const char* e = "GameSettingsNode";
    const float r = Snake::tubeRadius;
    const float headAndTail = 4 * r + 3 * r;
    // The end of a turn divides by the speed; a step at more than the speed items
    // ever give would jump through walls.
    if (!(s.SnakeInitialVelocity > 0))
        fix.set(e, "SnakeInitialVelocity", s.SnakeInitialVelocity, 1, "is not above 0");
    else if (s.SnakeInitialVelocity > maxVelocity)
        fix.above(e, "SnakeInitialVelocity", s.SnakeInitialVelocity, maxVelocity);
    // A turn of 0 never starts and one past half a circle turns back into the body.
    if (!(s.SnakeTurningAngle > 0))
        fix.set(e, "SnakeTurningAngle", s.SnakeTurningAngle, 90, "is not above 0");
    else if (s.SnakeTurningAngle > maxTurningAngle)
        fix.above(e, "SnakeTurningAngle", s.SnakeTurningAngle, maxTurningAngle);
    if (!(s.SnakeInitialLength > headAndTail))
        fix.set(e, "SnakeInitialLength", s.SnakeInitialLength, headAndTail + 2 * std::numbers::pi_v<float> * r,
                "leaves no room for the body");
    else if (s.SnakeInitialLength > maxLength)
        fix.above(e, "SnakeInitialLength", s.SnakeInitialLength, maxLength);
    if (s.NormalItemsNumber > maxNormalItems)
        fix.setInt(e, "NormalItemsNumber", s.NormalItemsNumber, maxNormalItems, "is too large");
}

} // namespace

void LevelLimits::apply(LevelLoader& loader, std::FILE* warnings)
{
    Fixer fix(warnings);
    // First, so that an infinite speed is taken as the fastest rather than as 0.
    if (loader.gameSettings)
        limitSettings(*loader.gameSettings, fix);
    walkScene(loader.root, [&fix](CSGNode& node) {
        ForEachLevelNumber(node, [&fix](const char* element, const char* attribute, float& value) {
            if (!std::isfinite(value))
                fix.set(element, attribute, value, 0, "is not a finite number");
        });
        // Effects scale with the amount: a negative one would make a speed item
        // stop the snake or a shortening item grow it without bound.
        if (auto* item = dynamic_cast<Item*>(&node); item && item->Amount < 0)
            fix.set("Item", "Amount", item->Amount, 0, "is below 0");
        return WalkNext::Continue;
    });
    if (LevelFloor* floor = loader.levelFloor) {
        // The floor bounds the field the snake wraps around and the items are placed on.
        if (floor->Width <= 0)
            fix.setInt("LevelFloor", "Width", floor->Width, 20, "is not above 0");
        if (floor->Heigth <= 0)
            fix.setInt("LevelFloor", "Heigth", floor->Heigth, 16, "is not above 0");
    }
}
