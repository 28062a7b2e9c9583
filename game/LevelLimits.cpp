#include "LevelLimits.h"

#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelLoader.h"
#include "SceneWalk.h"
#include "Snake.h"
#include "Wall.h"

#include <cmath>
#include <numbers>

namespace {

const char* const matrixNames[16] = {"a00", "a01", "a02", "a03", "a10", "a11", "a12", "a13",
                                     "a20", "a21", "a22", "a23", "a30", "a31", "a32", "a33"};

void visitQuad(const LevelLimits::NumberVisitor& visit, const char* const names[4], float values[4])
{
    for (int i = 0; i < 4; ++i)
        visit("CSGLight", names[i], values[i]);
}

void visitSurface(const LevelLimits::NumberVisitor& visit, const char* element, TexturedSurface& s)
{
    visit(element, "TexTX", s.TexTX);
    visit(element, "TexTY", s.TexTY);
    visit(element, "TexScaleX", s.TexScaleX);
    visit(element, "TexScaleY", s.TexScaleY);
    visit(element, "TexRotationAngleDeg", s.TexRotationAngleDeg);
}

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
    const char* e = "GameSettingsNode";
    const float r = Snake::tubeRadius;
    const float headAndTail = 4 * r + 3 * r;
    // The end of a turn divides by the speed; a step at more than the speed items
    // ever give would jump through walls.
    if (!(s.SnakeInitialVelocity > 0))
        fix.set(e, "SnakeInitialVelocity", s.SnakeInitialVelocity, 1, "is not above 0");
    else if (s.SnakeInitialVelocity > LevelLimits::maxVelocity)
        fix.set(e, "SnakeInitialVelocity", s.SnakeInitialVelocity, LevelLimits::maxVelocity, "is above 7");
    // A turn of 0 never starts and one past half a circle turns back into the body.
    if (!(s.SnakeTurningAngle > 0))
        fix.set(e, "SnakeTurningAngle", s.SnakeTurningAngle, 90, "is not above 0");
    else if (s.SnakeTurningAngle > LevelLimits::maxTurningAngle)
        fix.set(e, "SnakeTurningAngle", s.SnakeTurningAngle, LevelLimits::maxTurningAngle, "is above 180");
    if (!(s.SnakeInitialLength > headAndTail))
        fix.set(e, "SnakeInitialLength", s.SnakeInitialLength, headAndTail + 2 * std::numbers::pi_v<float> * r,
                "leaves no room for the body");
    else if (s.SnakeInitialLength > LevelLimits::maxLength)
        fix.set(e, "SnakeInitialLength", s.SnakeInitialLength, LevelLimits::maxLength, "is above 1000");
    if (s.NormalItemsNumber > LevelLimits::maxNormalItems)
        fix.setInt(e, "NormalItemsNumber", s.NormalItemsNumber, LevelLimits::maxNormalItems, "is too large");
}

} // namespace

void LevelLimits::forEachNumber(CSGNode& node, const NumberVisitor& visit)
{
    if (auto* s = dynamic_cast<GameSettingsNode*>(&node)) {
        const char* e = "GameSettingsNode";
        visit(e, "SnakeInitialPosX", s->SnakeInitialPosX);
        visit(e, "SnakeInitialPosY", s->SnakeInitialPosY);
        visit(e, "SnakeInitialPosZ", s->SnakeInitialPosZ);
        visit(e, "SnakeInitialOrientationAngle", s->SnakeInitialOrientationAngle);
        visit(e, "SnakeTurningAngle", s->SnakeTurningAngle);
        visit(e, "SnakeInitialLength", s->SnakeInitialLength);
        visit(e, "SnakeInitialVelocity", s->SnakeInitialVelocity);
    } else if (auto* floor = dynamic_cast<LevelFloor*>(&node)) {
        visitSurface(visit, "LevelFloor", *floor);
    } else if (auto* wall = dynamic_cast<Wall*>(&node)) {
        visit("Wall", "CenterX", wall->x);
        visit("Wall", "CenterZ", wall->z);
        visit("Wall", "Width", wall->Width);
        visit("Wall", "Depth", wall->Depth);
        visit("Wall", "OrientationAngle", wall->OrientationAngle);
        visitSurface(visit, "Wall", *wall);
    } else if (auto* item = dynamic_cast<Item*>(&node)) {
        visit("Item", "PosX", item->x);
        visit("Item", "PosY", item->y);
        visit("Item", "PosZ", item->z);
        visit("Item", "RespawnTime", item->RespawnTime);
        visit("Item", "TTLBeforePicked", item->TTLBeforePicked);
        visit("Item", "Amount", item->Amount);
    } else if (auto* t = dynamic_cast<CSGTranslation*>(&node)) {
        visit("CSGTranslation", "VX", t->VX);
        visit("CSGTranslation", "VY", t->VY);
        visit("CSGTranslation", "VZ", t->VZ);
    } else if (auto* rot = dynamic_cast<CSGRotation*>(&node)) {
        visit("CSGRotation", "AxisX", rot->AxisX);
        visit("CSGRotation", "AxisY", rot->AxisY);
        visit("CSGRotation", "AxisZ", rot->AxisZ);
        visit("CSGRotation", "AngleDeg", rot->AngleDeg);
    } else if (auto* m = dynamic_cast<CSGTransformation*>(&node)) {
        for (int i = 0; i < 16; ++i)
            visit("Matrix", matrixNames[i], m->matrix[i]);
    } else if (auto* anim = dynamic_cast<CSGAnimRotation*>(&node)) {
        visit("CSGAnimRotation", "AxisX", anim->AxisX);
        visit("CSGAnimRotation", "AxisY", anim->AxisY);
        visit("CSGAnimRotation", "AxisZ", anim->AxisZ);
        visit("CSGAnimRotation", "AngularSpeedDPS", anim->AngularSpeedDPS);
        visit("CSGAnimRotation", "StartAngleDeg", anim->StartAngleDeg);
    } else if (auto* p = dynamic_cast<CSGAnimZPrecession*>(&node)) {
        visit("CSGAnimZPrecession", "DeclinationDeg", p->DeclinationDeg);
        visit("CSGAnimZPrecession", "AngularSpeedDPS", p->AngularSpeedDPS);
        visit("CSGAnimZPrecession", "StartAngleDeg", p->StartAngleDeg);
    } else if (auto* light = dynamic_cast<CSGLight*>(&node)) {
        static const char* const dc[4] = {"DC0", "DC1", "DC2", "DC3"};
        static const char* const ac[4] = {"AC0", "AC1", "AC2", "AC3"};
        static const char* const sc[4] = {"SC0", "SC1", "SC2", "SC3"};
        static const char* const pt[4] = {"PT0", "PT1", "PT2", "PT3"};
        visitQuad(visit, dc, light->diffuse);
        visitQuad(visit, ac, light->ambient);
        visitQuad(visit, sc, light->specular);
        visitQuad(visit, pt, light->position);
    }
}

void LevelLimits::apply(LevelLoader& loader, std::FILE* warnings)
{
    Fixer fix(warnings);
    // First, so that an infinite speed is taken as the fastest rather than as 0.
    if (loader.gameSettings)
        limitSettings(*loader.gameSettings, fix);
    walkScene(loader.root, [&fix](CSGNode& node) {
        forEachNumber(node, [&fix](const char* element, const char* attribute, float& value) {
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
