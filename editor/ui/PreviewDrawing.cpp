#include "PreviewDrawing.h"

#include "CSGGroup.h"
#include "ColourAttribScope.h"
#include "Item.h"
#include "SphereMap.h"
#include "Wall.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Vec3 = std::array<float, 3>;

// m (column by column) applied to the point p.
Vec3 transformPoint(const std::array<float, 16>& m, const Vec3& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

// m's upper 3 x 3 applied to the direction d.
Vec3 transformDirection(const std::array<float, 16>& m, const Vec3& d)
{
    return {m[0] * d[0] + m[4] * d[1] + m[8] * d[2], m[1] * d[0] + m[5] * d[1] + m[9] * d[2],
            m[2] * d[0] + m[6] * d[1] + m[10] * d[2]};
}

} // namespace

PreviewDrawing::SphereMesh PreviewDrawing::MakeSphereMesh(int slices, int stacks)
{
    SphereMesh mesh;
    for (const Vec3& n : Item::SphereNormals(slices, stacks)) {
        auto found = std::find(mesh.normals.begin(), mesh.normals.end(), n);
        mesh.indices.push_back(GLuint(found - mesh.normals.begin()));
        if (found == mesh.normals.end())
            mesh.normals.push_back(n);
    }
    return mesh;
}

const PreviewDrawing::SphereMesh& PreviewDrawing::Sphere(bool coarse)
{
    static const SphereMesh fine = MakeSphereMesh(Item::sphereSlices, Item::sphereStacks);
    static const SphereMesh rough = MakeSphereMesh(coarseSlices, coarseStacks);
    return coarse ? rough : fine;
}

void PreviewDrawing::Draw(CSGGroup& group, float time)
{
    glGetFloatv(GL_PROJECTION_MATRIX, projection_.data());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewportHeight_ = float(viewport[3]);
    GLint cullMode = 0, frontFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    cullBack_ = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
    group.RenderChildren(time, [&](std::size_t, CSGNode& child) {
        if (auto* wall = dynamic_cast<Wall*>(&child)) {
            AddWall(*wall);
            return false;
        }
        if (auto* item = dynamic_cast<Item*>(&child); item && AddItem(*item, time))
            return false;
        // The child draws now, after what was gathered before it.
        Flush();
        return true;
    });
    Flush();
}

void PreviewDrawing::BeginBatch()
{
    if (!empty_)
        return;
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix_.data());
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += projection_[k * 4 + row] * matrix_[col * 4 + k];
            toClip_[col * 4 + row] = sum;
        }
    empty_ = false;
}

bool PreviewDrawing::FacesAway(const Vertex* quad) const
{
    if (!cullBack_)
        return false;
    std::array<std::array<float, 2>, 4> screen;
    for (int i = 0; i < 4; ++i) {
        const Vec3& p = quad[i].position;
        const auto& m = toClip_;
        const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
        if (!(w > 1e-6f))
            return false; // at or behind the eye: GL clips it, and decides
        screen[i] = {(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]) / w,
                     (m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]) / w};
    }
    float twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& a = screen[i];
        const auto& b = screen[(i + 1) % 4];
        twiceArea += a[0] * b[1] - b[0] * a[1];
    }
    // Only what is clearly turned away: an edge-on face is left to GL.
    return twiceArea < -1e-6f;
}

void PreviewDrawing::AddFaces(std::vector<Vertex>& batch, const Vertex* corners, std::size_t count)
{
    for (std::size_t face = 0; face + 4 <= count; face += 4)
        if (!FacesAway(corners + face))
            batch.insert(batch.end(), corners + face, corners + face + 4);
}

void PreviewDrawing::AddWall(const Wall& wall)
{
    BeginBatch();
    const std::array<float, 16> place = wall.Placement();
    const std::array<float, 16> tex = wall.TextureMatrix();
    // As the wall's own drawing colours it.
    const std::array<float, 4> colour = wall.selected ? Wall::selectedColour : std::array<float, 4>{1, 1, 1, 1};
    const auto faces = wall.Faces();
    std::array<Vertex, 20> corners; // the wall's faces
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& [s, t] = faces[i].texCoord;
        corners[i] = {transformPoint(place, faces[i].position), transformDirection(place, faces[i].normal), colour,
                      {tex[0] * s + tex[4] * t + tex[12], tex[1] * s + tex[5] * t + tex[13]}};
    }
    AddFaces(walls_[wall.textureName], corners.data(), corners.size());
}

