#pragma once

#include "LevelObject.h"
#include "TexturedSurface.h"

// The slab the snake moves on: Width along X by Heigth along Z, centred on the
// origin, top face at y = 0, one unit thick. Its size bounds the playing field.
class LevelFloor : public LevelObject, public TexturedSurface {
public:
    int Width = 20;
    // Extent along Z; the file attribute is spelled so.
    int Heigth = 16;

    int GetNodeType() const override { return LEVEL_FLOOR; }
    const char* TypeName() const override { return "LEVEL_FLOOR"; }
    // Clears texturePending; the texture name is set by the texture owner beforehand.
    void Prepare() override { texturePending = false; }
    // Textured and white, or flat (0.1, 0.8, 0.8) in plan view; red when selected.
    void Render(float time) override;
    std::optional<Box> Bounds(float time) const override;
    // The top face's outline.
    std::optional<PlanOutline> PlanView() const override;
    void Write(std::FILE* file) override;
    // Reads the eight attributes; absent ones give 0 (a scale of 0 included).
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("LevelFloor", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 8> Fields();
};
