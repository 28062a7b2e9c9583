#pragma once

#include "DocumentListener.h"
#include "Item.h"
#include "LevelCheck.h"
#include "LevelLoader.h"
#include "TextureTable.h"
#include "UndoStack.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Item;
class LevelObject;
class SnakeStartMarker;
class TexturedSurface;
class Wall;

// The texture placement values of a floor or wall.
enum class TexturePlacement { TranslationX, TranslationY, ScaleX, ScaleY, RotationDeg };

// The level being edited: its scene tree (in a LevelLoader), its texture
// table, the start marker, the selection, the animation clock, the modified
// flag and the path. Every change of the level goes through one of its edit
// operations, which keep the texture counts, set the modified flag when what
// Save writes changes, and notify the listeners. Needs no window and no GL
// context; GL objects are the preview's, reached only through the GL scope.
class CLevelMapDoc {
public:
    static constexpr const char* defaultCubeMapPath = "../data/CubeMaps/Special/default.png";

    CLevelMapDoc();
    ~CLevelMapDoc();
    CLevelMapDoc(const CLevelMapDoc&) = delete;
    CLevelMapDoc& operator=(const CLevelMapDoc&) = delete;

    // --- The level -----------------------------------------------------------
    // The open level's tree and its special nodes; always set after New or Open.
    LevelLoader* loader() const { return loader_.get(); }
    SnakeStartMarker* startMarker() const { return startMarker_; }
    TextureTable& textures() { return textures_; }
    const TextureTable& textures() const { return textures_; }

    // --- Files -----------------------------------------------------------------
    // Replaces the level by a new one: a 20 x 16 floor, the start marker at the
    // origin, no cube map; no path, not modified.
    void NewLevel();
    // Reads path into a new tree and replaces the level with it only when the
    // file reads and has the four special nodes; otherwise returns false with
    // error naming the file and the reason, and the current level, its path and
    // its modified flag stay. Warnings about what the file holds but the editor
    // will not keep go to openWarnings().
    bool OpenLevel(const std::string& path, std::string& error);
    // Writes the level to path everything-or-nothing. On success path becomes
    // the document's path and the modified flag is cleared; on failure error
    // holds the reason and nothing of the document changes.
    bool SaveLevel(const std::string& path, std::string& error);
    // Writes the level to path as SaveLevel does, but leaves the document's
    // path and modified flag alone (a level to play, a recovery file).
    bool SaveCopy(const std::string& path, std::string& error);
    // What the last successful Open noticed (unknown elements, textures out of
    // the table), one line each; empty after New.
    const std::vector<std::string>& openWarnings() const { return openWarnings_; }

    // What the level check finds in the level as Save would write it (the
    // start marker's place in the settings, the table's texture list). The
    // problems name nodes of this tree, valid until the next edit.
    LevelCheckReport Check();

    // After opening a recovery copy: the level stands for levelPath again, and
    // differs from what is saved there.
    void RestoredFrom(const std::string& levelPath);

    // What became of the level's file since this document last read or wrote it.
    enum class DiskChange { None, Changed, Deleted };
    // Compares the file at path() with what the last Open, Save or restore
    // found there: its size and time first, its content hash when they differ
    // (a file touched but not changed is no change). None without a path.
    DiskChange ChangeOnDisk() const;
    // ChangeOnDisk, each change told once: None again while the file stays as
    // it was when last told, so that one edit behind the editor's back makes
    // one question. Save and Open start afresh.
    DiskChange NewChangeOnDisk();

    // The path of the last Open or Save, empty for a new level.
    const std::string& path() const { return path_; }
    // "Untitled" for a new level, else the path's file name.
    std::string title() const;
    // Whether the level differs from the saved one: the history is away from
    // its clean step (undoing back to it clears the flag), or the flag was set.
    bool IsModified() const;
    // Setting marks the level modified whatever the history; clearing makes
    // the present state the clean one.
    void SetModifiedFlag(bool modified);

    // The box in the plan (x from minX to maxX, z from minZ to maxZ) that
    // holds the floor and every object of the level group, off-floor ones
    // too; numbers that are not finite are passed over. Nothing without a level.
    struct Extent {
        float minX, maxX, minZ, maxZ;
    };
    std::optional<Extent> LevelExtent() const;

