#pragma once

#include <QImage>

#include <string>

// A picture of the image file at path (looked up as the game looks it up)
// fitting side x side, its proportions kept, decoded through the image gate
// alone. A null image, with reason set, when the gate refuses the file or it
// does not decode.
QImage ImageThumbnail(const std::string& path, int side, std::string& reason);
