#pragma once

#include "LevelObject.h"
#include "TexturedSurface.h"

// An upright box standing on the floor: a Width by Depth footprint centred on
// (x, z) = (CenterX, CenterZ), turned by OrientationAngle degrees about the
// vertical axis, rising to height. The snake dies on it.
class Wall : public LevelObject, public TexturedSurface {
public:
    float Width = 1;
    float Depth = 1;
    // Not part of the file.
    float height = 1;
    float OrientationAngle = 0;

    Wall() = default;
    Wall(float centerX, float centerZ, float width, float depth);
    // Sets the footprint's centre and size (and y to 0); keeps the angle.
    void SetGeometry(float centerX, float centerZ, float width, float depth);

    int GetNodeType() const override { return WALL; }
    const char* TypeName() const override { return "WALL"; }
    const char* KindName() const override { return "Wall"; }
    bool IsCopyable() const override { return true; }
    void Prepare() override { texturePending = false; }
    // Textured and white, or flat (0.5, 0.4, 0.2) in plan view; red when selected.
    void Render(float time) override;
    // The top and the four sides, four corners each, around the wall's own
    // origin, as Render sends them (before Placement).
    std::array<SurfaceCorner, 20> Faces() const;
    // The matrix (column by column) that moves the faces to their place in
    // the group: the turn, then the move to the centre.
    std::array<float, 16> Placement() const;
    // The footprint and height.
    std::optional<Box> Bounds(float time) const override;
    // The top face's outline (or the footprint, for a height below 0).
    std::optional<PlanOutline> PlanView() const override;
    void Write(std::FILE* file) override;
    // Reads the eleven attributes (absent: 0); y and height are not in the file.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("Wall", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 11> Fields();
};
