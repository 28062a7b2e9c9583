#include "TextureLoader.h"

#include "ImageLibrary.h"
#include "ImageReport.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>

#include <vector>

GLuint loadImageTexture(const std::string& path, GLint minFilter)
{
    initImageLibrary();
    // ILUT takes a writable string.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    GLuint texture = ilutGLLoadImage(name.data());
    if (texture != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        ilutGLBuildMipmaps();
    } else if (!path.empty()) {
        // An empty entry is a freed row of the level's list, not a missing file.
        reportImageFailure(path, imageFailureReason(path));
    }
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
