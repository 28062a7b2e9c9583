/*
 * Sets the view on the floor: the eye's distance grows with the floor's larger side, and the
 * player's angles then turn the level about its centre, first about Y, then about X.
 */
#include "Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>

CameraEye cameraEye(int floorWidth, int floorHeigth)
{
    float m = float(std::max(floorWidth, floorHeigth));
    return {0, m, m};
}

float tiltedBy(float angleX, float delta)
{
    return std::clamp(angleX + delta, minCameraTilt, maxCameraTilt);
}

void setUpCamera(int floorWidth, int floorHeigth, float angleX, float angleY)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CameraEye eye = cameraEye(floorWidth, floorHeigth);
    gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, 0, 1, 0);
    glRotatef(angleX, 1, 0, 0);
    glRotatef(angleY, 0, 1, 0);
}
