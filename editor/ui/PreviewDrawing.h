#pragma once

#include "DocumentListener.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CLevelMapDoc;
class CSGGroup;
class CSGNode;
class Item;
class Wall;

// The preview's drawing of the level group, apart from the widget so that it
// also runs on a window-less context. Needs the preview's context current.
//
// A wall or an item that draws itself costs Mesa's software renderer a flush
// and a round of state changes, and sending thousands of them every frame
// costs as much again. Here the group's direct walls and items live in GL
// buffer objects between frames: the walls by texture, the items' spheres in
// one sphere-mapped batch, in their order. The document's notifications say
// what changed, and only the objects concerned are sent again; adding or
// removing objects, or a new level, builds the buffers anew. What moves with
// time, the items' turning signs, is made each frame, and only for items large
// enough on screen to show one: a sphere of a radius under three pixels keeps
// the coarse tessellation the buffer holds and no sign; a larger one is drawn
// finely from a per-frame array instead. Every other child of the group draws
// itself, between the batches of the objects before and after it.
//
// The buffers belong to the context current at the first Draw; Release must
// run with it current before it goes. The document must outlive this.
class PreviewDrawing : private DocumentListener {
public:
    explicit PreviewDrawing(CLevelMapDoc& doc);
    ~PreviewDrawing() override;
    PreviewDrawing(const PreviewDrawing&) = delete;
    PreviewDrawing& operator=(const PreviewDrawing&) = delete;

    // Draws group at time, looking as the group's own Render does but for
    // the order of walls and spheres: the opaque objects come before the
    // translucent spheres gathered with them, so that a wall listed after an
    // item shows through its sphere. At the plan view's time the group draws itself.
    void Draw(CSGGroup& group, float time);

    // Compares every object with what its buffer holds before the next frame
    // and sends those that differ (after GL names changed under the nodes).
    void Recheck() { recheck_ = true; }
    // Rechecks when generation differs from the one last given: the
    // textures' count of times they gave nodes other GL objects.
    void FollowTextures(unsigned generation)
    {
        if (generation != texturesSeen_)
            recheck_ = true;
        texturesSeen_ = generation;
    }

    // Deletes the buffers (the context that made them current); the next
    // Draw builds them again.
    void Release();

    // Bytes held in GL buffer objects (which Mesa's software renderer keeps in
    // the process's memory), and how many objects were sent since the last
    // build and how many builds there were: what a change cost.
    std::size_t BufferBytes() const;
    std::size_t ObjectsSent() const { return objectsSent_; }
    std::size_t Builds() const { return builds_; }

    // Spheres whose projected radius is below this many pixels are drawn
    // coarser, and their signs are left out.
    static constexpr float coarseSphereRadius = 3;
    static constexpr int coarseSlices = 6;
    static constexpr int coarseStacks = 3;

private:
    // Per-frame arrays: the signs and the fine spheres of the large items.
    struct Vertex {
        std::array<float, 3> position, normal;
        std::array<float, 4> colour;
        std::array<float, 2> texCoord;
    };
    // What the buffers hold: a wall's corner (white or the selected red, both
    // exact in bytes), and a coarse sphere's.
    struct WallVertex {
        std::array<float, 3> position, normal;
        std::array<GLubyte, 4> colour;
        std::array<float, 2> texCoord;
    };
    struct SphereVertex {
        std::array<float, 3> position, normal;
        std::array<float, 4> colour;
    };
    static constexpr std::size_t wallCorners = 20;
    using WallCorners = std::array<WallVertex, wallCorners>;

    // A sphere's tessellation with shared corners: unit normals and the
    // triangles' corner indices.
    struct SphereMesh {
        std::vector<std::array<float, 3>> normals;
        std::vector<GLuint> indices;
    };
    static SphereMesh MakeSphereMesh(int slices, int stacks);
    // The shared sphere's tessellation, or the coarse one.
    static const SphereMesh& Sphere(bool coarse);
    // Items of one sphere buffer drawn with 16-bit indices from one base.
    static std::size_t ItemsPerChunk();

