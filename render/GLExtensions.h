#pragma once

// Which OpenGL versions and extensions the driver offers, found once after a
// context is made current. Only the flag of GL_ARB_texture_cube_map is read by
// the programs (it picks the way the sky is drawn).

inline constexpr int kGLExtensionCount = 84;
inline constexpr int kWGLExtensionCount = 11;

// Presence flags: 1 present, 0 absent. All 0 until initGLExtensions has run.
struct GLExtensionRecord {
    int version12 = 0;
    int version13 = 0;
    int version14 = 0;
    // In the order of glExtensionName(0 .. kGLExtensionCount - 1).
    int gl[kGLExtensionCount] = {};
    // In the order of wglExtensionName(). There is no WGL on Linux: these stay 0.
    int wgl[kWGLExtensionCount] = {};

    // The flag of a covered GL or WGL extension name; false for any other name.
    bool has(const char* name) const;
    // Sets the flag of a covered name and returns true; false, changing nothing,
    // for any other name.
    bool set(const char* name, int present);
};

// The program-wide record, filled by initGLExtensions.
extern GLExtensionRecord glExtensions;

using GLExtensionProc = void (*)();

// Fills glExtensions from the current context (with none current, every flag
// stays 0) and resolves the entry points of each present extension group and
// of each supported version 1.2 to 1.4. Returns 1 when every such entry point
// resolved, 0 when one did not (its group stays marked present).
int initGLExtensions();

// The entry point resolved for the registry name by the last initGLExtensions;
// null when its group was not loaded, the driver did not resolve it, or the
// name is not covered.
GLExtensionProc glExtensionEntryPoint(const char* name);

// Whether name is one of the space-separated words of extensions, byte for byte:
// "GL_NV_texture_shader" is not listed by "GL_NV_texture_shader2". An empty
// name, a name with a space, or a null list is never listed.
bool extensionListed(const char* extensions, const char* name);

// Sets the three version flags from a GL_VERSION string ("major.minor..."):
// 1.2 for versions from 1.2 on, 1.3 from 1.3 on, 1.4 from 1.4 on. A null or
// unparsable string sets none.
void parseGLVersion(const char* version, int& version12, int& version13, int& version14);

// The covered names in query order; null outside 0 .. count - 1.
const char* glExtensionName(int index);
const char* wglExtensionName(int index);
