/*
 * Picks the material that glColor drives before switching tracking on, so no other material
 * parameter is overwritten.
 */
#include "BaseGLState.h"

#include <GL/gl.h>

void SetupBaseGLState()
{
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}
