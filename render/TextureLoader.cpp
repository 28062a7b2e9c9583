/*
 * Turns image files into mipmapped GL textures, substitutes a shared one on failure and releases
 * them by slot.
 */
#include "TextureLoader.h"

#include "DataPaths.h"
#include "ImageLibrary.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>

#include <vector>

GLuint loadImageTexture(const std::string& path, GLint minFilter)
{
    initImageLibrary();
    // ILUT takes a writable string.
    const std::string file = resolveDataPath(path);
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    GLuint texture = ilutGLLoadImage(name.data());
    if (texture != 0) {
        // These calls act on the texture the load has just left bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        ilutGLBuildMipmaps();
    }
    return texture;
}

void loadTexture(GLuint& slot, const std::string& path, GLuint& fallbackSlot, GLint minFilter)
{
    slot = loadImageTexture(path, minFilter);
    if (slot != 0)
        return;
    // Testing the name with GL also reloads a fallback that was deleted meanwhile. The first
    // caller to need it decides its minification filter.
    if (!glIsTexture(fallbackSlot))
        fallbackSlot = loadImageTexture(kFallbackTexturePath, minFilter);
    slot = fallbackSlot;
}

void releaseTextures(GLuint* slots, int count)
{
    for (int i = 0; i < count; ++i) {
        // Slots may share the fallback name; once it is deleted, GL no longer reports it for the
        // second slot.
        if (glIsTexture(slots[i]))
            glDeleteTextures(1, &slots[i]);
        slots[i] = 0;
    }
}
