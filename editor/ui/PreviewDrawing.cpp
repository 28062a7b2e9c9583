/*
 * Draws a level group in the preview from vertex buffers instead of node by node. Document
 * notifications only mark work: dirty_ for single nodes, recheck_ for a comparison of all placed
 * nodes, rebuild_ for starting over; Draw carries it out at the next frame. Rebuild gathers runs
 * of walls and items into segments, keeps their order among the self-drawing children in steps_,
 * and notes in places_ where each node's vertices lie. Resend uses that to overwrite one node's
 * slot, or asks for a rebuild when the node no longer fits. DrawSegment draws walls by texture,
 * and items as buffered coarse spheres or, when large on screen, as fine spheres with signs.
 */
#define GL_GLEXT_PROTOTYPES
#include "PreviewDrawing.h"

#include "CLevelMapDoc.h"
#include "CSGGroup.h"
#include "ColourAttribScope.h"
#include "Item.h"
#include "SphereMap.h"
#include "Wall.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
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
    // The translation is left out, and the result is not brought back to unit length.
    return {m[0] * d[0] + m[4] * d[1] + m[8] * d[2], m[1] * d[0] + m[5] * d[1] + m[9] * d[2],
            m[2] * d[0] + m[6] * d[1] + m[10] * d[2]};
}

// While a buffer is bound, GL takes the pointer argument of the array calls as a byte offset into
// it.
const void* offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

PreviewDrawing::PreviewDrawing(CLevelMapDoc& doc) : doc_(doc)
{
    // The document is held by reference and used again in the destructor, so it must outlive this
    // object.
    doc_.AddListener(this);
}

PreviewDrawing::~PreviewDrawing()
{
    // Only the listening ends here; deleting the buffers needs a current context and is the work
    // of Release.
    doc_.RemoveListener(this);
}

// Turns the sphere's list of triangle corners, in which shared corners repeat, into distinct
// normals and indices to them. The search is linear, which is bearable because Sphere makes each
// mesh once.
PreviewDrawing::SphereMesh PreviewDrawing::MakeSphereMesh(int slices, int stacks)
{
    SphereMesh mesh;
    // The lower pole comes out of the sine of pi a hair apart for each slice:
    // one corner serves them all.
    auto same = [](const Vec3& a, const Vec3& b) {
        return std::abs(a[0] - b[0]) < 1e-6f && std::abs(a[1] - b[1]) < 1e-6f && std::abs(a[2] - b[2]) < 1e-6f;
    };
    for (const Vec3& n : Item::SphereNormals(slices, stacks)) {
        auto found = std::find_if(mesh.normals.begin(), mesh.normals.end(), [&](const Vec3& m) { return same(m, n); });
        // Taken before the push: for a new normal found is the end, so the index is the present
        // size, the very place push_back will fill. With three normals stored, a new one gets
        // index 3. The push may also invalidate found.
        mesh.indices.push_back(GLuint(found - mesh.normals.begin()));
        if (found == mesh.normals.end())
            mesh.normals.push_back(n);
    }
    return mesh;
}

const PreviewDrawing::SphereMesh& PreviewDrawing::Sphere(bool coarse)
{
    // Both meshes are made at the first call and then shared by all instances.
    static const SphereMesh fine = MakeSphereMesh(Item::sphereSlices, Item::sphereStacks);
    static const SphereMesh rough = MakeSphereMesh(coarseSlices, coarseStacks);
    return coarse ? rough : fine;
}

std::size_t PreviewDrawing::ItemsPerChunk()
{
    // The buffered spheres use 16-bit indices, which reach 65536 corners. A mesh of 100 corners,
    // for example, would allow 655 spheres to a chunk.
    return 65536 / Sphere(true).normals.size();
}

// --- Following the document -------------------------------------------------------

