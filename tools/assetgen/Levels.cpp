#include "Generators.h"
#include "LevelKit.h"

#include <cmath>
#include <cstdio>

// The shipped levels, from the welcoming meadow to the volcano. Each keeps a
// straight, free run ahead of the snake's start (the floor wraps, so the run
// continues across the edge). Walls that collide stand directly in the level
// group or in plain groups inside it, since the game tests walls where their
// own fields put them; whatever is moved by a transformation is decoration and
// stands outside the level group, off the floor or high above it.

namespace {

const char* const grassTexture = "../data/Textures/Ground/grass.jpg";
const char* const sandTexture = "../data/Textures/Ground/sand.jpg";
const char* const cobbleTexture = "../data/Textures/Stone/cobblestone.jpg";
const char* const marbleTexture = "../data/Textures/Stone/marble.jpg";
const char* const lavaTexture = "../data/Textures/Stone/lava.jpg";
const char* const metalTexture = "../data/Textures/Metal/plate.jpg";
const char* const brickTexture = "../data/Textures/Brick/brick.jpg";
const char* const woodTexture = "../data/Textures/Wood/planks.jpg";

const char* const daySky = "../data/CubeMaps/Special/default.png";
const char* const sunsetSky = "../data/CubeMaps/Sunset/sunset.jpg";
const char* const nightSky = "../data/CubeMaps/Night/night.jpg";

constexpr float degrees = 3.14159265f / 180.0f;

// A wall block centred on the origin, one unit high from y = -0.5 to 0.5, for
// decorations that turn about their middle.
std::unique_ptr<CSGGroup> centredBlock(float width, float depth, const TexturePlacement& texture,
                                       std::vector<NodePtr> before = {})
{
    before.push_back(translation(0, -0.5f, 0));
    before.push_back(wall(0, 0, width, depth, 0, texture));
    return group(std::move(before));
}

// A ring of wall segments on a regular octagon of the given apothem around
// (cx, cz); sides whose direction (multiples of 45 degrees, 0 along +X, 90
// along +Z) is in gaps are left open.
std::unique_ptr<CSGGroup> octagonRing(float cx, float cz, float apothem, float thickness,
                                      std::initializer_list<int> gaps, const TexturePlacement& texture)
{
    std::vector<NodePtr> sides;
    float side = 2 * apothem * std::tan(22.5f * degrees);
    for (int k = 0; k < 8; ++k) {
        int direction = k * 45;
        bool open = false;
        for (int gap : gaps)
            open = open || gap == direction;
        if (open)
            continue;
        float a = direction * degrees;
        // A turn by -(direction + 90) about Y lays the wall's own X axis along the side.
        float orientation = -static_cast<float>(direction + 90);
        sides.push_back(wall(cx + apothem * std::cos(a), cz + apothem * std::sin(a), side + thickness * 0.4f,
                             thickness, orientation, texture));
    }
    return group(std::move(sides));
}

// Level 1: an open meadow with a few fences and a windmill beyond the far edge.
std::unique_ptr<CSGGroup> meadow()
{
    const TexturePlacement grass{1}, wood{2}, brick{3, 1, 2};
    const TexturePlacement fence{2, 1, 1, 90};
    auto windmill = group(nodes(
        // The tower: a one-unit block stretched to a five-unit tower by a matrix.
        group(nodes(transformation(1.6f, 5, 1.6f, 0, -8, 0, -13), wall(0, 0, 1, 1, 0, brick))),
        // Sails turning about the hub in front of the tower.
        group(nodes(translation(-8, 4.4f, -12.05f), animRotation(0, 0, 1, 40),
                    centredBlock(7, 0.12f, wood),
                    centredBlock(7, 0.12f, wood, nodes(rotation(0, 0, 1, 90)))))));
    return group(nodes(
        cubeMap(daySky),
        settings(3, 0, 5, 0, 90, 8, 2),
        textureList({grassTexture, woodTexture, brickTexture}),
        light(1.0f, 0.97f, 0.9f, 0.3f, 0.35f, 1.0f, 0.55f, 0),
        std::move(windmill),
        levelGroup(nodes(
            floorPlate(24, 18, grass),
            // Four corner fences.
            group(nodes(wall(-8, -5.5f, 5, 0.5f, 0, fence), wall(-10.25f, -3.5f, 0.5f, 4.5f, 0, fence))),
            group(nodes(wall(8, -5.5f, 5, 0.5f, 0, fence), wall(10.25f, -3.5f, 0.5f, 4.5f, 0, fence))),
            group(nodes(wall(-8, 5.5f, 5, 0.5f, 0, fence), wall(-10.25f, 3.5f, 0.5f, 4.5f, 0, fence))),
            group(nodes(wall(8, 5.5f, 5, 0.5f, 0, fence), wall(10.25f, 3.5f, 0.5f, 4.5f, 0, fence))),
            // Two angled hedges of brick beside the middle.
            wall(-6, 0, 3, 0.6f, 45, brick),
            wall(6, 0, 3, 0.6f, -45, brick),
            item(17, 9.5f, 0, 60, 8, 0),
            item(18, -9.5f, 0, 30, 10, 8)))));
}

// Level 2: brick ruins in the desert at sunset, with obelisks and a turning
// ziggurat beyond the far edge.
std::unique_ptr<CSGGroup> desert()
{
    const TexturePlacement sand{1, 1, 1, 30}, brick{2, 1, 2}, brickTurned{2, 1, 2, 90};
    auto obelisk = [&](float x) {
        return group(nodes(transformation(1.2f, 6, 1.2f, 45, x, 0, -12.5f), wall(0, 0, 1, 1, 0, brick)));
    };
    auto ziggurat = group(nodes(
        translation(0, 0, -14), animRotation(0, 1, 0, 15),
        wall(0, 0, 4, 4, 0, brick),
        translation(0, 1, 0), wall(0, 0, 2.8f, 2.8f, 0, brickTurned),
        translation(0, 1, 0), wall(0, 0, 1.6f, 1.6f, 0, brick)));
    return group(nodes(
        cubeMap(sunsetSky),
        settings(4, 0, 6, 0, 90, 9, 2.5f),
        textureList({sandTexture, brickTexture}),
        light(1.0f, 0.82f, 0.62f, 0.32f, -0.8f, 0.6f, 0.3f, 0),
        obelisk(-7), obelisk(7), std::move(ziggurat),
        levelGroup(nodes(
            floorPlate(26, 20, sand),
            group(nodes(wall(-7, -5, 5, 0.8f, 0, brick), wall(-9.1f, -3, 0.8f, 3.2f, 0, brickTurned))),
            wall(7, -4, 6, 0.8f, 30, brick),
            wall(8, 3.5f, 4, 0.8f, -60, brick),
            wall(-7, 4, 5, 0.8f, 45, brick),
            wall(-4.5f, -1, 1, 1, 0, brick),
            wall(4.5f, -0.5f, 1, 1, 45, brick),
            wall(-4.5f, 7, 1, 1, 0, brick),
            item(18, -10, 7.5f, 40, 10, 10),
            item(19, 10, -7, 45, 10, 1.5f),
            item(17, -11, -1, 90, 6, 0)))));
}

// Level 3: a marble courtyard with a colonnade and a fountain, above which a
// block spins and wobbles, lit by a blue light circling it.
std::unique_ptr<CSGGroup> courtyard()
{
    // Shifted by half a repeat so that the pillars, on even coordinates, stand in the middle of their tiles.
    const TexturePlacement marble{1, 0.25f, 0.25f, 0, 0.5f, 0.5f}, cobble{2, 1, 2}, brick{3, 1, 2};
    std::vector<NodePtr> pillars;
    for (float x : {-10.0f, -6.0f, -2.0f, 2.0f, 6.0f, 10.0f})
        pillars.push_back(wall(x, -8, 1, 1, 0, cobble));
    for (float x : {-10.0f, -6.0f, 6.0f, 10.0f})
        pillars.push_back(wall(x, 4, 1, 1, 0, cobble));
    auto fountainLight = group(nodes(translation(0, 3, -2), animRotation(0, 1, 0, 60), translation(4, 0, 0),
                                     light(0.35f, 0.5f, 0.9f, 0, 0, 0, 0, 1)),
                               false);
    auto crystal = group(nodes(translation(0, 3.5f, -2), precession(25, 70), animRotation(0, 1, 0, 90),
                               centredBlock(1.8f, 1.8f, brick)));
    return group(nodes(
        cubeMap(daySky),
        settings(5, 0, 8, 90, 90, 10, 3),
        textureList({marbleTexture, cobbleTexture, brickTexture}),
        light(0.85f, 0.85f, 0.8f, 0.3f, 0.4f, 1.0f, 0.3f, 0),
        std::move(fountainLight), std::move(crystal),
        levelGroup(nodes(
            floorPlate(28, 22, marble),
            // The fountain: a brick rim around a raised bed that leaves no room
            // inside for an item the snake could never reach.
            group(nodes(wall(0, -4.5f, 5, 0.6f, 0, brick), wall(0, 0.5f, 5, 0.6f, 0, brick),
                        wall(-2.2f, -2, 0.6f, 4.4f, 0, brick), wall(2.2f, -2, 0.6f, 4.4f, 0, brick),
                        wall(0, -2, 3.8f, 4.4f, 0, cobble))),
            group(std::move(pillars)),
            wall(-12, -2, 0.8f, 8, 0, cobble),
            wall(12, -2, 0.8f, 8, 0, cobble),
            item(20, -8, -4, 30, 8, 0.5f),
            item(21, 8, -4, 30, 8, 0.5f),
            item(17, 0, -10, 80, 6, 0)))));
}

// Level 4: a foundry at night: slanted metal walls, crates, gears turning
// beyond the far edge, a chimney and the orange glow of a furnace circling.
std::unique_ptr<CSGGroup> foundry()
{
    const TexturePlacement metal{1, 0.5f, 0.5f}, wallMetal{1, 1, 2}, crate{2, 1, 1, 90}, brick{3, 1, 2};
    auto gear = [&](float x, float speed) {
        std::vector<NodePtr> parts = nodes(translation(x, 3.5f, -14.5f), animRotation(0, 0, 1, speed));
        for (float a : {0.0f, 60.0f, 120.0f})
            parts.push_back(centredBlock(6, 0.4f, wallMetal, nodes(rotation(0, 0, 1, a))));
        parts.push_back(centredBlock(2.5f, 0.6f, wallMetal, nodes(rotation(1, 0, 0, 90))));
        return group(std::move(parts));
    };
    auto chimney = group(nodes(transformation(2.5f, 9, 2.5f, 20, 0, 0, -17), wall(0, 0, 1, 1, 0, brick)));
    auto furnace = group(nodes(animRotation(0, 1, 0, 45), translation(9, 2.5f, 0),
                               light(1.0f, 0.55f, 0.2f, 0, 0, 0, 0, 1)),
                         false);
    return group(nodes(
        cubeMap(nightSky),
        settings(6, 0, 8, 90, 60, 12, 3.5f),
        textureList({metalTexture, woodTexture, brickTexture}),
        light(0.45f, 0.5f, 0.7f, 0.25f, -0.3f, 1.0f, 0.4f, 0),
        std::move(furnace), gear(-9, 30), gear(9, -30), std::move(chimney),
        levelGroup(nodes(
            floorPlate(30, 24, metal),
            wall(-8, -6, 10, 0.8f, 45, wallMetal),
            wall(8, -6, 10, 0.8f, -45, wallMetal),
            wall(-8, 3, 8, 0.8f, -45, wallMetal),
            wall(8, 3, 8, 0.8f, 45, wallMetal),
            wall(0, -1, 4, 1, 0, wallMetal),
            group(nodes(wall(0, -9, 2, 2, 0, crate), wall(-13, 0, 2, 2, 15, crate), wall(13, 0, 2, 2, -15, crate))),
            item(17, -13, -10, 90, 6, 0),
            item(18, 13, -10, 40, 10, 12),
            item(19, 0, -5, 45, 8, 2),
            item(20, -5, 10.8f, 35, 8, 0.6f),
            item(21, 5, -10.5f, 35, 8, 0.4f)))));
}

// Level 5: a temple of two broken octagonal rings at sunset, with a crystal
// wobbling high above the sanctum. Turns are 45 degrees.
std::unique_ptr<CSGGroup> temple()
{
    const TexturePlacement cobble{1, 0.5f, 0.5f}, marble{2, 0.5f, 1, 0, 0.25f, 0.1f}, brick{3, 1, 2};
    auto crystal = group(nodes(translation(0, 4.5f, 0), precession(20, 45), animRotation(0, 1, 0, 120),
                               centredBlock(1.4f, 1.4f, marble)));
    return group(nodes(
        cubeMap(sunsetSky),
        settings(6, 0, 0, 0, 45, 12, 4),
        textureList({cobbleTexture, marbleTexture, brickTexture}),
        light(1.0f, 0.85f, 0.7f, 0.3f, 0.7f, 0.7f, -0.2f, 0),
        std::move(crystal),
        levelGroup(nodes(
            floorPlate(26, 26, cobble),
            octagonRing(0, 0, 4, 0.6f, {90, 270}, marble),
            octagonRing(0, 0, 9.5f, 0.6f, {90, 270}, marble),
            group(nodes(wall(-11, -11, 1.5f, 1.5f, 0, brick), wall(11, -11, 1.5f, 1.5f, 0, brick),
                        wall(-11, 11, 1.5f, 1.5f, 0, brick), wall(11, 11, 1.5f, 1.5f, 0, brick))),
            item(17, 4.77f, 4.77f, 100, 6, 0),
            item(19, -4.77f, 4.77f, 40, 8, 2),
            item(20, 4.77f, -4.77f, 30, 8, 0.8f),
            item(21, -4.77f, -4.77f, 30, 8, 0.6f),
            item(18, 11, 0, 45, 8, 15)))));
}

// Level 6: a field of rocks on cracked lava at night, meteors wheeling overhead
// and a stepped volcano glowing beyond the far edge. The fastest level.
std::unique_ptr<CSGGroup> volcano()
{
    const TexturePlacement lava{1, 0.5f, 0.5f}, rock{2, 1, 2}, hot{1, 1, 1};
    auto meteor = [&](float radius, float speed, float start, float size) {
        return group(nodes(translation(0, 7, 0), animRotation(0, 1, 0, speed, start), translation(radius, 0, 0),
                           precession(35, 90), animRotation(1, 0, 0, 200), centredBlock(size, size, rock)));
    };
    std::vector<NodePtr> cone;
    float y = 0;
    for (float size : {11.0f, 8.5f, 6.0f, 3.5f}) {
        cone.push_back(group(nodes(transformation(size, 1.4f, size * 0.7f, size * 7, 0, y, -19),
                                   wall(0, 0, 1, 1, 0, size < 4 ? hot : rock))));
        y += 1.4f;
    }
    cone.push_back(group(nodes(translation(0, y + 1.5f, -19), light(1.0f, 0.35f, 0.1f, 0, 0, 0, 0, 1)), false));
    return group(nodes(
        cubeMap(nightSky),
        settings(8, -12, 0, 270, 90, 14, 4.5f),
        textureList({lavaTexture, cobbleTexture}),
        light(0.55f, 0.4f, 0.4f, 0.3f, 0.2f, 1.0f, 0.5f, 0),
        group(std::move(cone), false),
        meteor(11, 25, 0, 1.2f), meteor(13, -18, 120, 0.9f), meteor(9, 32, 240, 1.5f),
        levelGroup(nodes(
            floorPlate(30, 24, lava),
            wall(-8, -6, 3, 2, 20, rock),
            wall(-3, -8, 2, 4, -15, rock),
            wall(3, -5, 4, 1, 60, rock),
            wall(9, -8, 3, 3, 45, rock),
            wall(12, -4.5f, 1.5f, 4, 10, rock),
            wall(-12, -8, 2, 2, 30, rock),
            wall(-12, 6, 3, 1.5f, -30, rock),
            wall(-6, 5, 1, 5, 20, rock),
            wall(0, 7, 5, 1, -10, rock),
            wall(6, 4, 2, 2, 45, rock),
            wall(11, 7, 4, 1, 80, rock),
            wall(-2, 3.5f, 1.5f, 1.5f, 0, rock),
            wall(2, -2.8f, 1, 1, 0, rock),
            item(17, 0, -10.5f, 120, 5, 0),
            item(18, -13, 10, 50, 8, 20),
            item(19, 13, 10.5f, 40, 6, 2.5f),
            item(20, -3, -4.5f, 30, 6, 1),
            item(21, 5, 9, 30, 6, 1)))));
}

// The campaign's own levels, with their goals in their files. Each keeps the
// column of its start free along the whole floor, so that the first run is safe.

// Level 7: an orchard of hedges on grass, gentle and slow.
std::unique_ptr<CSGGroup> orchard()
{
    const TexturePlacement grass{1}, hedge{2, 1, 1, 90};
    std::vector<NodePtr> rows;
    for (float z : {-6.0f, 0.0f, 6.0f})
        for (float x : {-8.0f, 8.0f})
            rows.push_back(wall(x, z, 4, 0.6f, 0, hedge));
    return group(nodes(
        cubeMap(daySky),
        settings(3, 0, 8, 0, 90, 8, 2, 8),
        textureList({grassTexture, woodTexture}),
        light(1.0f, 0.97f, 0.9f, 0.3f, 0.35f, 1.0f, 0.55f, 0),
        levelGroup(nodes(
            floorPlate(24, 20, grass),
            group(std::move(rows)),
            item(17, 10, -8, 60, 10, 0),
            item(18, -10, 8, 30, 10, 6)))));
}

// Level 8: a sandstone canyon of long walls that leave lanes between them.
std::unique_ptr<CSGGroup> canyon()
{
    const TexturePlacement sand{1, 1, 1, 30}, brick{2, 1, 2}, brickTurned{2, 1, 2, 90};
    return group(nodes(
        cubeMap(sunsetSky),
        settings(4, 0, 6, 0, 90, 9, 2.5f, 10),
        textureList({sandTexture, brickTexture}),
        light(1.0f, 0.82f, 0.62f, 0.32f, -0.8f, 0.6f, 0.3f, 0),
        levelGroup(nodes(
            floorPlate(28, 22, sand),
            wall(-6, -4, 0.8f, 9, 0, brickTurned),
            wall(6, 4, 0.8f, 9, 0, brickTurned),
            wall(-10, 6, 5, 0.8f, 0, brick),
            wall(10, -6, 5, 0.8f, 0, brick),
            wall(-11, -8, 2, 2, 45, brick),
            wall(11, 8, 2, 2, 45, brick),
            item(19, -12, 0, 45, 10, 1),
            item(18, 12, 0, 40, 10, 10)))));
}

// Level 9: a cloister of marble pillars in rows, the snake a little faster.
std::unique_ptr<CSGGroup> cloister()
{
    const TexturePlacement cobble{1, 0.5f, 0.5f}, marble{2, 0.5f, 1, 0, 0.25f, 0.1f};
    std::vector<NodePtr> pillars;
    for (float x : {-9.0f, -5.0f, 5.0f, 9.0f})
        for (float z : {-8.0f, -3.0f, 2.0f, 7.0f})
            pillars.push_back(wall(x, z, 1.2f, 1.2f, 0, marble));
    return group(nodes(
        cubeMap(daySky),
        settings(5, 0, 0, 0, 90, 10, 3, 0, 120),
        textureList({cobbleTexture, marbleTexture}),
        light(1.0f, 0.95f, 0.9f, 0.3f, 0.5f, 1.0f, 0.4f, 0),
        levelGroup(nodes(
            floorPlate(24, 22, cobble),
            group(std::move(pillars)),
            item(20, -7, 0, 35, 8, 0.6f),
            item(21, 7, 0, 35, 8, 0.5f),
            item(17, -11, 10, 90, 6, 0)))));
}

// Level 10: docks at night, planks between stacks of metal crates.
std::unique_ptr<CSGGroup> docks()
{
    const TexturePlacement planks{1, 1, 1, 90}, metal{2, 1, 1};
    return group(nodes(
        cubeMap(nightSky),
        settings(5, 0, 8, 0, 90, 11, 3.5f, 14),
        textureList({woodTexture, metalTexture}),
        light(0.7f, 0.75f, 0.9f, 0.3f, 0.3f, 1.0f, 0.6f, 0),
        levelGroup(nodes(
            floorPlate(26, 24, planks),
            group(nodes(wall(-5, -7, 3, 3, 0, metal), wall(-8, -7, 2, 2, 20, metal))),
            group(nodes(wall(5, -2, 3, 3, 0, metal), wall(8.5f, -2, 2, 4, 0, metal))),
            group(nodes(wall(-6, 3, 4, 2, -15, metal), wall(-10, 7, 2, 2, 0, metal))),
            wall(6, 7, 3, 2, 30, metal),
            wall(11, -9, 2, 2, 45, metal),
            item(20, -11, -2, 30, 8, 0.8f),
            item(19, 11, 3, 40, 8, 1.5f),
            item(18, -3, -11, 45, 8, 12)))));
}

// Level 11: a brick maze on cobbles, turns of 45 degrees.
std::unique_ptr<CSGGroup> maze()
{
    const TexturePlacement cobble{1, 0.5f, 0.5f}, brick{2, 1, 2}, brickTurned{2, 1, 2, 90};
    return group(nodes(
        cubeMap(sunsetSky),
        settings(6, 0, 9, 0, 45, 12, 3.5f, 15),
        textureList({cobbleTexture, brickTexture}),
        light(1.0f, 0.85f, 0.7f, 0.3f, 0.7f, 0.7f, -0.2f, 0),
        levelGroup(nodes(
            floorPlate(26, 26, cobble),
            group(nodes(wall(-4, -6, 4, 0.6f, 0, brick), wall(-6, -3.5f, 0.6f, 5, 0, brickTurned))),
            group(nodes(wall(4, -6, 4, 0.6f, 0, brick), wall(6, -3.5f, 0.6f, 5, 0, brickTurned))),
            group(nodes(wall(-4, 5, 4, 0.6f, 0, brick), wall(-6, 2.5f, 0.6f, 5, 0, brickTurned))),
            group(nodes(wall(4, 5, 4, 0.6f, 0, brick), wall(6, 2.5f, 0.6f, 5, 0, brickTurned))),
            wall(-10, 0, 0.6f, 8, 0, brickTurned),
            wall(10, 0, 0.6f, 8, 0, brickTurned),
            wall(-10, -11, 4, 0.6f, 0, brick),
            wall(10, 11, 4, 0.6f, 0, brick),
            item(21, -8, 10, 30, 8, 0.6f),
            item(20, 8, -10, 30, 8, 0.8f),
            item(17, -12, -12, 100, 6, 0)))));
}

// Level 12: an inferno of rocks on lava, the fastest snake and the longest.
std::unique_ptr<CSGGroup> inferno()
{
    const TexturePlacement lava{1, 0.5f, 0.5f}, rock{2, 1, 2};
    return group(nodes(
        cubeMap(nightSky),
        settings(8, 0, 0, 0, 90, 14, 5, 0, 200),
        textureList({lavaTexture, cobbleTexture}),
        light(0.6f, 0.4f, 0.35f, 0.3f, 0.2f, 1.0f, 0.5f, 0),
        levelGroup(nodes(
            floorPlate(30, 26, lava),
            wall(-5, -8, 3, 2, 20, rock),
            wall(-8, -2, 2, 3, -15, rock),
            wall(-4, 4, 2.5f, 2, 60, rock),
            wall(-9, 9, 3, 1.5f, 10, rock),
            wall(5, -9, 2, 2, 45, rock),
            wall(9, -3, 3, 2, -30, rock),
            wall(4.5f, 3, 1.5f, 3, 15, rock),
            wall(10, 8, 3, 2, 70, rock),
            wall(-13, -10, 2, 2, 0, rock),
            wall(13, 11, 2, 2, 0, rock),
            item(20, -12, 3, 30, 6, 1),
            item(21, 12, -6, 30, 6, 1),
            item(19, 7, 11, 40, 6, 2.5f),
            item(18, -7, -12, 50, 8, 20)))));
}

struct LevelFile {
    const char* name;
    std::unique_ptr<CSGGroup> (*build)();
};

const LevelFile levels[] = {
    {"ground.xml", meadow},
    {"level2_desert.xml", desert},
    {"level3_courtyard.xml", courtyard},
    {"level4_foundry.xml", foundry},
    {"level5_temple.xml", temple},
    {"level6_volcano.xml", volcano},
    {"level7_orchard.xml", orchard},
    {"level8_canyon.xml", canyon},
    {"level9_cloister.xml", cloister},
    {"level10_docks.xml", docks},
    {"level11_maze.xml", maze},
    {"level12_inferno.xml", inferno},
};

// The shipped campaign, gentle to hard. The first six levels keep the bytes
// they were published with (their best runs and recorded games still play), so
// their goals are the campaign's; the later ones carry theirs in their files.
const char* const campaignText = "# The shipped campaign, from the gentle meadow to the inferno. A level whose\n"
                                 "# file carries no goal gets the one written after it here.\n"
                                 "title Coilrun Trail\n"
                                 "../../Levels/ground.xml items=6\n"
                                 "../../Levels/level7_orchard.xml\n"
                                 "../../Levels/level2_desert.xml items=8\n"
                                 "../../Levels/level8_canyon.xml\n"
                                 "../../Levels/level3_courtyard.xml score=100\n"
                                 "../../Levels/level9_cloister.xml\n"
                                 "../../Levels/level4_foundry.xml items=12\n"
                                 "../../Levels/level10_docks.xml\n"
                                 "../../Levels/level11_maze.xml\n"
                                 "../../Levels/level5_temple.xml score=150\n"
                                 "../../Levels/level6_volcano.xml items=15\n"
                                 "../../Levels/level12_inferno.xml\n";

} // namespace

bool writeLevels(const std::filesystem::path& root)
{
    const std::filesystem::path campaign = root / "data" / "Campaigns" / "main.campaign";
    if (!makeParent(campaign))
        return false;
    std::FILE* out = std::fopen(campaign.c_str(), "w");
    if (!out)
        return false;
    const bool written = std::fputs(campaignText, out) >= 0;
    if (std::fclose(out) != 0 || !written)
        return false;
    for (const LevelFile& level : levels) {
        std::filesystem::path path = root / "Levels" / level.name;
        if (!makeParent(path))
            return false;
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file)
            return false;
        level.build()->Write(file);
        if (std::fclose(file) != 0)
            return false;
    }
    return true;
}