bool PreviewDrawing::AddItem(const Item& item, float time)
{
    if (!item.visible)
        return true;
    const auto colour = item.Colour(time);
    if (!colour || item.cubeList == 0 || item.sphereList == 0 || time == PLAN_VIEW_TIME)
        return false;
    if (!empty_ && !spheres_.empty() && item.sphereMapTexture != sphereTexture_)
        Flush();
    BeginBatch();
    sphereTexture_ = item.sphereMapTexture;
    const Vec3 centre = {item.x, item.y + item.size, item.z};
    const float radius = item.size;
    const bool small = radius * PixelsPerUnitAt(centre) < coarseSphereRadius;

    // The sign, turned about the vertical axis; inside a sphere a few pixels
    // wide it would cover a pixel or two, for more corners than the sphere has.
    if (!small)
        AddSign(item, centre, *colour, time);

    // The sphere, coarser where it is small on screen.
    const SphereMesh& mesh = Sphere(small);
    const GLuint first = GLuint(spheres_.size());
    for (const Vec3& n : mesh.normals)
        spheres_.push_back(
            {{centre[0] + radius * n[0], centre[1] + radius * n[1], centre[2] + radius * n[2]}, n, *colour, {}});
    for (GLuint index : mesh.indices)
        sphereIndices_.push_back(first + index);
    return true;
}

void PreviewDrawing::AddSign(const Item& item, const Vec3& centre, const std::array<float, 4>& colour, float time)
{
    const double turn = double(time * Item::spinDegreesPerSecond) * std::numbers::pi / 180.0;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    const std::array<float, 16> spin = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, centre[0], centre[1], centre[2], 1};
    const auto& cube = Item::UnitCube();
    std::array<Vertex, 24> corners; // the unit cube's
    for (const Vec3& bar : item.SignBars()) {
        for (std::size_t i = 0; i < cube.size(); ++i) {
            const Vec3 scaled = {cube[i].position[0] * bar[0], cube[i].position[1] * bar[1],
                                 cube[i].position[2] * bar[2]};
            corners[i] = {transformPoint(spin, scaled), transformDirection(spin, cube[i].normal), colour, {}};
        }
        AddFaces(signs_, corners.data(), corners.size());
    }
}

float PreviewDrawing::PixelsPerUnitAt(const Vec3& position) const
{
    const Vec3 eye = transformPoint(matrix_, position);
    const std::array<float, 16>& p = projection_;
    const float w = p[3] * eye[0] + p[7] * eye[1] + p[11] * eye[2] + p[15];
    if (!(w > 0))
        return INFINITY; // at or behind the eye: no reason to be coarse
    const float scale = std::hypot(matrix_[0], matrix_[1], matrix_[2]);
    return scale * p[5] * viewportHeight_ / 2 / w;
}

void PreviewDrawing::DrawVertices(GLenum mode, const std::vector<Vertex>& vertices, bool textured)
{
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices[0].position.data());
    glNormalPointer(GL_FLOAT, sizeof(Vertex), vertices[0].normal.data());
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), vertices[0].colour.data());
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), vertices[0].texCoord.data());
    }
    glDrawArrays(mode, 0, GLsizei(vertices.size()));
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void PreviewDrawing::Flush()
{
    if (empty_)
        return;
    ColourAttribScope saved(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The texture coordinates are placed already; what an earlier node left
    // in the texture matrix must not move them again.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(matrix_.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    for (auto& [texture, batch] : walls_) {
        if (batch.empty())
            continue;
        if (texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
        DrawVertices(GL_QUADS, batch, texture != 0);
        if (texture != 0)
            glDisable(GL_TEXTURE_2D);
        batch.clear();
    }
    if (!signs_.empty())
        DrawVertices(GL_QUADS, signs_, false);
    if (!spheres_.empty()) {
        beginSphereMap(sphereTexture_);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), spheres_[0].position.data());
        glNormalPointer(GL_FLOAT, sizeof(Vertex), spheres_[0].normal.data());
        glColorPointer(4, GL_FLOAT, sizeof(Vertex), spheres_[0].colour.data());
        glDrawElements(GL_TRIANGLES, GLsizei(sphereIndices_.size()), GL_UNSIGNED_INT, sphereIndices_.data());
        endSphereMap();
    }
    signs_.clear();
    spheres_.clear();
    sphereIndices_.clear();

    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    empty_ = true;
}
