#pragma once

#include "CSGGroup.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Small constructors for the nodes a level is made of, so that a level reads
// as a list of its parts. Every function returns a new node in the state its
// arguments describe; the caller hands it to a group.

using NodePtr = std::unique_ptr<CSGNode>;

// Placement of a texture on a floor or wall (the file's Tex* attributes).
struct TexturePlacement {
    int id = 0;
    float scaleX = 1, scaleY = 1;
    float rotationDeg = 0;
    float shiftX = 0, shiftY = 0;
};

// A group holding the nodes in order; lightState is its SaveLightState flag.
std::unique_ptr<CSGGroup> group(std::vector<NodePtr> children, bool lightState = true);
// The level's group (LevelGroupNode) holding the nodes in order.
std::unique_ptr<CSGGroup> levelGroup(std::vector<NodePtr> children);

NodePtr cubeMap(const std::string& baseName);
// goalItems and goalScore: the level's goal in a campaign (0: none).
NodePtr settings(int normalItems, float startX, float startZ, float heading, float turningAngle, float length,
                 float velocity, int goalItems = 0, int goalScore = 0);
NodePtr textureList(std::initializer_list<const char*> paths);
NodePtr floorPlate(int width, int depth, const TexturePlacement& texture);
NodePtr wall(float centerX, float centerZ, float width, float depth, float angle, const TexturePlacement& texture);
NodePtr item(int type, float x, float z, float respawnTime, float ttl, float amount);

NodePtr translation(float x, float y, float z);
NodePtr rotation(float axisX, float axisY, float axisZ, float angle);
NodePtr animRotation(float axisX, float axisY, float axisZ, float degreesPerSecond, float startAngle = 0);
NodePtr precession(float declination, float degreesPerSecond, float startAngle = 0);
// A general transformation: scale by (sx, sy, sz), turn by angle about Y, then move by (x, y, z).
NodePtr transformation(float sx, float sy, float sz, float angle, float x, float y, float z);
// A light with diffuse and ambient colour; position w = 0 is a direction, w = 1 a point.
NodePtr light(float r, float g, float b, float ambient, float x, float y, float z, float w);

// Builds a vector of nodes from its arguments (initializer lists cannot hold move-only values).
template <typename... Nodes>
std::vector<NodePtr> nodes(Nodes&&... parts)
{
    std::vector<NodePtr> out;
    out.reserve(sizeof...(parts));
    (out.push_back(std::forward<Nodes>(parts)), ...);
    return out;
}
