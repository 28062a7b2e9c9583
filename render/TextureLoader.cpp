#include "TextureLoader.h"

#include "ImageFile.h"
#include "ImageLibrary.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>


GLuint loadImageTexture(const std::string& path, GLint minFilter)
{
    // An empty entry is a freed row of the level's list, not a missing file.
    if (path.empty())
        return 0;
    initImageLibrary();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    GLuint texture = 0;
    if (loadImageFile(path)) {
        texture = ilutGLBindTexImage();
        if (texture != 0) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            ilutGLBuildMipmaps();
        }
    }
    ilDeleteImages(1, &image);
    return texture;
}

void loadTexture(GLuint& slot, const std::string& path, GLuint& fallbackSlot, GLint minFilter)
{
    slot = loadImageTexture(path, minFilter);
    if (slot != 0)
        return;
    if (!glIsTexture(fallbackSlot))
        fallbackSlot = loadImageTexture(kFallbackTexturePath, minFilter);
    slot = fallbackSlot;
}

void releaseTextures(GLuint* slots, int count)
{
    for (int i = 0; i < count; ++i) {
        if (glIsTexture(slots[i]))
            glDeleteTextures(1, &slots[i]);
        slots[i] = 0;
    }
}
