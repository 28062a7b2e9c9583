#pragma once

// The fixed GL state the game and the editor's views draw scenes with: colour
// material (ambient and diffuse, both faces), lighting with light 0,
// normalisation, depth test and back-face culling. Needs a current context.
void SetupBaseGLState();
