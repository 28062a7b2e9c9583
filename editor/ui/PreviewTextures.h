#pragma once

#include <GL/gl.h>

#include <string>

class CLevelMapDoc;
class CSGGroup;

// The GL side of the document's texture table, and the keeper of every GL
// object the document names (row textures, the items' sphere map and display
// lists): it carries out the table's queues and hands floors, walls and items
// their GL objects. Plain C++ over a current GL context, so that it runs in
// the preview widget and on a window-less context alike. Every operation needs
// the context that owns the document's GL objects to be current.
class PreviewTextures {
public:
    // Minification filter of the level's textures and of the sphere map.
    static constexpr GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;

    explicit PreviewTextures(CLevelMapDoc& doc);

    // First set-up of a new context: extension detection, the image library.
    void Initialise();

    // When the table is dirty: releases the rows queued for release, loads the
    // rows queued for loading (in that order, so that a row both freed and
    // taken again ends with a fresh texture), prepares the level's nodes and
    // clears the flag. Does nothing without a level.
    void Update();

    // Loads the image at path into slot; when it cannot be loaded, slot shares
    // the placeholder (row 0's texture, loaded first if it is not yet); a
    // placeholder that fails too leaves slot 0 (drawn untextured).
    void LoadTexture(GLuint& slot, const std::string& path);

    // Gives every floor and wall under group whose texture is pending the
    // texture of its row (row 0 for a TextureID the table cannot show), and
    // every item whose lists are pending the shared sphere map and display
    // lists. Decided by C++ type, whatever type code a node reports.
    void PrepareNodes(CSGGroup& group);

    // Deletes every GL object the document names and those of the level's sky
    // box, while their context is still current, and leaves the document as if
    // none had been made yet: names zeroed, every row with an image queued for
    // loading again, every surface, item and sky box pending. The table's rows,
    // and with them what a save writes, stay as they are.
    void Release();

private:
    // Zeroes row k's GL name and deletes the texture unless another row or the
    // sphere map still uses the same name (a row that fell back to the
    // placeholder shares row 0's texture).
    void ReleaseRow(int k);

    CLevelMapDoc& doc_;
};
