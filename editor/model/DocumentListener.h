#pragma once

class CSGNode;

// What an update notification is about.
enum class DocChange {
    // A new level replaced the old one (New, Open).
    Level,
    // Another node became the selection, or none.
    Selection,
    // A node was added, removed or had one of its values changed.
    Node,
    // A node moved during a drag (no form field shows a position).
    NodeMoved,
    // Floor size, game settings or cube map.
    LevelSettings,
    // Texture rows or a surface's texture or placement.
    Textures,
    // Path, title or modified flag.
    Title,
    // The preview's animation was turned on or off; nothing in the level changed.
    Animation,
};

// Receives the document's notifications. Views and forms refresh on
// DocumentChanged; dialogs and mouse gestures that keep a node pointer let go
// of it on NodeAboutToBeDestroyed and LevelAboutToBeReplaced, which come while
// the node still exists.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // node is the node concerned, or null when the change is not about one.
    virtual void DocumentChanged(DocChange change, CSGNode* node) = 0;
    virtual void NodeAboutToBeDestroyed(CSGNode* node) = 0;
    virtual void LevelAboutToBeReplaced() = 0;
};
