#pragma once

#include "LevelObject.h"

#include <GL/gl.h>

#include <array>
#include <optional>
#include <vector>

// A pick-up on the floor: a spinning plus or minus sign inside a translucent,
// sphere-mapped sphere. Its type code is ItemTypeID, one of ItemKinds or a code no kind has.
class Item : public LevelObject {
public:
    int ItemTypeID = ITEM_NORMAL;
    // How long a taken or expired item stays away, seconds.
    float RespawnTime = 0;
    // How long the item stays when nobody takes it, seconds.
    float TTLBeforePicked = 1;
    // The size of the effect; its meaning depends on the type.
    float Amount = 0.2f;
    // Sphere radius and sign size; not part of the file.
    float size = 0.5f;
    bool visible = true;
    float shownAt = 0;
    float hiddenAt = 0;
    // Display lists, usually shared by all items and handed over by the owner.
    GLuint sphereList = 0;
    GLuint cubeList = 0;
    // The environment image on the sphere, set by the owner before the first render.
    GLuint sphereMapTexture = 0;
    bool listsPending = true;

    Item() = default;
    // Position, type and visibility; RespawnTime is 0 for normal items and 20 for the others.
    Item(float x, float y, float z, int type, bool visible);

    void Show(float time);
    void Hide(float time);

    int GetNodeType() const override { return ItemTypeID; }
    // A special item's name (ItemKinds); "UNKNOWN" for a normal or hand-made type.
    const char* TypeName() const override;
    const char* KindName() const override { return "Item"; }
    bool IsCopyable() const override { return true; }
    // Compiles this item's own sphere and cube lists (see CompileLists).
    void Prepare() override;
    // Draws nothing when hidden; in plan view a unit cube, else the sign and the sphere.
    void Render(float time) override;
    // The cube or the sphere about the item's centre.
    std::optional<Box> Bounds(float time) const override;
    // The top of the cube; nothing while hidden.
    std::optional<PlanOutline> PlanView() const override;
    void Write(std::FILE* file) override;
    // Reads the seven file attributes (absent: 0); run-time fields are untouched.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("Item", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 7> Fields();

    // Gives the item the sphere and cube lists that all items share, compiling
    // them from this item into sharedSphereList and sharedCubeList first when
    // those name no display lists yet; clears listsPending. Needs the GL context.
    void TakeSharedLists(GLuint& sharedSphereList, GLuint& sharedCubeList);

    // Reserves two consecutive display lists and compiles a sphere of the given
    // radius (15 slices, 8 stacks) into the first and the unit cube into the
    // second; returns the first name (0 when GL could not reserve them).
    static GLuint CompileLists(float radius);
    // Draws a sphere of the given radius about the z axis as GLU's default
    // quadric tessellates it (outward normals), in one batch of triangles.
    static void DrawSphere(float radius, int slices, int stacks);
    // Draws the unit cube centred on the origin, outward normals, counter-clockwise faces.
    static void DrawUnitCube();

    // The shared sphere's tessellation.
    static constexpr int sphereSlices = 15;
    static constexpr int sphereStacks = 8;
    // How fast the sign turns about the vertical axis.
    static constexpr float spinDegreesPerSecond = 90;
    // A corner of the unit cube with the outward normal of its face.
    struct CubeCorner {
        std::array<float, 3> normal, position;
    };
    // The unit cube's faces as DrawUnitCube sends them, four corners each.
    static const std::array<CubeCorner, 24>& UnitCube();
    // The unit normals of a sphere's triangles, three per triangle, in the
    // order DrawSphere sends them (each times the radius is the vertex).
    static std::vector<std::array<float, 3>> SphereNormals(int slices, int stacks);
    // The colour Render draws the item in at time (the sign, and the sphere
    // under its image); nothing for a type it does not know, which keeps the
    // current colour.
    std::optional<std::array<float, 4>> Colour(float time) const;
    // The colour the game gives the item's type, whatever the selection;
    // nothing for a type it does not know.
    std::optional<std::array<float, 4>> GameColour() const;
    // One bar of the sign: the unit cube scaled by scale, turned by
    // angleDegrees about the sign's normal (z) and moved to centre in the
    // sign's plane, before the sign turns and is centred on the sphere's centre.
    struct SignBar {
        std::array<float, 3> scale;
        std::array<float, 2> centre;
        float angleDegrees;
    };
    // The bars of the kind's glyph (ItemKind::glyph) at the item's size; the
    // plus of old for a type of no known kind.
    std::vector<SignBar> SignBars() const;
};
