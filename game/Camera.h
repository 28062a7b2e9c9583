#pragma once

// The game's one viewpoint: above the floor's far side, looking down at its
// centre at 45 degrees, turned by the player's two angles.
struct CameraEye {
    float x, y, z;
};

// The player's tilt (degrees about X) adds to the view's 45 degrees of
// elevation: it is kept between a view just above the floor and one straight down.
inline constexpr float minCameraTilt = -40.0f;
inline constexpr float maxCameraTilt = 45.0f;
// One press of W (up) or S (down), in degrees.
inline constexpr float cameraStep = 2.5f;

// The tilt after adding delta, held within minCameraTilt..maxCameraTilt.
float tiltedBy(float angleX, float delta);

// The eye for a floor of the given size: (0, M, M) with M the larger side.
CameraEye cameraEye(int floorWidth, int floorHeigth);
// Loads the modelview matrix: look-at from the eye, then the tilt about X by
// angleX and the turn about Y by angleY (degrees). Needs the GL context.
void setUpCamera(int floorWidth, int floorHeigth, float angleX, float angleY);
