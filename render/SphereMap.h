#pragma once

#include <GL/gl.h>

// The environment image that makes items look shiny.
inline constexpr const char* kSphereMapPath = "../data/Spheremaps/envmapblue.jpg";

// Loads kSphereMapPath into texture unless texture already names one, so the
// image stays loaded across levels; a failed load gives the fallback texture
// (see loadTexture).
void loadSphereMap(GLuint& texture, GLuint& fallbackSlot, GLint minFilter);

// Binds texture for sphere-mapped drawing: 2D texturing on, environment
// GL_MODULATE, clamped S and T, S and T generated in GL_SPHERE_MAP mode, alpha
// blending on.
void beginSphereMap(GLuint texture);
// Turns blending, 2D texturing and the S and T generation off again.
void endSphereMap();
