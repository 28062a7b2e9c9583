#pragma once

#include "NodeFields.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

// The texture placement shared by floors and walls. A texture coordinate is
// shifted by (TexTX, TexTY), rotated about (0.5, 0.5), then scaled.
class TexturedSurface {
public:
    // Entry of the level's texture list (from 1); 0 is the texture owner's slot 0.
    int TextureID = 0;
    // The GL texture actually drawn, set by whoever owns the level's textures; 0 draws untextured.
    GLuint textureName = 0;
    float TexTX = 0, TexTY = 0;
    float TexScaleX = 1, TexScaleY = 1;
    float TexRotationAngleDeg = 0;
    // textureName still has to be resolved from TextureID.
    bool texturePending = true;

    // A corner of a face with its outward normal and texture coordinate.
    struct SurfaceCorner {
        std::array<float, 3> normal, position;
        std::array<float, 2> texCoord;
    };

    virtual ~TexturedSurface() = default;

    // The texture matrix of the placement (column by column): shift by
    // (TexTX, TexTY), turn about (0.5, 0.5), scale.
    std::array<float, 16> TextureMatrix() const;

    virtual GLuint GetTextureName() const { return textureName; }
    virtual void SetTextureName(GLuint name) { textureName = name; }
    virtual int GetTextureID() const { return TextureID; }
    virtual void SetTextureID(int id) { TextureID = id; }
    virtual float GetTexTX() const { return TexTX; }
    virtual void SetTexTX(float v) { TexTX = v; }
    virtual float GetTexTY() const { return TexTY; }
    virtual void SetTexTY(float v) { TexTY = v; }
    virtual float GetTexScaleX() const { return TexScaleX; }
    virtual void SetTexScaleX(float v) { TexScaleX = v; }
    virtual float GetTexScaleY() const { return TexScaleY; }
    virtual void SetTexScaleY(float v) { TexScaleY = v; }
    virtual float GetTexRotationAngleDeg() const { return TexRotationAngleDeg; }
    // Stores the angle less its whole turns, truncated toward zero: the result
    // lies strictly between -360 and 360 and keeps the sign of the argument.
    virtual void SetTexRotationAngleDeg(float degrees);
    virtual bool IsTexturePending() const { return texturePending; }
    virtual void SetTexturePending(bool pending) { texturePending = pending; }

protected:
    // The owner's own fields followed by TextureID and the five placement
    // attributes, as files list them.
    template <std::size_t N>
    std::array<NodeField, N + 6> WithPlacement(const std::array<NodeField, N>& own)
    {
        std::array<NodeField, N + 6> all;
        std::copy(own.begin(), own.end(), all.begin());
        const NodeField placement[] = {{{"TextureID", &TextureID}}, {{"TexTX", &TexTX}},
                                       {{"TexTY", &TexTY}},         {{"TexScaleX", &TexScaleX}},
                                       {{"TexScaleY", &TexScaleY}}, {{"TexRotationAngleDeg", &TexRotationAngleDeg}}};
        std::copy(std::begin(placement), std::end(placement), all.begin() + N);
        return all;
    }
    // Sets up colour and texture for drawing the surface at time; returns whether
    // it is textured. planColour is used in the plan view, red when selected.
    // The caller keeps a ColourAttribScope around both calls: the colour is
    // also the lit material, which a plain attribute pop leaves behind.
    bool BeginSurface(float time, bool selected, const float planColour[3]) const;
    // Undoes BeginSurface's texture state.
    void EndSurface(bool textured) const;
    // The texture coordinate, sent only when textured.
    static void TexCoord(bool textured, float s, float t)
    {
        if (textured)
            glTexCoord2f(s, t);
    }
};