    // --- History ---------------------------------------------------------------
    // Every edit operation below is one step; New and Open clear the history.
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    // The name of the step Undo or Redo would take ("Move Wall"), or empty.
    std::string UndoText() const { return undo_.UndoText(); }
    std::string RedoText() const { return undo_.RedoText(); }
    void Undo();
    void Redo();
    // Every edit from BeginEdit to EndEdit is one step named text (a form's
    // Apply over several objects).
    void BeginEdit(const std::string& text) { undo_.BeginGroup(text); }
    void EndEdit();
    // Ends a gesture (a drag, a run of spin clicks): the next edit starts a
    // new step instead of merging into the last.
    void EndGesture();

    // --- Listeners and the GL scope ---------------------------------------------
    void AddListener(DocumentListener* listener);
    void RemoveListener(DocumentListener* listener);
    // Sends DocumentChanged to every listener.
    void UpdateAllViews(DocChange change, CSGNode* node = nullptr);
    // The preview's context made current around fn; nodes that own GL objects
    // are destroyed inside it. Without a scope fn simply runs.
    // Set by the preview while its context exists; empty to clear.
    using GLScope = std::function<void(const std::function<void()>&)>;
    void SetGLScope(GLScope scope) { glScope_ = std::move(scope); }
    bool HasGLScope() const { return bool(glScope_); }

    // --- Selection ----------------------------------------------------------------
    // The object selected last (the one a form shows), or null.
    LevelObject* selection() const { return selection_; }
    // Every selected object, the last selected at the back; their selected
    // flags are the only ones set. The floor is only ever selected alone.
    const std::vector<LevelObject*>& selectedObjects() const { return selected_; }
    // Makes node (a level object of the tree, or null) the selection, with its
    // selected flag the only one set; notifies when it changed.
    void Select(LevelObject* node);
    // Makes nodes (level objects of the tree) the selection, the last of them
    // the one forms show; nulls and repeats are dropped, and the floor among
    // others. Notifies when it changed.
    void SelectObjects(const std::vector<LevelObject*>& nodes);
    // Adds node to the selection, or takes it out when it is in (Ctrl+click).
    // The floor is never added to others: toggling it selects it alone, or
    // nothing when it was.
    void ToggleSelected(LevelObject* node);
    // Selects every wall, item and the start marker.
    void SelectAll();
    // The walls, items and start marker whose position lies in the rectangle
    // between the two corners (edges included), in tree order.
    std::vector<LevelObject*> ObjectsWithin(float x0, float z0, float x1, float z1) const;

    // --- Edit operations --------------------------------------------------------------
    // A special item of type (an extra life unless told) at (x, 0, z),
    // appended to the level group and selected, with times inside the item
    // form's ranges (RespawnTime 20, TTLBeforePicked newItemTTL) and the least
    // amount of the type's range. A type that is no special kind gives null
    // and changes nothing.
    static constexpr float newItemTTL = 5;
    Item* InsertItem(float x, float z, int type = ITEM_LIFE_EXTRA);
    // A wall of size 0 at (x, z), appended and selected, with its use of
    // texture row 0: the start of a wall drag.
    Wall* BeginWall(float x, float z);
    // Sets the wall's centre and size (during a wall drag).
    void SetWallGeometry(Wall* wall, float centerX, float centerZ, float width, float depth);
    // Lays the wall along the line from (ax, az) to (bx, bz) (during a wall
    // drag): its centre midway, its width the line's length, turned to the
    // line's heading, depth thick.
    void SetWallLine(Wall* wall, double ax, double az, double bx, double bz, float depth);
    // Ends a wall drag: a wall still of size 0 is removed again with its
    // texture use, leaving nothing to undo; any other becomes one undo step.
    void EndWall(Wall* wall);
    // Ends a wall drag with no trace: the wall goes with its texture use, and
    // there is nothing to undo.
    void CancelWall(Wall* wall);
    // Moves a wall, an item or the start marker to (x, z); the floor has no position.
    void MoveObject(LevelObject* node, float x, float z);
    // Moves every selected object but the floor by (dx, dz) as one step; the
    // moves of one drag merge into one step until EndGesture.
    void MoveSelection(float dx, float dz);
    // As MoveSelection, for the arrow keys: the nudges of one run of key
    // presses merge into one step until EndGesture.
    void NudgeSelection(float dx, float dz);
    // Takes back the step of the gesture still open (a drag's moves) as if it
    // had never been made: no undo or redo step is left. Returns whether there
    // was one.
    bool CancelGesture();
    // Deletes the selected walls and items as one step; the floor and the
    // start marker stay. Returns whether something was deleted.
    bool DeleteSelection();

