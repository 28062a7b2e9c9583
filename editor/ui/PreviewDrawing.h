#pragma once

#include <GL/gl.h>

#include <array>
#include <map>
#include <vector>

class CSGGroup;
class Item;
class Wall;

// The preview's drawing of the level group, apart from the widget so that it
// also runs on a window-less context. Needs the preview's context current.
//
// A wall or an item that draws itself costs Mesa's software renderer a flush
// and a round of state changes, and a level of thousands of them pays that
// thousands of times per frame. Here the group's direct walls and items are
// gathered instead: the walls by texture and the items' signs into opaque
// batches, then the items' translucent spheres into one sphere-mapped batch,
// in their order. A sphere of a radius under three pixels gets a coarser
// tessellation and no sign inside it. The batches are drawn before each other child, which draws
// itself in its turn, and at the end.
class PreviewDrawing {
public:
    // Draws group at time, looking as the group's own Render does but for
    // the order of walls and spheres: the opaque objects come before the
    // translucent spheres gathered with them, so that a wall listed after an
    // item shows through its sphere.
    void Draw(CSGGroup& group, float time);

    // Spheres whose projected radius is below this many pixels are drawn
    // coarser, and their signs are left out.
    static constexpr float coarseSphereRadius = 3;
    static constexpr int coarseSlices = 6;
    static constexpr int coarseStacks = 3;

private:
    struct Vertex {
        std::array<float, 3> position, normal;
        std::array<float, 4> colour;
        std::array<float, 2> texCoord;
    };
    // A sphere's tessellation with shared corners: unit normals and the
    // triangles' corner indices.
    struct SphereMesh {
        std::vector<std::array<float, 3>> normals;
        std::vector<GLuint> indices;
    };
    static SphereMesh MakeSphereMesh(int slices, int stacks);
    // The shared sphere's tessellation, or the coarse one.
    static const SphereMesh& Sphere(bool coarse);

    // Takes the matrix where the objects about to be gathered stand, unless
    // gathered ones are waiting already.
    void BeginBatch();
    // Whether GL would cull the quad as seen from the back: such faces are
    // left out of the batches, sparing the renderer their corners.
    bool FacesAway(const Vertex* quad) const;
    // Adds the quads among count corners that do not face away.
    void AddFaces(std::vector<Vertex>& batch, const Vertex* corners, std::size_t count);
    void AddWall(const Wall& wall);
    // False when the item has to draw itself.
    bool AddItem(const Item& item, float time);
    // The item's sign at time, standing at centre.
    void AddSign(const Item& item, const std::array<float, 3>& centre, const std::array<float, 4>& colour, float time);
    // How many pixels a length of one in the group's coordinates covers on
    // screen at position.
    float PixelsPerUnitAt(const std::array<float, 3>& position) const;
    void Flush();
    static void DrawVertices(GLenum mode, const std::vector<Vertex>& vertices, bool textured);

    // Kept between frames, so that their memory is reused.
    std::map<GLuint, std::vector<Vertex>> walls_;
    std::vector<Vertex> signs_;
    std::vector<Vertex> spheres_;
    std::vector<GLuint> sphereIndices_;
    GLuint sphereTexture_ = 0;
    bool empty_ = true;
    // The modelview matrix in force where the gathered objects stand, and the
    // projection and viewport height of the frame.
    std::array<float, 16> matrix_{};
    std::array<float, 16> projection_{};
    float viewportHeight_ = 0;
    // Projection times the batches' modelview matrix.
    std::array<float, 16> toClip_{};
    // Whether GL culls the faces turned away (counter-clockwise ones in front).
    bool cullBack_ = false;
};
