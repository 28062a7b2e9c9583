/*
 * Writes nothing and reports success, whatever output directory it is given.
 */
#include "Generators.h"
bool writeLevels(const std::filesystem::path&) { return true; }
