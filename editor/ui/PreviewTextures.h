#pragma once

#include "DocumentListener.h"
#include "TextureTable.h"

#include <GL/gl.h>

#include <string>
#include <vector>

class CICubeMapNode;
class CLevelMapDoc;
class CSGGroup;

// Every GL object the preview makes of the document: a texture per row of the
// texture table, the items' shared sphere map and display lists, and the
// floors', walls', items' and sky box's hold on them. The document knows
// nothing of GL: this follows its notifications and, before a frame, brings
// the GL side in line with the rows and the tree as they are. Plain C++ over a
// current GL context, so that it runs in the preview widget and on a
// window-less context alike. Every GL operation needs the context that owns
// these objects to be current.
class PreviewTextures : private DocumentListener {
public:
    // Minification filter of the level's textures and of the sphere map.
    static constexpr GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;

    // Listens to doc, which must outlive this.
    explicit PreviewTextures(CLevelMapDoc& doc);
    ~PreviewTextures() override;
    PreviewTextures(const PreviewTextures&) = delete;
    PreviewTextures& operator=(const PreviewTextures&) = delete;

    // First set-up of a new context: extension detection, the image library.
    void Initialise();

    // After a change that may concern textures: deletes the textures of rows
    // freed or named anew and loads those named anew (a row whose image
    // cannot be loaded shares row 0's placeholder), then gives every floor and
    // wall the texture of its row (row 0's for a TextureID the table cannot
    // show), every item the shared sphere map and lists, and reloads a sky box
    // whose images changed. Does nothing without a level or a change.
    void Update();

    // Loads the image at path into slot; when it cannot be loaded, slot shares
    // the placeholder (row 0's texture, loaded first if it is not yet); a
    // placeholder that fails too leaves slot 0 (drawn untextured).
    void LoadTexture(GLuint& slot, const std::string& path);

    // Deletes every GL object made here and those of the level's sky box while
    // their context is still current, and leaves the nodes holding none, as if
    // none had been made yet, so that a later context makes them all again.
    // The document's rows, and with them what a save writes, stay as they are.
    void Release();

    // The texture of row k, or 0 (none made, or no such row).
    GLuint RowTexture(int k) const;
    GLuint SphereMapTexture() const { return sphereMapTexture_; }
    GLuint ItemSphereList() const { return itemSphereList_; }
    GLuint ItemCubeList() const { return itemCubeList_; }
    // Changes each time nodes were given other GL objects (by Update or
    // Release), so that what drew with the old ones can tell.
    unsigned Generation() const { return generation_; }

private:
    // What the texture of a row was made from.
    struct Row {
        std::string fileName;
        unsigned naming = 0;
        GLuint texture = 0;
    };

    void DocumentChanged(DocChange change, CSGNode* node) override;
    void NodeAboutToBeDestroyed(CSGNode*) override {}
    void LevelAboutToBeReplaced() override { stale_ = true; }

    // Makes the rows' textures those of the table's rows.
    void SyncRows(const TextureTable& table);
    // Zeroes row k's texture and deletes it unless another row or the sphere
    // map still uses the same name (a row that fell back to the placeholder
    // shares row 0's texture).
    void ReleaseRow(std::size_t k);
    // Hands every node under group the GL objects it draws with.
    void PrepareNodes(CSGGroup& group);

    CLevelMapDoc& doc_;
    std::vector<Row> rows_;
    GLuint sphereMapTexture_ = 0;
    GLuint itemSphereList_ = 0;
    GLuint itemCubeList_ = 0;
    // The sky box last loaded, and from which images.
    const CICubeMapNode* sky_ = nullptr;
    std::string skyBase_;
    bool stale_ = true;
    unsigned generation_ = 0;
};
