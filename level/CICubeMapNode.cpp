/*
 * Draws the sky cube from the current GL modelview matrix, keeping only its rotation so that the
 * sky neither shifts nor grows as the camera moves. The image name arrives through Read, and the
 * first Render loads the images through Prepare because that needs a live GL context. A name set
 * after loading shows only once Prepare runs again.
 */
#include "CICubeMapNode.h"

#include "XmlElement.h"

#include <GL/gl.h>
#include <cmath>

void CICubeMapNode::Prepare()
{
    cubeMap.load(TextureBaseName);
    loadPending = false;
}

namespace {

double determinant3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Expands along the first row: each entry times the determinant of the 3x3 block left without row
// 0 and that column, signs alternating from plus.
double determinant4(const float* m)
{
    double det = 0;
    for (int col = 0; col < 4; ++col) {
        int c[3], k = 0;
        for (int j = 0; j < 4; ++j)
            if (j != col)
                c[k++] = j;
        double minor = determinant3(m[4 + c[0]], m[4 + c[1]], m[4 + c[2]], m[8 + c[0]], m[8 + c[1]], m[8 + c[2]],
                                    m[12 + c[0]], m[12 + c[1]], m[12 + c[2]]);
        det += (col % 2 == 0 ? 1.0 : -1.0) * m[col] * minor;
    }
    return det;
}

} // namespace

void CICubeMapNode::ComputeOrientation(const float modelview[16], float out[16])
{
    float m[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[4 * row + col] = modelview[4 * col + row];
    // Clearing the translation column leaves (0, 0, 0, 1) there, so the determinant below is that
    // of the upper 3x3 block alone.
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
    // The real cube root keeps a mirrored view (negative determinant) defined;
    // a singular view has no scale to divide out.
    double s = std::cbrt(determinant4(m));
    // A uniform scale of 2 gives determinant 8, cube root 2 and factor 0.5; a mirroring scale of
    // -1 gives factor -1.
    double inv = (s != 0 && std::isfinite(s)) ? 1.0 / s : 1.0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out[4 * row + col] = col < 3 ? static_cast<float>(m[4 * row + col] * inv) : m[4 * row + col];
}

void CICubeMapNode::Render(float)
{
    if (loadPending)
        Prepare();
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    ComputeOrientation(modelview, orientation);
    cubeMap.draw(orientation);
    glDisable(GL_TEXTURE_2D);
}

void CICubeMapNode::Write(std::FILE* file)
{
    std::fprintf(file, "<CICubeMapNode\n");
    std::fprintf(file, "  TextureBaseName = \"%s\"\n", TextureBaseName.c_str());
    std::fprintf(file, "/>\n");
}

void CICubeMapNode::Read(const XmlElement& element, SceneLoader&)
{
    std::string_view name = element.attribute("TextureBaseName");
    if (!name.empty())
        TextureBaseName = name;
}
