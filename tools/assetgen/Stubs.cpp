#include "Generators.h"
bool writeSurfaceTextures(const std::filesystem::path&) { return true; }
bool writeSkyBoxes(const std::filesystem::path&) { return true; }
bool writeLevels(const std::filesystem::path&) { return true; }
