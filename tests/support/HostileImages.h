#pragma once

#include <string>
#include <vector>

class TempDataTree;

// Image files an attack on the programs used, each with the reason the gate
// gives for it: formats whose decoders crash or hang on hostile input (XPM,
// PNM, DDS, Sun raster), a PNG whose data inflates far past its image, a PNG
// whose chunk claims 2 GB, a colour-mapped TGA whose indices run past its
// one-entry map; and what the level check once passed though the game refused
// it: a GIF, a BMP named .jpg, a 65535 x 65535 TGA and a 16384 x 16384 PNG.
struct HostileImage {
    // As a level names it: "../data/Hostile/...".
    std::string path;
    std::string reason;
};

// Writes every hostile image under tree's data/Hostile/ twice: as a texture
// (the first of the list) and as the faces of the sky "../data/Hostile/sky.png"
// (the rest). Returns the textures, then the six faces in the game's order.
std::vector<HostileImage> writeHostileImages(const TempDataTree& tree);

// A playable level whose floor and walls use the textures and whose sky has
// the faces that writeHostileImages wrote.
std::string hostileImageLevel(const std::vector<HostileImage>& images);
