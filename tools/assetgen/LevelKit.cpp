/*
 * Turns plain numbers and names into scene nodes, so that level code can nest calls instead of
 * setting fields one by one. A leaf function makes one node, copies its arguments into the node's
 * fields and returns sole ownership; the two group functions then take those nodes over and keep
 * their order. Nothing is shared between calls, and no argument is checked here, so a wrong value
 * goes straight into the node.
 */
#include "LevelKit.h"

#include "CICubeMapNode.h"
#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "TexturesNode.h"
#include "Wall.h"

#include <cmath>

namespace {

// Works on the common base, so floors and walls get their texture fields the same way.
void place(TexturedSurface& surface, const TexturePlacement& texture)
{
    surface.TextureID = texture.id;
    surface.TexScaleX = texture.scaleX;
    surface.TexScaleY = texture.scaleY;
    surface.TexRotationAngleDeg = texture.rotationDeg;
    surface.TexTX = texture.shiftX;
    surface.TexTY = texture.shiftY;
}

} // namespace

// The vector comes by value and its pointers are moved out, so the group becomes the sole owner of
// the children. Order matters: level code puts a translation or rotation before the nodes it is to
// move.
std::unique_ptr<CSGGroup> group(std::vector<NodePtr> children, bool lightState)
{
    auto g = std::make_unique<CSGGroup>();
    g->saveLightState = lightState;
    for (NodePtr& child : children)
        g->AddChild(std::move(child));
    return g;
}

// Has no light state parameter, so that flag stays as the node's constructor leaves it.
std::unique_ptr<CSGGroup> levelGroup(std::vector<NodePtr> children)
{
    auto g = std::make_unique<LevelGroupNode>();
    for (NodePtr& child : children)
        g->AddChild(std::move(child));
    return g;
}

NodePtr cubeMap(const std::string& baseName)
{
    auto node = std::make_unique<CICubeMapNode>();
    node->TextureBaseName = baseName;
    return node;
}

// Most parameters are neighbouring floats, so swapped arguments still compile. The start height is
// not a parameter and is fixed at 0.
NodePtr settings(int normalItems, float startX, float startZ, float heading, float turningAngle, float length,
                 float velocity, int goalItems, int goalScore)
{
    auto node = std::make_unique<GameSettingsNode>();
    node->NormalItemsNumber = normalItems;
    node->SnakeInitialPosX = startX;
    node->SnakeInitialPosY = 0;
    node->SnakeInitialPosZ = startZ;
    node->SnakeInitialOrientationAngle = heading;
    node->SnakeTurningAngle = turningAngle;
    node->SnakeInitialLength = length;
    node->SnakeInitialVelocity = velocity;
    node->GoalItems = goalItems;
    node->GoalScore = goalScore;
    return node;
}

// Order is significant: the levels number their TexturePlacement ids from 1 in the order of this
// list, so inserting a path shifts the ids after it.
NodePtr textureList(std::initializer_list<const char*> paths)
{
    auto node = std::make_unique<TexturesNode>();
    for (const char* path : paths)
        node->textures.emplace_back(path);
    return node;
}

NodePtr floorPlate(int width, int depth, const TexturePlacement& texture)
{
    auto node = std::make_unique<LevelFloor>();
    node->Width = width;
    node->Heigth = depth;
    place(*node, texture);
    return node;
}

// The constructor takes only centre and size, so the angle is set afterwards.
NodePtr wall(float centerX, float centerZ, float width, float depth, float angle, const TexturePlacement& texture)
{
    auto node = std::make_unique<Wall>(centerX, centerZ, width, depth);
    node->OrientationAngle = angle;
    place(*node, texture);
    return node;
}

NodePtr item(int type, float x, float z, float respawnTime, float ttl, float amount)
{
    auto node = std::make_unique<Item>(x, 0.0f, z, type, true);
    node->RespawnTime = respawnTime;
    node->TTLBeforePicked = ttl;
    node->Amount = amount;
    return node;
}

NodePtr translation(float x, float y, float z)
{
    auto node = std::make_unique<CSGTranslation>();
    node->VX = x;
    node->VY = y;
    node->VZ = z;
    return node;
}

NodePtr rotation(float axisX, float axisY, float axisZ, float angle)
{
    auto node = std::make_unique<CSGRotation>();
    node->AxisX = axisX;
    node->AxisY = axisY;
    node->AxisZ = axisZ;
    node->AngleDeg = angle;
    return node;
}

// The sign of the speed picks the direction: the foundry's gears use 30 and -30 to turn opposite
// ways. Different start angles spread nodes around one circle, as with the meteors at 0, 120 and
// 240.
NodePtr animRotation(float axisX, float axisY, float axisZ, float degreesPerSecond, float startAngle)
{
    auto node = std::make_unique<CSGAnimRotation>();
    node->AxisX = axisX;
    node->AxisY = axisY;
    node->AxisZ = axisZ;
    node->AngularSpeedDPS = degreesPerSecond;
    node->StartAngleDeg = startAngle;
    return node;
}

NodePtr precession(float declination, float degreesPerSecond, float startAngle)
{
    auto node = std::make_unique<CSGAnimZPrecession>();
    node->DeclinationDeg = declination;
    node->AngularSpeedDPS = degreesPerSecond;
    node->StartAngleDeg = startAngle;
    return node;
}

NodePtr transformation(float sx, float sy, float sz, float angle, float x, float y, float z)
{
    auto node = std::make_unique<CSGTransformation>();
    // Row by row: translation in the last column, rotation about Y times scale in the upper left.
    float a = angle * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    // With scale 1.2, 6, 1.2 and angle 45, c and s are about 0.707, so the first row is 0.849, 0,
    // 0.849, x. The point (1, 0, 0) lands at (x + 0.849, y, z - 0.849): a positive angle turns +X
    // towards -Z.
    const float m[16] = {c * sx, 0, s * sz, x, 0, sy, 0, y, -s * sx, 0, c * sz, z, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        node->matrix[i] = m[i];
    return node;
}

NodePtr light(float r, float g, float b, float ambient, float x, float y, float z, float w)
{
    // The index is given by the loader when the file is read; it is not written.
    auto node = std::make_unique<CSGLight>(0);
    const float diffuse[4] = {r, g, b, 1};
    // One number gives a grey ambient; the circling lights pass 0 and so add only diffuse light.
    const float amb[4] = {ambient, ambient, ambient, 1};
    const float specular[4] = {0, 0, 0, 1};
    const float position[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i) {
        node->diffuse[i] = diffuse[i];
        node->ambient[i] = amb[i];
        node->specular[i] = specular[i];
        node->position[i] = position[i];
    }
    return node;
}
