#pragma once

#include <GL/gl.h>

// glPushAttrib of the given groups and the current colour for the life of the
// scope, with glPopAttrib at its end. Before the pop it sets the saved colour
// again: with colour tracking on, every glColor also becomes the lighting
// material, and Mesa's pop brings back the current colour but not the
// material, so a later glColor of that same colour is no change and the next
// object would be lit in this scope's colour. Needs a current GL context.
class ColourAttribScope {
public:
    explicit ColourAttribScope(GLbitfield groups = 0)
    {
        glGetFloatv(GL_CURRENT_COLOR, saved_);
        glPushAttrib(groups | GL_CURRENT_BIT);
    }
    ~ColourAttribScope()
    {
        glColor4fv(saved_);
        glPopAttrib();
    }
    ColourAttribScope(const ColourAttribScope&) = delete;
    ColourAttribScope& operator=(const ColourAttribScope&) = delete;

private:
    GLfloat saved_[4];
};