    // The walls of one texture, in buffer order; the buffer may hold more.
    struct WallBatch {
        GLuint buffer = 0;
        std::size_t capacity = 0;
        std::vector<Wall*> walls;
    };
    // Walls and items standing between two children that draw themselves
    // (or a change of the items' sphere map).
    struct Segment {
        std::map<GLuint, WallBatch> walls;
        std::vector<Item*> items;
        GLuint sphereTexture = 0;
        GLuint sphereBuffer = 0;
        GLuint indexBuffer = 0;
    };
    // A segment to draw, or (segment < 0) a child that draws itself.
    struct Step {
        int segment = -1;
        std::size_t child = 0;
    };
    // Where an object's corners are, and what they were when sent.
    // Self only as what a changed item has come to: an item that draws itself
    // has no place.
    enum class Kind : std::uint8_t { Wall, Item, Hidden, Self };
    struct Place {
        Kind kind;
        std::uint32_t segment = 0;
        std::uint32_t slot = 0;
        GLuint texture = 0;
        std::uint64_t fingerprint = 0;
    };

    void DocumentChanged(DocChange change, CSGNode* node) override;
    void NodeAboutToBeDestroyed(CSGNode* node) override;
    void LevelAboutToBeReplaced() override { rebuild_ = true; }

    void Rebuild(CSGGroup& group);
    void DeleteBuffers();
    // Brings the buffers in line with the objects marked, or all of them.
    void SendDirty();
    void SendAll();
    // Sends the object's corners to its place again, moving a wall to the
    // batch of its new texture; false when the object needs a build.
    bool Resend(CSGNode& node, Place& place);
    void UploadWallBatch(WallBatch& batch, std::size_t capacity);
    void WriteWall(const WallBatch& batch, std::size_t slot);

    static void MakeWall(const Wall& wall, WallCorners& out);
    static void MakeCoarseSphere(const Item& item, SphereVertex* out);
    static std::uint64_t Fingerprint(const void* data, std::size_t bytes, std::uint64_t seed);
    std::uint64_t FingerprintOf(CSGNode& node, Kind kind);
    // Whether the item is drawn by the batches, hidden, or draws itself.
    static bool Batchable(const Item& item);

    void DrawSegment(Segment& segment, float time);
    // The item's sign at time, standing at centre.
    void AddSign(const Item& item, const std::array<float, 3>& centre, const std::array<float, 4>& colour, float time);
    void AddFineSphere(const Item& item, const std::array<float, 3>& centre, const std::array<float, 4>& colour);
    void DrawBufferedSpheres(const Segment& segment, std::size_t first, std::size_t end);
    // How many pixels a length of one in the group's coordinates covers on
    // screen at position.
    float PixelsPerUnitAt(const std::array<float, 3>& position) const;
    static void DrawVertices(GLenum mode, const std::vector<Vertex>& vertices, bool textured);

    CLevelMapDoc& doc_;
    const CSGGroup* group_ = nullptr;
    std::size_t childCount_ = 0;
    std::vector<Segment> segments_;
    std::vector<Step> steps_;
    std::unordered_map<const CSGNode*, Place> places_;
    std::unordered_set<const CSGNode*> dirty_;
    // The objects drawn in the selected colour.
    std::vector<const CSGNode*> shownSelected_;
    bool rebuild_ = true;
    bool recheck_ = false;
    unsigned texturesSeen_ = 0;
    std::size_t objectsSent_ = 0;
    std::size_t builds_ = 0;

    // Kept between frames, so that their memory is reused.
    std::vector<Vertex> signs_;
    std::vector<Vertex> spheres_;
    std::vector<GLuint> sphereIndices_;
    // One coarse sphere's corners, while it is sent or compared.
    std::vector<SphereVertex> sphere_;
    // The frame's modelview matrix where the objects stand, projection and
    // viewport height.
    std::array<float, 16> matrix_{};
    std::array<float, 16> projection_{};
    float viewportHeight_ = 0;
};
