#pragma once

#include <GL/gl.h>

#include <string>

// The image shown in place of every image file that fails to load.
inline constexpr const char* kFallbackTexturePath = "../data/Textures/Special/notex.tga";

// Loads the image file at path into a new 2D texture (magnification GL_LINEAR,
// the given minification filter, mipmaps built) and returns its name, or 0 when
// the file cannot be loaded or is refused by ImageFile (with its warning on
// standard error; an empty path, a freed entry of a level's list, is no file
// and gets none). Starts the image library if needed; needs a current GL
// context. Leaves the texture bound.
GLuint loadImageTexture(const std::string& path, GLint minFilter);

// Loads the image file at path into a new 2D texture (magnification GL_LINEAR,
// the given minification filter, mipmaps built) and stores its name in slot.
// When the file cannot be loaded, slot gets the fallback texture instead:
// fallbackSlot is filled from kFallbackTexturePath the first time it is needed
// and shared afterwards; if the fallback fails too, slot gets 0. Starts the image
// library if needed; needs a current GL context. Leaves the texture bound.
void loadTexture(GLuint& slot, const std::string& path, GLuint& fallbackSlot, GLint minFilter);

// Deletes the texture named in each of the count slots where GL reports one,
// and sets every slot to 0 so that a stale name cannot later pass for a texture
// that GL has handed out again.
void releaseTextures(GLuint* slots, int count);
