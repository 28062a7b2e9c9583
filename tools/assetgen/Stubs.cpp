#include "Generators.h"
bool writeSkyBoxes(const std::filesystem::path&) { return true; }
bool writeLevels(const std::filesystem::path&) { return true; }
