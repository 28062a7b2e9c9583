#include "SnakeStartMarker.h"

#include "ColourAttribScope.h"

#include <GL/glu.h>

SnakeStartMarker::~SnakeStartMarker()
{
    if (disk_)
        gluDeleteQuadric(disk_);
    if (cone_)
        gluDeleteQuadric(cone_);
}

void SnakeStartMarker::Render(float)
{
    // Not a plain push of the current colour: with colour tracking on, the
    // marker's colour would stay the lighting material of the floor and the
    // walls drawn after it.
    ColourAttribScope saved;
    glPushMatrix();
    if (selected)
        glColor4fv(selectedColour.data());
    else
        glColor3f(1, 0.5f, 0.5f);
    glTranslatef(0, 0.8f, 0);
    glTranslatef(x, y, z);
    glRotatef(angle, 0, 1, 0);
    if (!disk_)
        disk_ = gluNewQuadric();
    if (disk_)
        gluDisk(disk_, 0, 0.8, 12, 1);
    glRotatef(180, 0, 1, 0);
    if (!cone_)
        cone_ = gluNewQuadric();
    if (cone_)
        gluCylinder(cone_, 0.8, 0, 2, 12, 1);
    glPopMatrix();
}