void PreviewDrawing::DocumentChanged(DocChange change, CSGNode* node)
{
    switch (change) {
    case DocChange::Level:
        rebuild_ = true;
        break;
    case DocChange::Selection: {
        // Both those that lose the selected colour and those that gain it.
        dirty_.insert(shownSelected_.begin(), shownSelected_.end());
        shownSelected_.clear();
        // Only objects with a place need sending; the rest draw themselves and so show their own
        // state.
        for (const LevelObject* object : doc_.selectedObjects())
            if (auto* selected = dynamic_cast<const CSGNode*>(object); places_.count(selected)) {
                dirty_.insert(selected);
                shownSelected_.push_back(selected);
            }
        break;
    }
    case DocChange::Node:
    case DocChange::NodeMoved:
    case DocChange::Textures:
        // A node with a place is resent alone. A wall or item without one may now belong in the
        // buffers, which takes a rebuild; another kind of node draws itself and needs nothing.
        if (node) {
            if (places_.count(node))
                dirty_.insert(node);
            else if (dynamic_cast<Wall*>(node) || dynamic_cast<Item*>(node))
                rebuild_ = true; // one not drawn from the buffers yet
        } else if (change == DocChange::Node) {
            rebuild_ = true; // objects added or removed
        } else {
            recheck_ = true; // several objects at once (a drag of a selection, its undo)
        }
        break;
    default:
        break;
    }
}

void PreviewDrawing::NodeAboutToBeDestroyed(CSGNode* node)
{
    // The batches keep their pointer to the node until the next Draw, which sees rebuild_ and
    // starts over before following any of them.
    if (places_.count(node))
        rebuild_ = true;
}

// --- Building and sending ------------------------------------------------------------

bool PreviewDrawing::Batchable(const Item& item)
{
    // As Item::Render colours it, away from the plan view.
    return (item.selected || item.GameColour()) && item.cubeList != 0 && item.sphereList != 0;
}

// Placement and texture matrix are applied here rather than by GL, so that walls standing in
// different places can share one buffer and one draw call.
void PreviewDrawing::MakeWall(const Wall& wall, WallCorners& out)
{
    const std::array<float, 16> place = wall.Placement();
    const std::array<float, 16> tex = wall.TextureMatrix();
    // As the wall's own drawing colours it: white under the texture, or red.
    const auto& c = wall.selected ? Wall::selectedColour : std::array<float, 4>{1, 1, 1, 1};
    // Channels from 0 to 1 become bytes, rounded to the nearest: 0.5 gives 127.5 and so 128.
    const std::array<GLubyte, 4> colour = {GLubyte(std::lround(c[0] * 255)), GLubyte(std::lround(c[1] * 255)),
                                          GLubyte(std::lround(c[2] * 255)), GLubyte(std::lround(c[3] * 255))};
    const auto faces = wall.Faces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& [s, t] = faces[i].texCoord;
        out[i] = {transformPoint(place, faces[i].position), transformDirection(place, faces[i].normal), colour,
                  {tex[0] * s + tex[4] * t + tex[12], tex[1] * s + tex[5] * t + tex[13]}};
    }
}

// Writes one vertex for each normal of the coarse mesh, so out must have room for that many. The
// indices are not written; they are the same for each sphere but for their base.
void PreviewDrawing::MakeCoarseSphere(const Item& item, SphereVertex* out)
{
    // The sphere stands on the item's position: with y = 0 and size = 0.5 its centre is at height
    // 0.5.
    const Vec3 centre = {item.x, item.y + item.size, item.z};
    const float radius = item.size;
    // Far from the plan view's time, the colour does not change with time.
    const std::array<float, 4> colour = *item.Colour(0);
    for (const Vec3& n : Sphere(true).normals)
        *out++ = {{centre[0] + radius * n[0], centre[1] + radius * n[1], centre[2] + radius * n[2]}, n, colour};
}

// Lets a node's vertices be compared with those last sent without keeping a copy of them. The
// bytes are hashed raw, so padding in a vertex type could make equal vertices look different.
std::uint64_t PreviewDrawing::Fingerprint(const void* data, std::size_t bytes, std::uint64_t seed)
{
    std::uint64_t hash = seed ^ 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    // The bytes after the last whole word: of 20 bytes, two words are taken above and bytes 16 to
    // 19 here.
    for (std::size_t i = bytes & ~std::size_t(7); i < bytes; ++i)
        hash = (hash ^ p[i]) * 0x100000001B3ull;
    return hash;
}

