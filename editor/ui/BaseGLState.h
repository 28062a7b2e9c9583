#pragma once

// The fixed GL state both GL views draw with: colour material (ambient and
// diffuse, both faces), lighting with light 0, normalisation, depth test and
// back-face culling. Needs a current context.
void SetupBaseGLState();