    // The side of a wall a handle moves: across its width (its own x axis)
    // or its depth (its own z axis), on the plus or the minus side.
    enum class WallSide { PlusWidth, MinusWidth, PlusDepth, MinusDepth };
    // Moves side of wall to the point (x, z) as seen along that side's axis,
    // the opposite side staying where it is; the size stays within the
    // forms' range. The resizes of one drag merge into one step until EndGesture.
    void ResizeWallSide(Wall* wall, WallSide side, float x, float z);
    // Turns every selected object but the floor by degrees about their
    // common centre (the middle of the box of their positions): the positions
    // turn about it, and walls and the start marker turn by degrees too. One
    // step, the turns of one drag merging until EndGesture.
    void TurnSelection(double degrees);

    // Gives surface the image at path (a row shared by exact name). Refuses,
    // changing nothing and returning false with error, a path that a level
    // cannot store or a table with no row left.
    bool AssignTexture(TexturedSurface* surface, const std::string& path, std::string& error);
    // Sets one texture placement value of surface.
    void SetTexturePlacement(TexturedSurface* surface, TexturePlacement which, float value);

    // Level settings.
    void SetFloorSize(int width, int height);
    void SetNormalItemsNumber(int number);
    void SetSnakeTurningAngle(float degrees);
    void SetSnakeInitialLength(float length);
    void SetSnakeInitialVelocity(float velocity);
    // The level's goal in a campaign (items to eat, points to make; 0: none), one edit.
    void SetGoal(int items, int score);
    // Adds the default cube map at the front of the root (when there is none),
    // or removes the level's cube map.
    void SetCubeMapEnabled(bool enabled);
    // Names the cube map's images; refuses a path a level cannot store.
    bool SetCubeMapBaseName(const std::string& baseName, std::string& error);

    // Selection properties.
    void SetWallSize(Wall* wall, float width, float depth);
    // The angle less its whole turns (in double, so any finite value works).
    void SetWallAngle(Wall* wall, double degrees);
    void SetMarkerAngle(double degrees);
    // Sets the item's type; the amount becomes the least of the new type's
    // range (a type without one, the extra life, keeps it). Choosing the type
    // the item has changes nothing.
    void SetItemType(Item* item, int type);
    void SetItemRespawnTime(Item* item, float seconds);
    void SetItemTTL(Item* item, float seconds);
    void SetItemAmount(Item* item, float amount);

    // --- Clipboard ------------------------------------------------------------------
    // The selected walls and items as scene-file text: their elements in tree
    // order inside a CSGGroup, the walls' texture paths carried in a
    // TexturesNode of their own. Empty when no wall or item is selected (the
    // floor and the start marker are never copied).
    std::string SelectionText() const;
    // Adds every wall and item found in scene-file text, moved by (dx, dz), at
    // the end of the level group, selected, as one step; a wall's texture path
    // is matched or added through the texture table. Returns the last node
    // added, or null, changing nothing, with error saying why: text too big
    // (refused before parsing), no wall or item in it, or a wall or item that
    // breaks a rule of PasteRefusal.
    LevelObject* PasteText(const std::string& text, float dx, float dz, std::string& error);

