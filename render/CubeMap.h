#pragma once

#include "KeptPicture.h"
#include "SteadyView.h"

#include <GL/gl.h>

#include <array>
#include <string>

// A sky box from six face images. Uses one cube-map texture where the driver
// offers GL_ARB_texture_cube_map, else six 2D textures. The cube-mapped sky
// is kept as a picture of the viewport and copied while the view stays: a
// software renderer samples a magnified cube map slowly, and the sky fills
// the screen.
class CubeMap {
public:
    // A face image's size in pixels; 0 x 0 for a face that did not load.
    struct FaceSize {
        int width = 0;
        int height = 0;
    };

    GLuint cubeTexture = 0;
    // Face textures in the order negx, posx, negy, posy, negz, posz.
    GLuint faceTextures[6] = {0, 0, 0, 0, 0, 0};

    CubeMap() = default;
    CubeMap(const CubeMap&) = delete;
    CubeMap& operator=(const CubeMap&) = delete;
    // Deletes each of its names that GL reports as a texture.
    ~CubeMap();
    // The same (and the sky's kept picture), with the context that made them
    // current, and forgets the names (a later load makes new ones).
    void release();

    // Loads the six faces named after baseName (faceFileName) as 8-bit RGB,
    // converting other layouts; reuses its texture names on a second load. Face
    // files pass ImageFile; one that cannot be loaded or is refused uploads
    // nothing (the face keeps its previous image, or none) and is named in a
    // warning on standard error. Faces that cannot make one cube-map texture
    // (faceSizeProblem) get one warning on standard error. Without
    // GL_ARB_texture_cube_map it writes the six-texture warning to standard
    // output. Always returns true.
    bool load(const std::string& baseName);
    // Draws the sky cube around the eye for the camera orientation (4x4, row by
    // row, translation and scale removed), with depth writes off during the draw
    // and on after it, and the texture environment left at GL_REPLACE. Without
    // GL_ARB_texture_cube_map it writes the warning at every call. With the
    // same orientation, projection, viewport and faces as the draw before,
    // filled polygons, all colours written, no blending, fog, scissor or
    // multisampling, and GL 3.0 or later, it copies the pixels that draw left
    // instead (the same picture).
    void draw(const float orientation[16]);

    // The file name of face (0..5): the face suffix ("_negx" ... "_posz")
    // inserted before the last "." of baseName, or appended when it has none.
    static std::string faceFileName(const std::string& baseName, int face);
    // Why faces of these sizes cannot make one cube-map texture, which needs six
    // squares of one size: "cube map faces are not squares of one size: " and
    // every loaded face's file name with its size. Empty when they fit; faces
    // that did not load (0 x 0) are left out, being reported on their own.
    static std::string faceSizeProblem(const std::string& baseName, const FaceSize sizes[6]);

private:
    // What decides the sky's pixels besides the faces.
    struct View {
        std::array<float, 16> orientation{};
        std::array<float, 16> projection{};
        std::array<GLint, 4> viewport{};
        bool operator==(const View&) const = default;
    };
    void drawCube(const float orientation[16]);
    void drawFaces(const float orientation[16]);
    void drawCopy();

    // The sky's last picture and the view it shows; none once the faces change.
    // A picture is kept only of a view that has stood still for a few frames.
    KeptPicture copy_;
    View copyView_;
    SteadyView<View> steady_;
};
