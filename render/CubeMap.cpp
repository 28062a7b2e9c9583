/*
 * Loads six images as a sky and draws them as a cube around the eye, through one cube-map texture
 * or six 2D ones. load and draw each ask for the extension, so both need the same context current
 * to take the same path. On the cube-map path, draw either renders the cube or copies back the
 * picture kept from an unchanged view. load drops that picture, since comparing views cannot show
 * that the faces have changed.
 */
#define GL_GLEXT_PROTOTYPES
#include "CubeMap.h"

#include "DataPaths.h"
#include "GLExtensions.h"
#include "ImageFile.h"
#include "ImageLibrary.h"
#include "ImageReport.h"
#include "Matrix4.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The index order is shared: entry k here, in kCubeTargets and in faceTextures means the same
// face, so a reordering has to touch all of them.
const char* const kFaceSuffixes[6] = {"_negx", "_posx", "_negy", "_posy", "_negz", "_posz"};

const GLenum kCubeTargets[6] = {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                                GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
                                GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_TEXTURE_CUBE_MAP_POSITIVE_Z};

const float kCorners[8][3] = {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},
                              {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1}};

// Indices into kCorners, wound counter-clockwise as seen from inside the cube, so back-face
// culling keeps the sides the eye looks at.
const int kFaces[6][4] = {{3, 2, 6, 7}, {4, 5, 1, 0}, {4, 0, 3, 7}, {1, 5, 6, 2}, {7, 6, 5, 4}, {0, 1, 2, 3}};

// One pair per corner, in the order of a kFaces row. t = 0 is the first row uploaded, the top of
// the image.
const float kFaceTexCoords[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

bool cubeMapSupported()
{
    if (glExtensions.has("GL_ARB_texture_cube_map"))
        return true;
    std::fputs("Warning: Your graphics hw does not support ARB_texture_cube_map\nUsing just six textures...", stderr);
    return false;
}

// Uploads the face image at level 0 of target as tightly packed RGB bytes, top
// row first whatever the file format keeps. A file that cannot be loaded
// uploads nothing (the target keeps what it had) and is reported. Returns the
// size uploaded.
CubeMap::FaceSize loadFace(GLenum target, const std::string& file)
{
    // Stays 0 x 0 unless the upload is reached, which faceSizeProblem reads as a face that did not
    // load.
    CubeMap::FaceSize size;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    if (!loadImageFile(file)) {
        // Already reported, with the reason the gate found.
    } else if (ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE)) {
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT)
            iluFlipImage();
        GLint alignment = 4;
        // Packed rows need alignment 1: a row of 5 RGB pixels is 15 bytes, but at alignment 4 GL
        // would step 16 and skew the image. The previous value is put back for other uploads.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(target, 0, 3, ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, ilGetData());
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        size = {ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT)};
    } else {
        reportImageFailure(file, imageFailureReason(file));
    }
    ilDeleteImages(1, &image);
    return size;
}

// The orientation as GL wants it (column order), optionally inverted first.
void glMatrixFrom(const float orientation[16], bool invert, float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = orientation[i];
    if (invert)
        invertMatrix4(out);
    // For a pure rotation the inverse is the transpose, so inverting and then transposing gives
    // back the same sixteen numbers, which GL then reads as the inverse.
    transposeMatrix4(out);
}

} // namespace

CubeMap::~CubeMap()
{
    release();
}

void CubeMap::release()
{
    for (GLuint* texture : {&cubeTexture, &faceTextures[0], &faceTextures[1], &faceTextures[2], &faceTextures[3],
                            &faceTextures[4], &faceTextures[5]}) {
        // False for name 0, so slots never loaded are passed over. Zeroing the names afterwards
        // lets the destructor follow an explicit release, and makes load generate new ones.
        if (glIsTexture(*texture))
            glDeleteTextures(1, texture);
        *texture = 0;
    }
    copy_.release();
}

std::string CubeMap::faceFileName(const std::string& baseName, int face)
{
    std::size_t dot = baseName.rfind('.');
    // A name without any full stop gets the suffix at its end.
    if (dot == std::string::npos)
        return baseName + kFaceSuffixes[face];
    // Only the last full stop counts: "sky.day.tga" with face 0 becomes "sky.day_negx.tga".
    return baseName.substr(0, dot) + kFaceSuffixes[face] + baseName.substr(dot);
}

std::string CubeMap::faceSizeProblem(const std::string& baseName, const FaceSize sizes[6])
{
    const FaceSize* first = nullptr;
    bool fit = true;
    for (int face = 0; face < 6; ++face) {
        const FaceSize& size = sizes[face];
        if (size.width == 0 && size.height == 0)
            continue;
        if (!first)
            first = &size;
        // The first loaded face sets the size, and comparing it with itself still tests that it is
        // square. After a 512x512 face, a 256x256 one clears fit; with no face loaded, fit stays
        // true.
        if (size.width != size.height || size.width != first->width)
            fit = false;
    }
    if (fit)
        return {};
    std::string problem = "cube map faces are not squares of one size:";
    const char* separator = " '";
    for (int face = 0; face < 6; ++face) {
        if (sizes[face].width == 0 && sizes[face].height == 0)
            continue;
        problem += separator + faceFileName(baseName, face) + "' " + std::to_string(sizes[face].width) + "x" +
                   std::to_string(sizes[face].height);
        separator = ", '";
    }
    return problem;
}

