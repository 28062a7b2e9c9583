#include "LevelNumbers.h"

#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "Wall.h"

namespace {

const char* const matrixNames[16] = {"a00", "a01", "a02", "a03", "a10", "a11", "a12", "a13",
                                     "a20", "a21", "a22", "a23", "a30", "a31", "a32", "a33"};

void visitQuad(const LevelNumberVisitor& visit, const char* const names[4], float values[4])
{
    for (int i = 0; i < 4; ++i)
        visit("CSGLight", names[i], values[i]);
}

void visitSurface(const LevelNumberVisitor& visit, const char* element, TexturedSurface& s)
{
    visit(element, "TexTX", s.TexTX);
    visit(element, "TexTY", s.TexTY);
    visit(element, "TexScaleX", s.TexScaleX);
    visit(element, "TexScaleY", s.TexScaleY);
    visit(element, "TexRotationAngleDeg", s.TexRotationAngleDeg);
}

} // namespace

void ForEachLevelNumber(CSGNode& node, const LevelNumberVisitor& visit)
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
