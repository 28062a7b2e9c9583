/*
 * Draws one quad in immediate mode and reads pixels back, which shows that the context offers the
 * fixed pipeline, has at least 24 depth bits and returns the colours it was given.
 */
#include "GlContext.h"

#include <GL/gl.h>

TEST_F(GlTest, ContextIsCompatibilityAndReadsBackWhatItDraws)
{
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    // Immediate mode and the fixed pipeline are what the whole project draws with.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);

    ortho(0, 1, 0, 1);
    glColor3f(0.2f, 0.4f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0.5f, 0);
    glVertex2f(0.5f, 1);
    glVertex2f(0, 1);
    glEnd();
    // The quad fills the left half of the window, so column 10 takes its colour and column 50
    // keeps the black background.
    EXPECT_TRUE(colourNear(pixel(10, 32), 0.2f, 0.4f, 0.6f));
    EXPECT_TRUE(colourNear(pixel(50, 32), 0, 0, 0));
}
