/*
 * Turns a surface's texture placement into an OpenGL texture matrix and sets up and restores the
 * state for drawing with it. BeginSurface and EndSurface form a pair: the bool returned by the
 * first must reach the second, or the texture matrix stack loses its balance.
 */
#include "TexturedSurface.h"

#include "LevelObject.h"
#include "XmlElement.h"

#include <cmath>
#include <numbers>

void TexturedSurface::SetTexRotationAngleDeg(float degrees)
{
    // Whole turns as (int)a / 360, computed in double so that huge angles cannot overflow.
    double turns = std::trunc(std::trunc(double(degrees)) / 360.0);
    // 725.5 loses two turns and becomes 5.5; -725.5 becomes -5.5. Only the turn count is
    // truncated, so the fraction survives.
    TexRotationAngleDeg = static_cast<float>(double(degrees) - 360.0 * turns);
}

std::array<float, 16> TexturedSurface::TextureMatrix() const
{
    const double turn = double(TexRotationAngleDeg) * std::numbers::pi / 180.0;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    // The move of the pivot to the origin is folded into the shift, and the 0.5 in the last column
    // moves it back before scaling. Unrotated, with TexTX 0.25 and TexScaleX 2, coordinate 0
    // becomes 2 * (0.25 - 0.5 + 0.5) = 0.5.
    const float u = TexTX - 0.5f, v = TexTY - 0.5f;
    return {TexScaleX * c, TexScaleY * s, 0, 0,
            -TexScaleX * s, TexScaleY * c, 0, 0,
            0, 0, 1, 0,
            TexScaleX * (c * u - s * v + 0.5f), TexScaleY * (s * u + c * v + 0.5f), 0, 1};
}

bool TexturedSurface::BeginSurface(float time, bool selected, const float planColour[3]) const
{
    bool textured = false;
    if (time != PLAN_VIEW_TIME) {
        glColor3f(1, 1, 1);
        if (textureName != 0) {
            textured = true;
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textureName);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            glLoadMatrixf(TextureMatrix().data());
            // Wall::Render pushes the modelview matrix next, so that mode must be current again.
            glMatrixMode(GL_MODELVIEW);
        }
    } else {
        glColor3fv(planColour);
    }
    // Comes last to replace white or the plan colour; GL_MODULATE then tints a texture red.
    if (selected)
        glColor4fv(LevelObject::selectedColour.data());
    return textured;
}

void TexturedSurface::EndSurface(bool textured) const
{
    if (textured) {
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
}
