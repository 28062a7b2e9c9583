#pragma once

#include "CSGNode.h"
#include "CubeMap.h"

#include <string>

// The level's sky box, drawn around the eye with the camera's rotation.
class CICubeMapNode : public CSGNode {
public:
    CubeMap cubeMap;
    // Image path into which the face suffixes are inserted before the extension.
    std::string TextureBaseName;
    // The images named by TextureBaseName are still to be loaded.
    bool loadPending = true;
    // The view rotation handed to the sky drawing (row by row), recomputed at every render.
    float orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Loads the images into cubeMap (needs the GL context) and clears loadPending.
    void Prepare() override;
    // Loads if pending, then draws the sky with the current modelview rotation,
    // scale divided out; leaves 2D texturing off.
    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Takes TextureBaseName when present and not empty; loading stays pending.
    void Read(const XmlElement& element, SceneLoader& loader) override;

    // The orientation for a modelview matrix given column by column as GL keeps
    // it: transposed to row order, translation removed, uniform scale divided out.
    static void ComputeOrientation(const float modelview[16], float orientation[16]);
};