// Makes the vertices the node would have now and hashes them with the same seed as the code that
// sends them. The seed holds the texture, so a change of texture alone is noticed too. The two
// seeds must stay alike, or unchanged nodes would be sent again at every recheck.
std::uint64_t PreviewDrawing::FingerprintOf(CSGNode& node, Kind kind)
{
    if (kind == Kind::Wall) {
        const auto& wall = static_cast<const Wall&>(node);
        WallCorners corners;
        MakeWall(wall, corners);
        return Fingerprint(corners.data(), sizeof corners, wall.textureName);
    }
    const auto& item = static_cast<const Item&>(node);
    // The 1 matches what Rebuild notes for a hidden item, so one that stays hidden compares equal.
    // The 2 below marks an item that has come to draw itself, which Resend then refuses.
    if (!item.visible)
        return 1;
    if (!Batchable(item))
        return 2;
    sphere_.resize(Sphere(true).normals.size());
    MakeCoarseSphere(item, sphere_.data());
    return Fingerprint(sphere_.data(), sphere_.size() * sizeof(SphereVertex), item.sphereMapTexture + 3);
}

// Needs the context in which the buffers were made to be current. A zero name means that nothing
// was uploaded yet.
void PreviewDrawing::DeleteBuffers()
{
    for (Segment& segment : segments_) {
        for (auto& [texture, batch] : segment.walls)
            if (batch.buffer)
                glDeleteBuffers(1, &batch.buffer);
        if (segment.sphereBuffer)
            glDeleteBuffers(1, &segment.sphereBuffer);
        if (segment.indexBuffer)
            glDeleteBuffers(1, &segment.indexBuffer);
    }
    segments_.clear();
}

// Leaves the object usable: rebuild_ is set, so the next Draw makes everything anew. It calls GL
// through DeleteBuffers and so must run before the context goes.
void PreviewDrawing::Release()
{
    DeleteBuffers();
    steps_.clear();
    places_.clear();
    dirty_.clear();
    shownSelected_.clear();
    group_ = nullptr;
    rebuild_ = true;
}

