#pragma once

#include "CSGNode.h"

#include <string>
#include <vector>

// The level's texture image paths. In the file entry k (from 1) is attribute "k";
// a surface with TextureID k uses the texture made from entry k.
class TexturesNode : public CSGNode {
public:
    std::vector<std::string> textures;
    // The most entries a file can give.
    static constexpr int maxEntries = 65536;
    // The most the game loads: entries past it leave their surfaces untextured.
    static constexpr int maxLoaded = 999;

    void Render(float) override {}
    // Writes NumTextures and one numbered line per entry.
    void Write(std::FILE* file) override;
    // Replaces the list by attributes "1".."NumTextures" (absent ones: empty paths),
    // at most maxEntries and at most what the loader's texture-entry allowance has left.
    void Read(const XmlElement& element, SceneLoader& loader) override;
};