    // --- Animation clock -----------------------------------------------------------
    // Whether the preview animates; a change is told as DocChange::Animation.
    bool IsAnimating() const { return animate_; }
    void SetAnimating(bool on);
    void ToggleAnimation() { SetAnimating(!animate_); }
    // The time the preview's animations show, in seconds; kept across levels.
    float AnimationTime() const { return animTime_; }
    void SetAnimationTime(float seconds) { animTime_ = seconds; }
    // The clock's last reading (seconds since start).
    float LastClock() const { return lastClock_; }
    // Advances the clock to now; the animation time grows by the time since
    // the last reading only while animating.
    void AdvanceClock(float now);
    // Takes now as the last reading without animating the time since the one before.
    void SyncClock(float now) { lastClock_ = now; }

private:
    // Empties the document (listeners told first), the GL scope around it.
    void DeleteContents();
    // Unlinks node from its group and destroys it, telling the listeners first.
    void DestroyNode(CSGNode* node);
    // Pushes a step already done, wrapping its undo and redo with the
    // notifications, and notifies for the doing.
    void Record(UndoStep step, DocChange change, CSGNode* node);
    void Notify(DocChange change, CSGNode* node, bool wasModified);
    // A node out of the tree and where it was.
    struct TreeSlot {
        std::unique_ptr<CSGNode> node;
        CSGGroup* group = nullptr;
        std::size_t index = 0;
    };
    // Takes nodes out of the tree at once, the listeners told of each first
    // and of the smaller selection once; slot k holds nodes[k] and its place
    // among its group's children before any of them left (nothing for a node
    // not in the tree).
    std::vector<TreeSlot> DetachAll(const std::vector<CSGNode*>& nodes);
    std::unique_ptr<CSGNode> Detach(CSGNode* node);
    // Puts every held node back at the place its slot names.
    void AttachAll(std::vector<TreeSlot>& slots);
    // Puts node at index of group (at the end when past it).
    void Attach(CSGGroup* group, std::size_t index, std::unique_ptr<CSGNode> node);
    // The step of nodes put into the tree (removed empty), or taken out of it
    // (removed as DetachAll gave them), with the texture rows before and after.
    void RecordTreeChange(const std::string& text, std::vector<CSGNode*> nodes, std::vector<TreeSlot> removed,
                         std::vector<TextureEntry> rowsBefore);
    // The selection becomes nodes (already filtered), flags and notification included.
    void SetSelection(std::vector<LevelObject*> nodes);
    // Moves the selection but the floor as one step merging under mergeKey.
    void MoveSelected(float dx, float dz, const char* mergeKey);
    // Makes the texture rows those given.
    void RestoreRows(const std::vector<TextureEntry>& rows);
    // *field = value as one step (nothing when unchanged).
    template <typename T>
    void SetField(T* field, T value, const std::string& text, DocChange change, CSGNode* node,
                  const std::string& mergeKey = {});
    // Both fields at once as one step (nothing when both are unchanged).
    template <typename T, typename U>
    void SetFields(T* first, T firstValue, U* second, U secondValue, const std::string& text, DocChange change,
                   CSGNode* node);
    // Runs fn on the tree as Save writes it: the settings with the start
    // marker's place and heading, the texture list from the table; puts the
    // tree back afterwards and returns what fn returned.
    template <typename Fn>
    auto AsSaved(Fn&& fn);
    void InstallLevel(std::unique_ptr<LevelLoader> loader, const std::string& path);
    // Remembers what the file at path_ holds now, as read or written.
    void RememberDisk();

    // A file as last seen: whether it existed, its size, time and content hash.
    struct DiskStamp {
        bool exists = false;
        long long size = 0;
        long long mtimeNs = 0;
        unsigned long long hash = 0;
    };
    static DiskStamp StampOf(const std::string& path, const DiskStamp* known);
    static DiskChange Compare(const DiskStamp& now, const DiskStamp& then);

    std::unique_ptr<LevelLoader> loader_;
    SnakeStartMarker* startMarker_ = nullptr;
    LevelObject* selection_ = nullptr;
    std::vector<LevelObject*> selected_;
    TextureTable textures_;
    std::string path_;
    UndoStack undo_;
    bool forcedModified_ = false;
    std::vector<std::string> openWarnings_;
    GLScope glScope_;
    bool animate_ = false;
    float animTime_ = 0;
    float lastClock_ = 0;
    std::vector<DocumentListener*> listeners_;
    DiskStamp disk_;
    std::optional<DiskStamp> told_;
};

// The selection type's name shown by the editor: "NONE", "LEVEL_FLOOR",
// "WALL", "ITEM_LIFE_EXTRA" ... "ITEM_DECREASE_SPEED", "SNAKE_START_POSITION",
// or "UNKNOWN" (any other node, a normal or hand-made item type included).
// Decided by the node's C++ type first: a type code alone can lie.
const char* SelectionTypeName(const CSGNode* node);
// The item type of a special item (17..21) or 0 for any other node.
int SpecialItemType(const CSGNode* node);
