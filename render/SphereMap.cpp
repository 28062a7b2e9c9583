/*
 * Loads a reflection texture on demand and brackets the drawing that uses it with GL state
 * changes.
 */
#include "SphereMap.h"

#include "TextureLoader.h"

void loadSphereMap(GLuint& texture, GLuint& fallbackSlot, GLint minFilter)
{
    // A fallback stored by an earlier failure also counts as a texture, so the image is not tried
    // again while that one exists.
    if (!glIsTexture(texture))
        loadTexture(texture, kSphereMapPath, fallbackSlot, minFilter);
}

void beginSphereMap(GLuint texture)
{
    glEnable(GL_TEXTURE_2D);
    // The wrap modes below belong to the bound texture, so binding must come first.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void endSphereMap()
{
    // The binding, environment mode and blend function stay as beginSphereMap set them.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Left on, generation would overwrite the texture coordinates of the next
    // textured surface drawn.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}