void PreviewDrawing::Rebuild(CSGGroup& group)
{
    Release();
    group_ = &group;
    childCount_ = group.children.size();
    // Has to follow Release, which sets rebuild_; the other way round, each frame would rebuild.
    rebuild_ = recheck_ = false;
    objectsSent_ = 0;
    ++builds_;
    places_.reserve(group.children.size());

    // The segment being filled, or none after a child that draws itself.
    int current = -1;
    // Opens a segment at its first use and adds its step in the same move, which keeps steps_ in
    // drawing order.
    auto segment = [&]() -> Segment& {
        if (current < 0) {
            current = int(segments_.size());
            segments_.emplace_back();
            steps_.push_back({current, 0});
        }
        return segments_[std::size_t(current)];
    };
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        CSGNode* child = group.children[i].get();
        if (!child)
            continue;
        if (auto* wall = dynamic_cast<Wall*>(child)) {
            // The call to segment() may change current, so it comes before current is stored in
            // the wall's place.
            WallBatch& batch = segment().walls[wall->textureName];
            places_[wall] = {Kind::Wall, std::uint32_t(current), std::uint32_t(batch.walls.size()), wall->textureName};
            batch.walls.push_back(wall);
            continue;
        }
        if (auto* item = dynamic_cast<Item*>(child)) {
            if (!item->visible) {
                // A hidden item draws nothing and does not end the segment. It still gets a place,
                // so that showing it later reaches Resend, which finds its kind changed and asks
                // for a rebuild.
                places_[item] = {Kind::Hidden, 0, 0, 0, 1};
                continue;
            }
            if (Batchable(*item)) {
                // Spheres under another image start a batch of their own.
                if (current >= 0 && !segments_[std::size_t(current)].items.empty() &&
                    segments_[std::size_t(current)].sphereTexture != item->sphereMapTexture)
                    current = -1;
                Segment& into = segment();
                if (into.items.empty())
                    into.sphereTexture = item->sphereMapTexture;
                places_[item] = {Kind::Item, std::uint32_t(current), std::uint32_t(into.items.size())};
                into.items.push_back(item);
                continue;
            }
        }
        // A child that draws itself may change the matrix for those after it, so the segment ends
        // here. Wall, item, transform, wall gives the steps segment 0, child 2, segment 1.
        current = -1;
        steps_.push_back({-1, i});
    }

    for (Segment& into : segments_) {
        for (auto& [texture, batch] : into.walls)
            UploadWallBatch(batch, batch.walls.size());
        if (into.items.empty())
            continue;
        const SphereMesh& mesh = Sphere(true);
        const std::size_t corners = mesh.normals.size(), perChunk = ItemsPerChunk();
        std::vector<SphereVertex> vertices(into.items.size() * corners);
        std::vector<GLushort> indices;
        indices.reserve(into.items.size() * mesh.indices.size());
        for (std::size_t k = 0; k < into.items.size(); ++k) {
            SphereVertex* out = &vertices[k * corners];
            MakeCoarseSphere(*into.items[k], out);
            places_[into.items[k]].fingerprint =
                Fingerprint(out, corners * sizeof(SphereVertex), into.items[k]->sphereMapTexture + 3);
            // The base starts again at 0 in each chunk to stay within 16 bits: with 100 corners
            // and 655 spheres to a chunk, item 700 is number 45 of chunk 1 and has base 4500.
            // DrawBufferedSpheres adds the chunk's start through the array pointers.
            const std::size_t base = (k % perChunk) * corners;
            for (GLuint index : mesh.indices)
                indices.push_back(GLushort(base + index));
        }
        glGenBuffers(1, &into.sphereBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, into.sphereBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SphereVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &into.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, into.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // Left bound, the buffers would make later drawing from client memory read its pointers as
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The selected colour is now in the buffers for these, so the next selection change knows
    // which nodes may have to lose it.
    for (const LevelObject* object : doc_.selectedObjects())
        if (auto* selected = dynamic_cast<const CSGNode*>(object); places_.count(selected))
            shownSelected_.push_back(selected);
}

// Sends the whole batch into storage for capacity walls, which must be at least the number it
// holds. The room beyond them is zeros and is not drawn, since DrawSegment counts the walls and
// not the capacity. The walls must have their places already.
void PreviewDrawing::UploadWallBatch(WallBatch& batch, std::size_t capacity)
{
    std::vector<WallVertex> vertices(capacity * wallCorners);
    for (std::size_t k = 0; k < batch.walls.size(); ++k) {
        auto& corners = *reinterpret_cast<WallCorners*>(&vertices[k * wallCorners]);
        MakeWall(*batch.walls[k], corners);
        places_[batch.walls[k]].fingerprint =
            Fingerprint(corners.data(), sizeof corners, batch.walls[k]->textureName);
    }
    if (!batch.buffer)
        glGenBuffers(1, &batch.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(WallVertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    batch.capacity = capacity;
}

// Overwrites one wall in storage that exists, so the slot must lie below the batch's capacity.
void PreviewDrawing::WriteWall(const WallBatch& batch, std::size_t slot)
{
    const Wall& wall = *batch.walls[slot];
    WallCorners corners;
    MakeWall(wall, corners);
    places_[&wall].fingerprint = Fingerprint(corners.data(), sizeof corners, wall.textureName);
    glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(slot * sizeof corners), sizeof corners, corners.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Brings one node's vertices up to date in place and returns false when the node cannot stay in
// its segment. It changes entries of places_ but adds none, which SendAll relies on while it walks
// the map.
bool PreviewDrawing::Resend(CSGNode& node, Place& place)
{
    ++objectsSent_;
    Segment& segment = segments_[place.segment];
    if (place.kind == Kind::Wall) {
        auto& wall = static_cast<Wall&>(node);
        if (wall.textureName == place.texture) {
            WriteWall(segment.walls[place.texture], place.slot);
            return true;
        }
        // To the batch of its new texture; the last of the old batch takes its slot.
        WallBatch& from = segment.walls[place.texture];
        // Of the walls A, B, C, D, taking out B moves D to slot 1 and leaves three. D's old
        // vertices stay in slot 3 but are past the count drawn. When the wall is itself the last,
        // dropping it is enough.
        if (place.slot + 1 != from.walls.size()) {
            Wall* last = from.walls.back();
            from.walls[place.slot] = last;
            places_[last].slot = place.slot;
            WriteWall(from, place.slot);
        }
        from.walls.pop_back();
        WallBatch& to = segment.walls[wall.textureName];
        place.texture = wall.textureName;
        place.slot = std::uint32_t(to.walls.size());
        to.walls.push_back(&wall);
        // Growing to twice the count keeps full uploads rare: a 17th wall in a batch of 16 makes
        // room for 34, and a batch new to the segment starts with 16.
        if (to.walls.size() > to.capacity)
            UploadWallBatch(to, std::max<std::size_t>(2 * to.walls.size(), 16));
        else
            WriteWall(to, place.slot);
        return true;
    }
    auto& item = static_cast<Item&>(node);
    const Kind now = !item.visible ? Kind::Hidden : Batchable(item) ? Kind::Item : Kind::Self;
    if (now != place.kind)
        return false; // the item now draws itself, or no longer does
    if (now == Kind::Hidden)
        return true;
    // A segment binds one image for all its spheres, so an item with another image has to go to a
    // different segment.
    if (item.sphereMapTexture != segment.sphereTexture)
        return false;
    const std::size_t corners = Sphere(true).normals.size();
    sphere_.resize(corners);
    MakeCoarseSphere(item, sphere_.data());
    place.fingerprint = Fingerprint(sphere_.data(), corners * sizeof(SphereVertex), item.sphereMapTexture + 3);
    glBindBuffer(GL_ARRAY_BUFFER, segment.sphereBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(place.slot * corners * sizeof(SphereVertex)),
                    GLsizeiptr(corners * sizeof(SphereVertex)), sphere_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void PreviewDrawing::SendDirty()
{
    for (const CSGNode* node : dirty_) {
        // The node is looked up by address and not followed until a place is found, so one without
        // a place is skipped.
        auto found = places_.find(node);
        if (found == places_.end())
            continue;
        if (!Resend(*const_cast<CSGNode*>(node), found->second)) {
            // The rebuild sends everything, so the remaining nodes need no visit.
            rebuild_ = true;
            break;
        }
    }
    dirty_.clear();
}

// Used when the notification did not name the nodes that changed. The vertices of all placed nodes
// are computed again, but only those whose fingerprint differs go to GL.
void PreviewDrawing::SendAll()
{
    for (auto& [node, place] : places_) {
        auto* object = const_cast<CSGNode*>(node);
        if (FingerprintOf(*object, place.kind == Kind::Wall ? Kind::Wall : Kind::Item) == place.fingerprint)
            continue;
        if (!Resend(*object, place)) {
            rebuild_ = true;
            break;
        }
    }
    recheck_ = false;
}

std::size_t PreviewDrawing::BufferBytes() const
{
    // Counts the room reserved for walls, used or not; an index takes two bytes.
    const SphereMesh& mesh = Sphere(true);
    std::size_t bytes = 0;
    for (const Segment& segment : segments_) {
        for (const auto& [texture, batch] : segment.walls)
            bytes += batch.capacity * sizeof(WallCorners);
        bytes += segment.items.size() * (mesh.normals.size() * sizeof(SphereVertex) + mesh.indices.size() * 2);
    }
    return bytes;
}

// --- Drawing ----------------------------------------------------------------------------

void PreviewDrawing::Draw(CSGGroup& group, float time)
{
    // At the plan view's time the nodes draw themselves, and pending work waits for the next
    // preview frame.
    if (time == PLAN_VIEW_TIME) {
        group.Render(time);
        return;
    }
    if (&group != group_ || group.children.size() != childCount_)
        rebuild_ = true;
    // The order matters: either update may find that it cannot finish and set rebuild_, which is
    // therefore tested last, in the same frame.
    if (!rebuild_ && recheck_)
        SendAll();
    if (!rebuild_)
        SendDirty();
    if (rebuild_)
        Rebuild(group);
    dirty_.clear();

    // Projection and viewport are read once a frame, for PixelsPerUnitAt; the modelview matrix is
    // read for each segment, as children drawn in between may change it.
    glGetFloatv(GL_PROJECTION_MATRIX, projection_.data());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewportHeight_ = float(viewport[3]);
    // As CSGGroup::RenderChildren frames its children.
    glPushMatrix();
    if (group.saveLightState)
        glPushAttrib(GL_LIGHTING_BIT);
    for (const Step& step : steps_) {
        if (step.segment >= 0) {
            DrawSegment(segments_[std::size_t(step.segment)], time);
            continue;
        }
        glPushName(GLuint(step.child));
        group.children[step.child]->Render(time);
        glPopName();
    }
    if (group.saveLightState)
        glPopAttrib();
    glPopMatrix();
}

// Appends the item's sign as cubes, one to a bar. A corner is scaled, turned and placed within the
// sign's plane, then spun about the vertical axis and moved to the centre. A quarter turn takes
// (1, 0, 0) to (0, 0, -1).
void PreviewDrawing::AddSign(const Item& item, const Vec3& centre, const std::array<float, 4>& colour, float time)
{
    const double turn = double(time * Item::spinDegreesPerSecond) * std::numbers::pi / 180.0;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    const std::array<float, 16> spin = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, centre[0], centre[1], centre[2], 1};
    for (const Item::SignBar& bar : item.SignBars()) {
        const double angle = double(bar.angleDegrees) * std::numbers::pi / 180.0;
        const float bc = float(std::cos(angle)), bs = float(std::sin(angle));
        // The bar's own turn about z and its place in the sign's plane, then the sign's spin.
        const std::array<float, 16> place = {bc, bs, 0, 0, -bs, bc, 0, 0, 0, 0, 1, 0, bar.centre[0], bar.centre[1], 0, 1};
        for (const Item::CubeCorner& corner : Item::UnitCube()) {
            const Vec3 scaled = {corner.position[0] * bar.scale[0], corner.position[1] * bar.scale[1],
                                 corner.position[2] * bar.scale[2]};
            // The normals skip the scaling: the cube's faces lie along the axes, so stretching it
            // does not tilt them.
            signs_.push_back({transformPoint(spin, transformPoint(place, scaled)),
                              transformDirection(spin, transformDirection(place, corner.normal)), colour, {}});
        }
    }
}

void PreviewDrawing::AddFineSphere(const Item& item, const Vec3& centre, const std::array<float, 4>& colour)
{
    const SphereMesh& mesh = Sphere(false);
    const float radius = item.size;
    // Taken before the corners are added, to shift the mesh's indices to this sphere. The fine
    // spheres of a segment share one list, whose indices are 32 bits wide and so need no chunks.
    const GLuint first = GLuint(spheres_.size());
    for (const Vec3& n : mesh.normals)
        spheres_.push_back(
            {{centre[0] + radius * n[0], centre[1] + radius * n[1], centre[2] + radius * n[2]}, n, colour, {}});
    for (GLuint index : mesh.indices)
        sphereIndices_.push_back(first + index);
}

float PreviewDrawing::PixelsPerUnitAt(const Vec3& position) const
{
    const Vec3 eye = transformPoint(matrix_, position);
    const std::array<float, 16>& p = projection_;
    const float w = p[3] * eye[0] + p[7] * eye[1] + p[11] * eye[2] + p[15];
    // Written this way round, the test also catches a w that is not a number.
    if (!(w > 0))
        return INFINITY; // at or behind the eye: no reason to be coarse
    const float scale = std::hypot(matrix_[0], matrix_[1], matrix_[2]);
    // The projection maps the viewport's height to 2 units, hence the half. With scale 1, p[5] =
    // 2, height 600 and w = 10, a unit covers 60 pixels, and a sphere of size 0.5 has a radius of
    // 30. The scale comes from the matrix's first column alone, which supposes equal scaling on
    // all axes.
    return scale * p[5] * viewportHeight_ / 2 / w;
}

// The list must not be empty, no array buffer may be bound, and the caller has already enabled the
// position, normal and colour arrays.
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

// Draws items first up to, but not including, end, with one call for each chunk touched. With 655
// to a chunk, items 600 to 699 take two calls, 600 to 654 and 655 to 699. The array pointers move
// to the chunk's start, while the index offset counts from the start of the whole index buffer.
void PreviewDrawing::DrawBufferedSpheres(const Segment& segment, std::size_t first, std::size_t end)
{
    const SphereMesh& mesh = Sphere(true);
    const std::size_t corners = mesh.normals.size(), perCorner = mesh.indices.size(), perChunk = ItemsPerChunk();
    glBindBuffer(GL_ARRAY_BUFFER, segment.sphereBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, segment.indexBuffer);
    while (first < end) {
        const std::size_t chunk = first / perChunk;
        const std::size_t stop = std::min(end, (chunk + 1) * perChunk);
        const std::size_t base = chunk * perChunk * corners * sizeof(SphereVertex);
        glVertexPointer(3, GL_FLOAT, sizeof(SphereVertex), offset(base + offsetof(SphereVertex, position)));
        glNormalPointer(GL_FLOAT, sizeof(SphereVertex), offset(base + offsetof(SphereVertex, normal)));
        glColorPointer(4, GL_FLOAT, sizeof(SphereVertex), offset(base + offsetof(SphereVertex, colour)));
        glDrawElements(GL_TRIANGLES, GLsizei((stop - first) * perCorner), GL_UNSIGNED_SHORT,
                       offset(first * perCorner * sizeof(GLushort)));
        first = stop;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void PreviewDrawing::DrawSegment(Segment& segment, float time)
{
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix_.data());
    // The items large enough on screen for a sign and the fine sphere, made
    // now; runs of the others are drawn from the buffer between them.
    struct Run {
        bool fine;
        std::size_t first, end; // items, or indices of the fine spheres
    };
    std::vector<Run> runs;
    signs_.clear();
    spheres_.clear();
    sphereIndices_.clear();
    std::size_t bufferedFrom = 0;
    for (std::size_t k = 0; k < segment.items.size(); ++k) {
        const Item& item = *segment.items[k];
        const Vec3 centre = {item.x, item.y + item.size, item.z};
        if (item.size * PixelsPerUnitAt(centre) < coarseSphereRadius)
            continue;
        // Closes the buffered run before a large item. If only item 2 of five is large, the runs
        // are items 0 and 1, the fine sphere, then items 3 and 4, so the items keep their order.
        if (bufferedFrom < k)
            runs.push_back({false, bufferedFrom, k});
        bufferedFrom = k + 1;
        // Made for this frame's time, unlike the buffered colour, which is taken at time 0.
        const std::array<float, 4> colour = *item.Colour(time);
        AddSign(item, centre, colour, time);
        const std::size_t firstIndex = sphereIndices_.size();
        AddFineSphere(item, centre, colour);
        // Large items that follow each other share one run and so one draw call; a buffered run
        // between them starts a new one.
        if (!runs.empty() && runs.back().fine && runs.back().end == firstIndex)
            runs.back().end = sphereIndices_.size();
        else
            runs.push_back({true, firstIndex, sphereIndices_.size()});
    }
    if (bufferedFrom < segment.items.size())
        runs.push_back({false, bufferedFrom, segment.items.size()});

    ColourAttribScope saved(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The texture coordinates are placed already; what an earlier node left
    // in the texture matrix must not move them again.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    // Back faces are left to GL's culling, which the state has on.
    for (auto& [texture, batch] : segment.walls) {
        if (batch.walls.empty())
            continue;
        // Texture 0 means none: the wall then shows its vertex colour alone.
        if (texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Modulating multiplies the texture by the lit colour, so white leaves it as it is and
            // the selected colour tints it.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
        glVertexPointer(3, GL_FLOAT, sizeof(WallVertex), offset(offsetof(WallVertex, position)));
        glNormalPointer(GL_FLOAT, sizeof(WallVertex), offset(offsetof(WallVertex, normal)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(WallVertex), offset(offsetof(WallVertex, colour)));
        if (texture != 0)
            glTexCoordPointer(2, GL_FLOAT, sizeof(WallVertex), offset(offsetof(WallVertex, texCoord)));
        glDrawArrays(GL_QUADS, 0, GLsizei(batch.walls.size() * wallCorners));
        // The signs and fine spheres below are read from client memory, which needs no array
        // buffer bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (texture != 0) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    }
    if (!signs_.empty())
        DrawVertices(GL_QUADS, signs_, false);
    if (!segment.items.empty()) {
        beginSphereMap(segment.sphereTexture);
        for (const Run& run : runs) {
            if (!run.fine) {
                DrawBufferedSpheres(segment, run.first, run.end);
                continue;
            }
            // A fine run exists only if AddFineSphere has filled spheres_, so the first element is
            // there. The pointers are set again for each run because a buffered run before it
            // leaves them pointing into its buffer.
            glVertexPointer(3, GL_FLOAT, sizeof(Vertex), spheres_[0].position.data());
            glNormalPointer(GL_FLOAT, sizeof(Vertex), spheres_[0].normal.data());
            glColorPointer(4, GL_FLOAT, sizeof(Vertex), spheres_[0].colour.data());
            glDrawElements(GL_TRIANGLES, GLsizei(run.end - run.first), GL_UNSIGNED_INT,
                           sphereIndices_.data() + run.first);
        }
        endSphereMap();
    }

    // Undoes the texture matrix pushed above and goes back to the modelview mode, which Draw's
    // last glPopMatrix and the children drawn after this segment expect.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
}