bool CubeMap::load(const std::string& baseName)
{
    initImageLibrary();
    // Must happen on every load: the view may be unchanged, and draw would go on copying the old
    // sky.
    copy_.forget();
    if (cubeMapSupported()) {
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_TEXTURE_2D);
        if (cubeTexture == 0)
            glGenTextures(1, &cubeTexture);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without
        // which the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        FaceSize sizes[6];
        for (int face = 0; face < 6; ++face)
            sizes[face] = loadFace(kCubeTargets[face], faceFileName(baseName, face));
        glPopAttrib();
        // GL leaves such a cube map incomplete, and the sky draws blank.
        std::string problem = faceSizeProblem(baseName, sizes);
        if (!problem.empty())
            std::fprintf(stderr, "Warning: %s\n", problem.c_str());
    } else {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_TEXTURE_1D);
        glEnable(GL_TEXTURE_2D);
        // The six names are generated and zeroed together, so the first stands for all.
        if (faceTextures[0] == 0)
            glGenTextures(6, faceTextures);
        for (int face = 0; face < 6; ++face) {
            glBindTexture(GL_TEXTURE_2D, faceTextures[face]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            loadFace(GL_TEXTURE_2D, faceFileName(baseName, face));
        }
        glPopAttrib();
    }
    return true;
}

void CubeMap::draw(const float orientation[16])
{
    if (!cubeMapSupported()) {
        drawFaces(orientation);
        return;
    }
    if (!KeptPicture::possible()) {
        drawCube(orientation);
        return;
    }
    View view;
    std::copy(orientation, orientation + 16, view.orientation.begin());
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
    glGetIntegerv(GL_VIEWPORT, view.viewport.data());
    // Asked before the copy is tried, so that draws served from the copy are counted too.
    const bool steady = steady_.steady(view);
    if (copy_.kept() && view == copyView_) {
        drawCopy();
        return;
    }
    drawCube(orientation);
    if (steady) {
        // Taken straight after the cube is drawn, before scenery covers the sky. copyView_ is set
        // with it, so the two always belong together.
        copy_.keep(view.viewport, false);
        copyView_ = view;
    }
}

void CubeMap::drawCopy()
{
    // A copy of whole pixel rows that the renderer makes as a memory copy,
    // where a textured quad of the screen's size would cost nearly as much as
    // the sky itself. Like the cube, it leaves depths as they are; unlike it,
    // it also covers what was drawn before it nearer than the sky cube (no
    // level draws anything before its sky).
    copy_.restore();
    // drawCube leaves this mode behind, so the copy does too; later drawing finds the same texture
    // environment either way.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void CubeMap::drawCube(const float orientation[16])
{
    float m[16];
    glMatrixFrom(orientation, true, m);

    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    // Drops the camera's translation and rotation: the cube stays fixed around the eye, and the
    // camera's turn goes into the texture matrix instead. The projection is the caller's, so its
    // near plane has to be closer than 1 for the front side to show.
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
    // The cube is only one unit away; without depth writes, scenery farther off can still be drawn
    // over it.
    glDepthMask(GL_FALSE);

    // The normal becomes the lookup direction. Each corner's normal is its own position, so
    // interpolation gives the direction through every pixel; its length does not matter to a cube
    // map.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);

    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixf(m);

    glBegin(GL_QUADS);
    for (const auto& face : kFaces)
        for (int corner : face) {
            glNormal3fv(kCorners[corner]);
            glVertex3fv(kCorners[corner]);
        }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_CUBE_MAP);
    // GL_ENABLE_BIT does not cover the depth mask, so it is set by hand, to on whatever it was
    // before.
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glPopAttrib();
}

void CubeMap::drawFaces(const float orientation[16])
{
    float m[16];
    // Not inverted here, since the cube itself is turned rather than the lookup direction.
    glMatrixFrom(orientation, false, m);

    glMatrixMode(GL_MODELVIEW);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glPushMatrix();
    glLoadIdentity();
    glMultMatrixf(m);
    // A half turn about z: face 0, listed at x = 1, lands at x = -1 as its negx image needs. Two
    // sign changes keep the winding, so culling still works.
    glScalef(-1, -1, 1);
    for (int face = 0; face < 6; ++face) {
        glBindTexture(GL_TEXTURE_2D, faceTextures[face]);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(kFaceTexCoords[k]);
            glVertex3fv(kCorners[kFaces[face][k]]);
        }
        glEnd();
    }
    glPopMatrix();

    glDepthMask(GL_TRUE);
    glPopMatrix();
    glPopAttrib();
}
