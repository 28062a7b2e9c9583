#pragma once

#include <string>

// The cube map base name for a face image the user chose. The shared cube-map
// loader finds the six faces by inserting "_negx" ... "_posz" before the base
// name's extension (CubeMap::faceFileName), so the chosen file's name must end
// in one of those suffixes before its extension, and the base name is the name
// without it: ".../lake_negy.jpg" gives ".../lake.jpg". Relative paths are
// taken from the working directory, as the loader takes them.
//
// Returns true with base set when the name has a face suffix that the loader
// maps back to this very file and all six faces exist as files; otherwise
// false with error holding the message to show, and base untouched.
bool CubeMapBaseFromFace(const std::string& facePath, std::string& base, std::string& error);
