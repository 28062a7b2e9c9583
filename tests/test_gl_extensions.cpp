// The GL version and extension flags: the rules that read the strings, and
// what a real Mesa context reports.
#include "GLExtensions.h"
#include "GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The flags add up with the version: "1.3.1" sets v12 and v13 but leaves v14 at 0. The major
// number counts before the minor one, so "2.0.1" sets all three although its minor number is 0.
// Text after the number is ignored, and a string without a number, or a null pointer, gives three
// zeros.
TEST(GLVersion, FlagsFollowTheVersionNumber)
{
    struct Case {
        const char* version;
        int v12, v13, v14;
    } cases[] = {
        {"1.1.0", 0, 0, 0},
        {"1.2", 1, 0, 0},
        {"1.3.1", 1, 1, 0},
        {"1.4 Mesa", 1, 1, 1},
        {"1.5.2", 1, 1, 1},
        {"2.0.1", 1, 1, 1},
        {"2.1.2", 1, 1, 1},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 1, 1, 1},
        {"", 0, 0, 0},
        {"OpenGL", 0, 0, 0},
        {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // 7 is neither of the expected values, so an output that the parser leaves unwritten fails
        // even in the rows that expect 0.
        int v12 = 7, v13 = 7, v14 = 7;
        parseGLVersion(c.version, v12, v13, v14);
        EXPECT_EQ(v12, c.v12) << (c.version ? c.version : "(null)");
        EXPECT_EQ(v13, c.v13) << (c.version ? c.version : "(null)");
        EXPECT_EQ(v14, c.v14) << (c.version ? c.version : "(null)");
    }
}

// A plain substring search would fail here. In "GL_NV_texture_shader2 GL_NV_texture_shader" the
// first hit is only the start of a longer name, so the search has to go on to the second. An empty
// name, a space and a name with a space inside all occur in the list as text, yet none is one
// whole word of it.
TEST(GLExtensionNames, ListedOnlyAsWholeWords)
{
    struct Case {
        const char* list;
        const char* name;
        bool listed;
    } cases[] = {
        {"GL_ARB_texture_cube_map", "GL_ARB_texture_cube_map", true},
        {"GL_A GL_ARB_texture_cube_map GL_B", "GL_ARB_texture_cube_map", true},
        {"GL_A GL_ARB_texture_cube_map ", "GL_ARB_texture_cube_map", true},
        {"GL_EXT_texture_cube_map", "GL_ARB_texture_cube_map", false},
        {"GL_NV_texture_shader2", "GL_NV_texture_shader", false},
        {"GL_NV_texture_shader2 GL_NV_texture_shader", "GL_NV_texture_shader", true},
        {"XGL_NV_fence GL_NV_fence", "GL_NV_fence", true},
        {"XGL_NV_fence", "GL_NV_fence", false},
        {"gl_nv_fence", "GL_NV_fence", false},
        {"GL_A GL_B", "", false},
        {"GL_A GL_B", "GL_A GL_B", false},
        {"GL_A GL_B", " ", false},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.list, c.name), c.listed)
            << "'" << c.name << "' in '" << (c.list ? c.list : "(null)") << "'";
}

TEST(GLExtensionNames, RecordCoversTheFixedLists)
{
    // Indexes run from 0 to the count minus 1, and the count itself gives null.
    EXPECT_STREQ(glExtensionName(0), "GL_ARB_depth_texture");
    EXPECT_STREQ(glExtensionName(kGLExtensionCount - 1), "GL_SGIX_shadow");
    EXPECT_EQ(glExtensionName(kGLExtensionCount), nullptr);
    EXPECT_STREQ(wglExtensionName(kWGLExtensionCount - 1), "WGL_EXT_extensions_string");

    GLExtensionRecord record;
    EXPECT_FALSE(record.has("GL_ARB_texture_cube_map"));
    // set() tells whether the name is in the fixed list. The EXT spelling is not, so nothing is
    // stored and has() stays false for it.
    EXPECT_TRUE(record.set("GL_ARB_texture_cube_map", 1));
    EXPECT_TRUE(record.has("GL_ARB_texture_cube_map"));
    EXPECT_FALSE(record.has("GL_EXT_texture_cube_map"));
    EXPECT_FALSE(record.set("GL_EXT_texture_cube_map", 1));
    EXPECT_FALSE(record.has("GL_EXT_texture_cube_map"));
}

TEST_F(GlTest, ContextIsCompatibilityAndReadsBackWhatItDraws)
{
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    // Immediate mode and the fixed pipeline are what the whole project draws with.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Only the core bit is tested, so a context that reports no profile bits at all passes too. In
    // a core profile the glBegin below would not exist.
    EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);

    // The quad covers x from 0 to 0.5 of a range from 0 to 1, so column 10 takes its colour and
    // column 50 stays black.
    ortho(0, 1, 0, 1);
    glColor3f(0.2f, 0.4f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0.5f, 0);
    glVertex2f(0.5f, 1);
    glVertex2f(0, 1);
    glEnd();
    EXPECT_TRUE(colourNear(pixel(10, 32), 0.2f, 0.4f, 0.6f));
    EXPECT_TRUE(colourNear(pixel(50, 32), 0, 0, 0));
}

TEST_F(GlTest, ExtensionsFromTheDriver)
{
    // Without this precondition a failure of has() below could be the driver's doing and not that
    // of initGLExtensions().
    ASSERT_TRUE(extensionListed(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                "GL_ARB_texture_cube_map"));
    initGLExtensions();
    EXPECT_TRUE(glExtensions.has("GL_ARB_texture_cube_map"));
    EXPECT_TRUE(glExtensions.has("GL_ARB_multitexture"));
    EXPECT_EQ(glExtensions.version14, 1);
    EXPECT_NE(glExtensionEntryPoint("glActiveTextureARB"), nullptr);
    EXPECT_NE(glExtensionEntryPoint("glWindowPos3sv"), nullptr);
    // There is no WGL here.
    for (int i = 0; i < kWGLExtensionCount; ++i)
        EXPECT_EQ(glExtensions.wgl[i], 0) << wglExtensionName(i);
    // Groups the driver does not list are not resolved.
    if (!glExtensions.has("GL_NV_fence")) {
        EXPECT_EQ(glExtensionEntryPoint("glGenFencesNV"), nullptr);
    }
    EXPECT_EQ(glExtensionEntryPoint("glNoSuchFunction"), nullptr);

    // glExtensions is shared state, so a second call without a current context must clear what the
    // first one recorded: flags, version numbers and entry points. The context comes back before
    // the checks, which read only the record.
    gl.doneCurrent();
    initGLExtensions();
    ASSERT_TRUE(gl.makeCurrent());
    EXPECT_FALSE(glExtensions.has("GL_ARB_texture_cube_map"));
    EXPECT_EQ(glExtensions.version12, 0);
    EXPECT_EQ(glExtensionEntryPoint("glActiveTextureARB"), nullptr);
    for (int i = 0; i < kGLExtensionCount; ++i)
        EXPECT_EQ(glExtensions.gl[i], 0) << glExtensionName(i);
}
