/*
 * Keeps one level open for editing: its node tree, texture rows, selection, undo history and a
 * stamp of its file on disk. An edit changes the nodes first and then passes Record a step that
 * can reverse and repeat the change, and listeners hear of it each time. Nodes removed by an
 * undoable edit move into TreeSlots owned by the step, so the raw pointers held by older steps
 * stay valid. Texture rows carry use counts, which must agree with the walls and floors in the
 * tree, so steps that alter them restore the rows whole. A level is replaced by DeleteContents
 * followed by InstallLevel, and saved or checked through AsSaved.
 */
#include "CLevelMapDoc.h"
#include "FieldValidation.h"

#include "AtomicFile.h"
#include "CICubeMapNode.h"
#include "ChosenPath.h"
#include "EditViewMath.h"
#include "PasteCheck.h"
#include "RegularFile.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelHash.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SceneWalk.h"
#include "SceneWriter.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "ValueRanges.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <cstdio>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <unordered_map>

namespace {

// Floors and walls are the surfaces that use texture rows.
TexturedSurface* surfaceOf(CSGNode& node)
{
    // A cast across the class hierarchy, null for a node that is no textured surface, so callers
    // must test the result.
    return dynamic_cast<TexturedSurface*>(&node);
}

} // namespace

const char* SelectionTypeName(const CSGNode* node)
{
    if (!node)
        return "NONE";
    auto* object = dynamic_cast<const LevelObject*>(node);
    return object ? object->TypeName() : "UNKNOWN";
}

// Gives 0 for a null node, for a node that is no item and for an item of an ordinary kind. The
// cast of a null pointer is null, so null needs no test of its own.
int SpecialItemType(const CSGNode* node)
{
    auto* item = dynamic_cast<const Item*>(node);
    return item && ItemKinds::isSpecial(item->ItemTypeID) ? item->ItemTypeID : 0;
}

CLevelMapDoc::CLevelMapDoc()
{
    // glScope_ is looked up when the hook runs, not here, so a scope set after construction is
    // still used when the history releases what it holds.
    undo_.releaseScope = [this](const std::function<void()>& fn) {
        if (glScope_)
            glScope_(fn);
        else
            fn();
    };
}

CLevelMapDoc::~CLevelMapDoc()
{
    // With the listeners gone first, DeleteContents has nobody to notify, so no view is called
    // about a document that is half destroyed.
    listeners_.clear();
    undo_.Clear();
    DeleteContents();
}

// --- Files ---------------------------------------------------------------------

void CLevelMapDoc::DeleteContents()
{
    // Told before anything is freed, so a listener can still let go of pointers into the old tree.
    // The loop runs over a copy because a listener may change the list during its call.
    for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
        listener->LevelAboutToBeReplaced();
    // Deleted nodes kept for undo belong to the level going away.
    undo_.Clear();
    // These are plain pointers into the tree that loader_ owns, so they are cleared before the
    // nodes are destroyed.
    selection_ = nullptr;
    selected_.clear();
    startMarker_ = nullptr;
    if (loader_) {
        // Both the clearing of the tree and the end of the loader must happen inside glScope_ when
        // there is one, as node destructors run in each.
        auto destroy = [this] {
            loader_->Clear();
            loader_.reset();
        };
        if (glScope_)
            glScope_(destroy);
        else
            destroy();
    }
    textures_.Empty();
    openWarnings_.clear();
}

// Takes over a complete level. DeleteContents must have run before, and the loader must have a
// levelGroup, which is used below without a test. An empty path stands for a level that has no
// file yet.
void CLevelMapDoc::InstallLevel(std::unique_ptr<LevelLoader> loader, const std::string& path)
{
    loader_ = std::move(loader);
    // The snake's start is stored as four numbers in the settings node, but is edited as an object
    // in the tree. From here on the marker holds the current values, and AsSaved copies them back
    // for writing.
    auto marker = std::make_unique<SnakeStartMarker>();
    if (GameSettingsNode* settings = loader_->gameSettings) {
        marker->x = settings->SnakeInitialPosX;
        marker->y = settings->SnakeInitialPosY;
        marker->z = settings->SnakeInitialPosZ;
        marker->angle = settings->SnakeInitialOrientationAngle;
    }
    // The plain pointer is taken before the group becomes the owner through the move below.
    startMarker_ = marker.get();
    auto& children = loader_->levelGroup->children;
    children.insert(children.begin(), std::move(marker));
    path_ = path;
    undo_.Clear();
    forcedModified_ = false;
    // Sent last, when the path, history and flags already describe the new level, because
    // listeners may read them during the call.
    UpdateAllViews(DocChange::Level);
    UpdateAllViews(DocChange::Title);
}

void CLevelMapDoc::NewLevel()
{
    DeleteContents();
    auto loader = std::make_unique<LevelLoader>();
    auto group = std::make_unique<LevelGroupNode>();
    // Each special node is reached through a plain pointer in the loader, noted here before
    // ownership moves into the tree. All four that OpenLevel demands (settings, textures, group,
    // floor) are made here too.
    loader->levelGroup = group.get();
    auto floor = std::make_unique<LevelFloor>();
    loader->levelFloor = floor.get();
    group->AddChild(std::move(floor));
    loader->root.AddChild(std::move(group));
    textures_.ResetForNewLevel();
    auto textureList = std::make_unique<TexturesNode>();
    loader->textures = textureList.get();
    // Inserted at the front, and the settings node then goes in front of it, so the root's
    // children end up as settings, textures, group.
    loader->root.children.insert(loader->root.children.begin(), std::move(textureList));
    auto settings = std::make_unique<GameSettingsNode>();
    loader->gameSettings = settings.get();
    loader->root.children.insert(loader->root.children.begin(), std::move(settings));
    InstallLevel(std::move(loader), {});
}

namespace {

// What an editor killed while saving the level at path left beside it.
void removeLeftSaves(const std::string& path)
{
    const std::filesystem::path file(path);
    // A bare file name has no parent path, so "a.xml" is looked for in "." while "levels/a.xml" is
    // looked for in "levels".
    removeLeftTemporaries(file.has_parent_path() ? file.parent_path() : ".", file.filename().string());
}

} // namespace

// Reads into a loader of its own, so that every refusal returns with the current level untouched.
// On failure error holds the path and the reason.
bool CLevelMapDoc::OpenLevel(const std::string& path, std::string& error)
{
    XmlDocument doc;
    doc.skippedOutput = nullptr;
    doc.diagnostics = nullptr;
    auto loader = std::make_unique<LevelLoader>();
    loader->diagnostics = nullptr;
    if (!loader->Load(path, doc)) {
        error = path + ": " + doc.errorMessage;
        if (doc.errorLine > 0)
            error += " at line " + std::to_string(doc.errorLine);
        return false;
    }
    // Done only once the file has loaded, so a failed open removes nothing from the directory.
    removeLeftSaves(path);
    // Picks the first absent node for the message, or null when all four are there.
    const char* missing = !loader->gameSettings ? "GameSettingsNode"
                          : !loader->textures   ? "TexturesNode"
                          : !loader->levelGroup ? "LevelGroupNode"
                          : !loader->levelFloor ? "LevelFloor"
                                                : nullptr;
    if (missing) {
        error = path + ": the level has no " + missing;
        return false;
    }
    // The special nodes must be where the editor draws and saves them.
    if (!loader->root.FindParent(loader->levelGroup) || !loader->levelGroup->FindParent(loader->levelFloor)) {
        error = path + ": the level's LevelFloor is not inside its LevelGroupNode";
        return false;
    }

    // The last refusal lies above this line; from here on the old level is given up.
    DeleteContents();
    // The list moves out of the node into the table. While the level is open the node's own list
    // stays empty, and AsSaved fills it only for the time of a write or a check.
    std::vector<std::string> fileList = std::move(loader->textures->textures);
    loader->textures->textures.clear();
    textures_.ResetForOpenedLevel(fileList);
    int outside = 0;
    ForEachNode(loader->root, [&](CSGNode& node) {
        // Only the level's own list is ever read for textures, but every list
        // spends the one allowance a load has for entries: left full, an unused
        // one would make the level unreadable once its own list grows.
        if (auto* list = dynamic_cast<TexturesNode*>(&node); list && list != loader->textures)
            list->textures.clear();
        TexturedSurface* surface = surfaceOf(node);
        if (!surface)
            return;
        int row = surface->GetTextureID();
        if (!textures_.IsUsableRow(row)) {
            // Drawn and counted as the placeholder, as the game draws them.
            surface->SetTextureID(0);
            row = 0;
            ++outside;
        }
        // Each surface counts exactly one use, either of its own row or of row 0. Two walls on row
        // 2 and one with an unusable ID give two uses of row 2 and one of row 0.
        textures_.AddUse(row);
    });
    if (outside > 0)
        openWarnings_.push_back(std::to_string(outside) +
                                " floor or wall texture(s) name no entry of the level's texture list that "
                                "the editor can show; they now use the placeholder (TextureID 0).");
    // Row 0 is the placeholder, so list entries start at row 1 and a table of MAX_TEXTURES rows
    // has room for one entry fewer. A list of exactly MAX_TEXTURES entries is therefore already
    // one too long.
    if (int(fileList.size()) >= TextureTable::MAX_TEXTURES)
        openWarnings_.push_back("The texture list has " + std::to_string(fileList.size()) +
                                " entries; entries from " + std::to_string(TextureTable::MAX_TEXTURES) +
                                " on are kept but never shown (the game reads at most " +
                                std::to_string(TextureTable::MAX_TEXTURES - 1) + ").");
    if (!loader->unknownElements.empty()) {
        // The set names each kind of element once, in sorted order, however often it occurs in the
        // file.
        std::set<std::string> names;
        for (const auto& unknown : loader->unknownElements)
            names.insert(unknown.name);
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        openWarnings_.push_back("Elements the editor does not know were skipped and will not be saved: " + list +
                                ".");
    }
    // Held in a local while InstallLevel sends its notifications, and put back afterwards.
    std::vector<std::string> warnings = std::move(openWarnings_);
    InstallLevel(std::move(loader), path);
    openWarnings_ = std::move(warnings);
    // Stamps path_, so it has to follow InstallLevel, which sets it.
    RememberDisk();
    return true;
}

// Runs fn while the tree looks as it does in the file, then returns the tree to its editing state
// and passes on fn's result. There must be an open level, and fn must return a value, since the
// result is kept across the restore.
template <typename Fn>
auto CLevelMapDoc::AsSaved(Fn&& fn)
{
    // The settings node keeps the start values of the file the level came
    // from, and the texture list lives in the table: only what is written
    // (or checked as written) carries the marker's values and the table's list.
    GameSettingsNode* settings = loader_->gameSettings;
    // A copy of the whole node, assigned back below, so the values the level was opened with
    // survive the write.
    GameSettingsNode before = *settings;
    settings->SnakeInitialOrientationAngle = startMarker_->angle;
    settings->SnakeInitialPosX = startMarker_->x;
    settings->SnakeInitialPosY = startMarker_->y;
    settings->SnakeInitialPosZ = startMarker_->z;
    loader_->textures->textures = textures_.FileList();
    auto result = fn();
    // Emptied rather than restored, because outside this function the node's list is kept empty
    // and the table holds the real one.
    loader_->textures->textures.clear();
    *settings = before;
    return result;
}

// Writes the level without touching path_, the history or the disk stamp, so the document is as
// modified afterwards as before. SaveLevel adds those changes on top.
bool CLevelMapDoc::SaveCopy(const std::string& path, std::string& error)
{
    if (!loader_) {
        error = "there is no level";
        return false;
    }
    bool ok = AsSaved([&] { return SaveSceneFile(loader_->root, path, error); });
    if (!ok)
        error = path + ": " + error;
    return ok;
}

LevelCheckReport CLevelMapDoc::Check()
{
    if (!loader_)
        return {};
    return AsSaved([this] {
        // The parts point into the live tree and at the texture list that AsSaved empties again,
        // so the check has to finish inside this call.
        LevelParts parts;
        parts.root = &loader_->root;
        parts.gameSettings = loader_->gameSettings;
        parts.textures = &loader_->textures->textures;
        parts.cubeMap = loader_->cubeMap;
        parts.levelGroup = loader_->levelGroup;
        parts.levelFloor = loader_->levelFloor;
        return CheckLevel(parts);
    });
}

// Nothing in the document changes unless the write succeeded, so after a failed save the level
// still counts as modified. path_ is set before RememberDisk, which stamps the file of that name,
// and the title is announced last.
bool CLevelMapDoc::SaveLevel(const std::string& path, std::string& error)
{
    if (!SaveCopy(path, error))
        return false;
    removeLeftSaves(path);
    path_ = path;
    RememberDisk();
    undo_.SetClean();
    forcedModified_ = false;
    UpdateAllViews(DocChange::Title);
    return true;
}

void CLevelMapDoc::RestoredFrom(const std::string& levelPath)
{
    path_ = levelPath;
    // What is on disk now is what a Save would replace, knowingly.
    RememberDisk();
    // Set apart from the history, so that undoing back to the starting point does not make the
    // level look saved. A save to a file clears it.
    forcedModified_ = true;
    UpdateAllViews(DocChange::Title);
}

// Describes the file at path by size, time and content hash. When known has the same size and time
// its hash is taken over and the file is not read, which keeps repeated checks cheap. An empty
// path or a failed stat gives the default stamp.
CLevelMapDoc::DiskStamp CLevelMapDoc::StampOf(const std::string& path, const DiskStamp* known)
{
    DiskStamp stamp;
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    // Widened before the multiplication so the product is computed in 64 bits: 5 s and 7 ns become
    // 5000000007.
    stamp.mtimeNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    if (known && known->exists && known->size == stamp.size && known->mtimeNs == stamp.mtimeNs) {
        stamp.hash = known->hash;
        return stamp;
    }
    std::string bytes, error;
    // A file that cannot be read (gone a moment later, a directory now) is
    // told from every readable one by a hash no content gives.
    stamp.hash = readRegularFile(path, XmlDocument::maxFileSize, bytes, error) ? levelHash(bytes) : ~0ull;
    return stamp;
}

// The time takes no part: a file that was touched, or rewritten with the same bytes, counts as
// unchanged. A file missing in both stamps is no change either.
CLevelMapDoc::DiskChange CLevelMapDoc::Compare(const DiskStamp& now, const DiskStamp& then)
{
    if (!now.exists)
        return then.exists ? DiskChange::Deleted : DiskChange::None;
    if (!then.exists || now.size != then.size || now.hash != then.hash)
        return DiskChange::Changed;
    return DiskChange::None;
}

// Makes the present file the version the document knows, and forgets any change already reported
// against the former one.
void CLevelMapDoc::RememberDisk()
{
    disk_ = StampOf(path_, nullptr);
    told_.reset();
}

// Measures against the last version opened, saved or restored over, and answers the same however
// often it is asked. NewChangeOnDisk is the variant that reports a change once.
CLevelMapDoc::DiskChange CLevelMapDoc::ChangeOnDisk() const
{
    if (path_.empty())
        return DiskChange::None;
    return Compare(StampOf(path_, &disk_), disk_);
}

// Reports each new state of the file once. With A known, finding B gives Changed and remembers B;
// finding B again gives None; finding C gives Changed. A return to A gives None and clears told_,
// so a later B is reported again.
CLevelMapDoc::DiskChange CLevelMapDoc::NewChangeOnDisk()
{
    if (path_.empty())
        return DiskChange::None;
    // The stamp last reported is the more recent one, so its size and time are likelier to match
    // and spare reading the file.
    DiskStamp now = StampOf(path_, told_ ? &*told_ : &disk_);
    DiskChange change = Compare(now, disk_);
    if (change == DiskChange::None) {
        told_.reset();
        return change;
    }
    if (told_ && Compare(now, *told_) == DiskChange::None)
        return DiskChange::None;
    told_ = now;
    return change;
}

std::string CLevelMapDoc::title() const
{
    if (path_.empty())
        return "Untitled";
    return std::filesystem::path(path_).filename().string();
}

// Two sources are needed: the history knows whether its position is the saved one, and the flag
// covers a level that differs from its file without any step to show for it.
bool CLevelMapDoc::IsModified() const
{
    return forcedModified_ || !undo_.IsClean();
}

// Setting the flag leaves the history alone, while clearing it also marks the present history
// position as clean. Both are needed, since IsModified is true if either says so.
void CLevelMapDoc::SetModifiedFlag(bool modified)
{
    bool before = IsModified();
    if (modified) {
        forcedModified_ = true;
    } else {
        forcedModified_ = false;
        undo_.SetClean();
    }
    if (IsModified() != before)
        UpdateAllViews(DocChange::Title);
}

// --- Listeners -------------------------------------------------------------------

void CLevelMapDoc::AddListener(DocumentListener* listener)
{
    // A listener is held once, so adding it again does not make it hear each change twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CLevelMapDoc::RemoveListener(DocumentListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Goes over a copy so the list may change meanwhile. Each entry is looked up in the real list
// before the call, as an earlier listener may have removed and destroyed it; the lookup compares
// the pointer without using it.
void CLevelMapDoc::UpdateAllViews(DocChange change, CSGNode* node)
{
    // A listener may remove itself (a dialog closing on the notification).
    for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->DocumentChanged(change, node);
}


// --- Selection ---------------------------------------------------------------------

void CLevelMapDoc::SetSelection(std::vector<LevelObject*> nodes)
{
    // The order counts in this comparison, because the last node is the primary one: going from
    // {a, b} to {b, a} is a real change.
    if (nodes == selected_)
        return;
    // The flag in each node mirrors membership of selected_. Old flags are cleared before the new
    // ones are set, so a node in both lists ends up marked. The nodes in the old list must still
    // be alive here.
    for (LevelObject* node : selected_)
        node->selected = false;
    selected_ = std::move(nodes);
    for (LevelObject* node : selected_)
        node->selected = true;
    // The last node chosen is the one handed out as the single selection, and null stands for
    // none.
    selection_ = selected_.empty() ? nullptr : selected_.back();
    UpdateAllViews(DocChange::Selection, selection_);
}

void CLevelMapDoc::Select(LevelObject* node)
{
    SetSelection(node ? std::vector<LevelObject*>{node} : std::vector<LevelObject*>{});
}

// Cleans the list before it becomes the selection: nulls are dropped and a repeated node keeps its
// first place.
void CLevelMapDoc::SelectObjects(const std::vector<LevelObject*>& nodes)
{
    std::vector<LevelObject*> kept;
    kept.reserve(nodes.size());
    std::set<const LevelObject*> seen;
    for (LevelObject* node : nodes)
        if (node && seen.insert(node).second)
            kept.push_back(node);
    // The floor can be selected only alone. A list of floor and wall becomes just the wall, while
    // the floor by itself stays.
    if (kept.size() > 1)
        std::erase_if(kept, [](LevelObject* node) { return dynamic_cast<LevelFloor*>(node) != nullptr; });
    SetSelection(std::move(kept));
}

void CLevelMapDoc::ToggleSelected(LevelObject* node)
{
    if (!node)
        return;
    // Works on a copy, since SetSelection compares the new list with selected_. From {w1, w2},
    // toggling w1 gives {w2}, then toggling the floor gives {floor}, and toggling w1 once more
    // gives {w1}.
    std::vector<LevelObject*> nodes = selected_;
    if (node->selected) {
        std::erase(nodes, node);
    } else if (dynamic_cast<LevelFloor*>(node)) {
        nodes = {node};
    } else {
        std::erase_if(nodes, [](LevelObject* n) { return dynamic_cast<LevelFloor*>(n) != nullptr; });
        nodes.push_back(node);
    }
    SetSelection(std::move(nodes));
}

namespace {

// The objects of a level that can be moved and selected together: walls,
// items and the start marker, in tree order.
template <typename Fn>
void forEachPlaced(CSGGroup& group, Fn&& fn)
{
    walkScene(group, [&](CSGNode& node) {
        if (auto* object = dynamic_cast<LevelObject*>(&node); object && !dynamic_cast<LevelFloor*>(object))
            fn(*object);
        return WalkNext::Continue;
    });
}

} // namespace

// The box in x and z around the floor and every placed object, or nothing when there is no level
// or no finite point to measure.
std::optional<CLevelMapDoc::Extent> CLevelMapDoc::LevelExtent() const
{
    if (!loader_ || !loader_->levelGroup)
        return std::nullopt;
    std::optional<Extent> extent;
    // The first finite point starts the box as a single point and later ones widen it. Points that
    // are not finite are skipped, as one of them would make the whole extent useless.
    auto add = [&](float x, float z) {
        if (!std::isfinite(x) || !std::isfinite(z))
            return;
        if (!extent)
            extent = Extent{x, x, z, z};
        extent->minX = std::min(extent->minX, x);
        extent->maxX = std::max(extent->maxX, x);
        extent->minZ = std::min(extent->minZ, z);
        extent->maxZ = std::max(extent->maxZ, z);
    };
    if (const LevelFloor* floor = loader_->levelFloor) {
        // The floor is centred on the origin, so a floor of 40 by 30 spans -20 to 20 in x and -15
        // to 15 in z.
        add(-floor->Width / 2, -floor->Heigth / 2);
        add(floor->Width / 2, floor->Heigth / 2);
    }
    forEachPlaced(*loader_->levelGroup, [&](LevelObject& object) {
        // Bounds are asked for at one fixed time, so the extent does not shift with the animation.
        // An object without bounds counts by its position.
        if (auto box = object.Bounds(PLAN_VIEW_TIME)) {
            add(box->low[0], box->low[2]);
            add(box->high[0], box->high[2]);
        } else {
            add(object.x, object.z);
        }
    });
    return extent;
}

void CLevelMapDoc::SelectAll()
{
    if (!loader_)
        return;
    std::vector<LevelObject*> all;
    forEachPlaced(*loader_->levelGroup, [&](LevelObject& object) { all.push_back(&object); });
    SetSelection(std::move(all));
}

// Tests an object's position, not its outline: a wall that reaches into the rectangle but has its
// centre outside is not found. Positions on the edge count as inside.
std::vector<LevelObject*> CLevelMapDoc::ObjectsWithin(float x0, float z0, float x1, float z1) const
{
    std::vector<LevelObject*> found;
    if (!loader_)
        return found;
    // The corners may come in any order, as a rectangle can be dragged in any direction.
    const float minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const float minZ = std::min(z0, z1), maxZ = std::max(z0, z1);
    forEachPlaced(*loader_->levelGroup, [&](LevelObject& object) {
        if (object.x >= minX && object.x <= maxX && object.z >= minZ && object.z <= maxZ)
            found.push_back(&object);
    });
    return found;
}

// --- Undoable steps ------------------------------------------------------------------

void CLevelMapDoc::Record(UndoStep step, DocChange change, CSGNode* node)
{
    // The caller has already applied the change, and this only stores it. The modified state must
    // be read before Push, which moves the history off its clean position.
    bool wasModified = IsModified();
    // The bare actions are moved out first because the wrappers stored in their place call them.
    auto undo = std::move(step.undo);
    auto redo = std::move(step.redo);
    // The history moves its position around these, so Undo and Redo
    // themselves tell of a changed modified flag.
    step.undo = [this, undo, change, node] {
        undo();
        UpdateAllViews(change, node);
    };
    step.redo = [this, redo, change, node] {
        redo();
        UpdateAllViews(change, node);
    };
    undo_.Push(std::move(step));
    Notify(change, node, wasModified);
}

void CLevelMapDoc::Notify(DocChange change, CSGNode* node, bool wasModified)
{
    UpdateAllViews(change, node);
    if (IsModified() != wasModified)
        UpdateAllViews(DocChange::Title);
}

void CLevelMapDoc::Undo()
{
    bool before = IsModified();
    undo_.Undo();
    if (IsModified() != before)
        UpdateAllViews(DocChange::Title);
}

void CLevelMapDoc::Redo()
{
    bool before = IsModified();
    undo_.Redo();
    if (IsModified() != before)
        UpdateAllViews(DocChange::Title);
}

void CLevelMapDoc::EndEdit()
{
    bool before = IsModified();
    undo_.EndGroup();
    if (IsModified() != before)
        UpdateAllViews(DocChange::Title);
}

// Successive changes with the same merge key can join into one undo step; this closes that run, so
// the next drag of the same object becomes a step of its own.
void CLevelMapDoc::EndGesture()
{
    undo_.EndMerging();
}

// Moves the nodes out of the tree without destroying them. Slot k belongs to nodes[k] and tells
// its group and the index it had before anything was removed, which AttachAll needs. A node not
// found in the tree leaves its slot without a group, and so does the second mention of a repeated
// one.
std::vector<CLevelMapDoc::TreeSlot> CLevelMapDoc::DetachAll(const std::vector<CSGNode*>& nodes)
{
    std::vector<TreeSlot> slots(nodes.size());
    std::unordered_map<const CSGNode*, std::size_t> wanted;
    wanted.reserve(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k)
        wanted.emplace(nodes[k], k);
    // One walk finds every node's place: looking each up alone made a
    // selection of n objects cost n walks.
    std::vector<CSGGroup*> groups;
    std::size_t found = 0;
    auto look = [&](CSGGroup& group) {
        bool any = false;
        for (std::size_t i = 0; i < group.children.size(); ++i) {
            auto known = wanted.find(group.children[i].get());
            // A node that has its slot is passed over, so a group looked at twice does not add to
            // found twice and stop the walk too soon.
            if (known == wanted.end() || slots[known->second].group)
                continue;
            slots[known->second].group = &group;
            slots[known->second].index = i;
            any = true;
            ++found;
        }
        if (any)
            groups.push_back(&group);
    };
    look(loader_->root);
    walkScene(loader_->root, [&](CSGNode& node) {
        // Ends the walk as soon as all nodes are placed, which spares the rest of a large level.
        if (found == nodes.size())
            return WalkNext::Stop;
        // The plain type test comes first, so the dynamic cast is made only for groups.
        if (node.GetNodeType() == NODE_GROUP)
            if (auto* group = dynamic_cast<CSGGroup*>(&node))
                look(*group);
        return WalkNext::Continue;
    });
    // Listeners hear of every node while all of them are still in their places. This is also sent
    // for nodes that the undo history keeps alive, since they leave the level all the same.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        if (slots[k].group)
            for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
                listener->NodeAboutToBeDestroyed(nodes[k]);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (!slots[k].group)
            continue;
        // Moving a node out leaves a null in its place, so the indexes noted for the others still
        // hold. Taking b and d from a, b, c, d leaves a, null, c, null, and the single pass below
        // closes the gaps to a, c.
        slots[k].node = std::move(slots[k].group->children[slots[k].index]);
        // The loader's shortcut must not go on pointing at a node that is out of the level.
        if (slots[k].node.get() == loader_->cubeMap)
            loader_->cubeMap = nullptr;
    }
    for (CSGGroup* group : groups)
        std::erase(group->children, nullptr);
    bool selectedGone = std::any_of(slots.begin(), slots.end(), [](const TreeSlot& slot) {
        auto* object = dynamic_cast<LevelObject*>(slot.node.get());
        return object && object->selected;
    });
    // The nodes sit in slots and are still alive, so SetSelection can clear their flags. It has to
    // happen before the slots are handed on, as the caller may free the nodes.
    if (selectedGone) {
        std::vector<LevelObject*> rest = selected_;
        std::erase_if(rest, [&](LevelObject* object) { return wanted.count(object) != 0; });
        SetSelection(std::move(rest));
    }
    return slots;
}

// The result is null when the node is not in the tree.
std::unique_ptr<CSGNode> CLevelMapDoc::Detach(CSGNode* node)
{
    return std::move(DetachAll({node}).front().node);
}

void CLevelMapDoc::AttachAll(std::vector<TreeSlot>& slots)
{
    // Each group is rebuilt once, its returning nodes merged in at the
    // places they had: inserting them one by one moved the rest each time.
    std::unordered_map<CSGGroup*, std::vector<TreeSlot*>> byGroup;
    // Slots without a node or group belong to nodes that were never found, and there is nothing to
    // put back for them.
    for (TreeSlot& slot : slots)
        if (slot.node && slot.group)
            byGroup[slot.group].push_back(&slot);
    for (auto& [group, returning] : byGroup) {
        // The merge below compares each slot's index with the length built so far, which works
        // only with the indexes in rising order.
        std::stable_sort(returning.begin(), returning.end(),
                         [](const TreeSlot* a, const TreeSlot* b) { return a->index < b->index; });
        std::vector<std::unique_ptr<CSGNode>> merged;
        merged.reserve(group->children.size() + returning.size());
        auto stay = group->children.begin();
        for (TreeSlot* slot : returning) {
            // Fills up with nodes that stayed until the old index is reached. With a, c in the
            // group and b at 1 and d at 3 returning, the result is a, b, c, d. When too few
            // stayed, the node simply goes next.
            while (merged.size() < slot->index && stay != group->children.end())
                merged.push_back(std::move(*stay++));
            // The counterpart of DetachAll, which cleared this shortcut when the cube map left the
            // tree.
            if (auto* cubeMap = dynamic_cast<CICubeMapNode*>(slot->node.get()))
                loader_->cubeMap = cubeMap;
            merged.push_back(std::move(slot->node));
        }
        std::move(stay, group->children.end(), std::back_inserter(merged));
        group->children = std::move(merged);
    }
}

void CLevelMapDoc::Attach(CSGGroup* group, std::size_t index, std::unique_ptr<CSGNode> node)
{
    // An index past the end appends. This neither records nor notifies, which is left to the
    // caller.
    index = std::min(index, group->children.size());
    if (auto* cubeMap = dynamic_cast<CICubeMapNode*>(node.get()))
        loader_->cubeMap = cubeMap;
    group->children.insert(group->children.begin() + std::ptrdiff_t(index), std::move(node));
}

// Frees a node for good, with no way to undo it. It is meant for a node that no recorded step
// refers to, such as a wall still being drawn.
void CLevelMapDoc::DestroyNode(CSGNode* node)
{
    std::unique_ptr<CSGNode> owned = Detach(node);
    if (glScope_)
        glScope_([&owned] { owned.reset(); });
    // Frees the node when there is no scope; after the scoped reset above the pointer is already
    // null and this does nothing.
    owned.reset();
    // What was shown of it (a problem of a wall still being drawn) goes too.
    UpdateAllViews(DocChange::Node);
}

// Records an insertion or a removal that has already been made. An empty removed list means the
// nodes were inserted, otherwise it holds the slots they left. The rows after the change are read
// from textures_ here, so the caller must have finished with them, while rowsBefore is the state
// undo returns to.
void CLevelMapDoc::RecordTreeChange(const std::string& text, std::vector<CSGNode*> nodes,
                                   std::vector<TreeSlot> removed, std::vector<TextureEntry> rowsBefore)
{
    const bool inserted = removed.empty();
    // Owns the nodes whenever they are out of the tree. Both closures and the step share it:
    // takeOut refills it with nodes and their present places, and putBack moves the nodes back
    // into the tree. The same objects come and go, so pointers in other steps stay good.
    auto parked = std::make_shared<std::vector<TreeSlot>>(std::move(removed));
    auto rowsAfter = std::make_shared<std::vector<TextureEntry>>(textures_.rows);
    auto before = std::make_shared<std::vector<TextureEntry>>(std::move(rowsBefore));
    auto takeOut = [this, parked, nodes] { *parked = DetachAll(nodes); };
    auto putBack = [this, parked] { AttachAll(*parked); };
    UndoStep step;
    step.text = text;
    step.keep = parked;
    if (inserted) {
        // The rows are put back whole, use counts included, so no use is added or released here as
        // walls come and go.
        step.undo = [this, takeOut, before] { takeOut(); RestoreRows(*before); };
        step.redo = [this, putBack, rowsAfter] { putBack(); RestoreRows(*rowsAfter); };
    } else {
        step.undo = [this, putBack, before] { putBack(); RestoreRows(*before); };
        step.redo = [this, takeOut, rowsAfter] { takeOut(); RestoreRows(*rowsAfter); };
    }
    Record(std::move(step), DocChange::Node, nullptr);
}

void CLevelMapDoc::RestoreRows(const std::vector<TextureEntry>& rows)
{
    textures_.rows = rows;
}

// Changes one field of a node as an undoable step. The closures hold the field's address, which
// stays valid because a deleted node lives on in the history. Writing the value already there
// records nothing.
template <typename T>
void CLevelMapDoc::SetField(T* field, T value, const std::string& text, DocChange change, CSGNode* node,
                            const std::string& mergeKey)
{
    T old = *field;
    if (old == value)
        return;
    *field = value;
    UndoStep step;
    step.text = text;
    step.undo = [field, old] { *field = old; };
    step.redo = [field, value] { *field = value; };
    step.mergeKey = mergeKey;
    Record(std::move(step), change, node);
}

// Changes two fields in one step, so that a single undo restores the pair. No merge key is given,
// so each call is its own step.
template <typename T, typename U>
void CLevelMapDoc::SetFields(T* first, T firstValue, U* second, U secondValue, const std::string& text,
                             DocChange change, CSGNode* node)
{
    T oldFirst = *first;
    U oldSecond = *second;
    if (oldFirst == firstValue && oldSecond == secondValue)
        return;
    *first = firstValue;
    *second = secondValue;
    UndoStep step;
    step.text = text;
    step.undo = [=] { *first = oldFirst, *second = oldSecond; };
    step.redo = [=] { *first = firstValue, *second = secondValue; };
    Record(std::move(step), change, node);
}

namespace {

// The name a node goes by in the menu's "Undo ..." entries.
std::string kindName(const CSGNode* node)
{
    auto* object = dynamic_cast<const LevelObject*>(node);
    return object ? object->KindName() : "Object";
}

std::string keyOf(const void* object, const char* what)
{
    // The key joins the kind of change with the address, so moves of two different nodes, or a
    // move and a resize of the same wall, do not merge.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s@%p", what, object);
    return buffer;
}

} // namespace

// --- Edit operations -------------------------------------------------------------------

Item* CLevelMapDoc::InsertItem(float x, float z, int type)
{
    // Only special kinds can be inserted. An unknown type, an ordinary one or the lack of a level
    // gives null and changes nothing.
    const ItemKind* kind = ItemKinds::find(type);
    if (!kind || !kind->special || !loader_)
        return nullptr;
    auto item = std::make_unique<Item>(x, 0.0f, z, type, true);
    // The node's own default (1 s) lies below what the item form accepts.
    item->TTLBeforePicked = newItemTTL;
    if (kind->amount)
        item->Amount = kind->amount->low;
    Item* raw = item.get();
    loader_->levelGroup->AddChild(std::move(item));
    // An item uses no texture, so the rows before the insertion are the same as those after it.
    RecordTreeChange("Insert Item", {raw}, {}, textures_.rows);
    Select(raw);
    return raw;
}

// Starts a drag with a wall of size 0 that is in the tree but not in the history. SetWallGeometry
// or SetWallLine then shape it without recording, and EndWall turns the result into one step, or
// CancelWall drops it.
Wall* CLevelMapDoc::BeginWall(float x, float z)
{
    auto wall = std::make_unique<Wall>(x, z, 0.0f, 0.0f);
    Wall* raw = wall.get();
    loader_->levelGroup->AddChild(std::move(wall));
    // The wall takes its use of row 0 from the start, so that deleting it
    // in the middle of the drag gives back exactly what it took.
    textures_.AddUse(0);
    UpdateAllViews(DocChange::Node, raw);
    Select(raw);
    return raw;
}

void CLevelMapDoc::SetWallGeometry(Wall* wall, float centerX, float centerZ, float width, float depth)
{
    // Compared before SetGeometry overwrites the old values.
    bool changed = wall->x != centerX || wall->z != centerZ || wall->Width != width || wall->Depth != depth;
    wall->SetGeometry(centerX, centerZ, width, depth);
    if (changed)
        UpdateAllViews(DocChange::Node, wall);
}

void CLevelMapDoc::SetWallLine(Wall* wall, double ax, double az, double bx, double bz, float depth)
{
    // The wall runs from a to b: its width is the line's length, its centre the midpoint, its
    // angle the line's heading. From (0, 0) to (3, 4) the width is 5 and the centre (1.5, 2). The
    // sums are done in double and narrowed at the end.
    const float angle = float(WithoutWholeTurns(HeadingOf(ax, az, bx, bz)));
    const float length = float(std::hypot(bx - ax, bz - az));
    const float x = float((ax + bx) / 2), z = float((az + bz) / 2);
    // A line of no length keeps the size 0 that EndWall takes for no wall.
    const float thick = length > 0 ? depth : 0;
    if (wall->x == x && wall->z == z && wall->Width == length && wall->Depth == thick &&
        wall->OrientationAngle == angle)
        return;
    wall->SetGeometry(x, z, length, thick);
    wall->OrientationAngle = length > 0 ? angle : 0;
    UpdateAllViews(DocChange::Node, wall);
}

void CLevelMapDoc::EndWall(Wall* wall)
{
    // The wall has held its use of its texture row since BeginWall.
    // A press and release without a move leaves nothing, and nothing to undo.
    if (wall->Width == 0 || wall->Depth == 0) {
        // The row is read and released while the wall still exists; DestroyNode frees it.
        textures_.ReleaseUse(wall->GetTextureID());
        DestroyNode(wall);
        return;
    }
    // A wall that is no longer in the tree has nothing to record.
    auto slot = loader_->root.FindParent(wall);
    if (!slot)
        return;
    // Undo goes back to the level without the wall, so without its use.
    std::vector<TextureEntry> before = textures_.rows;
    // The present rows include this wall's use, so one is taken off for the state before it. If
    // row 0 has 5 uses now, undo leaves it 4.
    if (textures_.IsUsableRow(wall->GetTextureID()))
        --before[std::size_t(wall->GetTextureID())].useCount;
    RecordTreeChange("Create Wall", {wall}, {}, std::move(before));
}

void CLevelMapDoc::CancelWall(Wall* wall)
{
    // The wall is searched for before it is used, so a call for one that has already left the
    // level does nothing.
    if (!loader_ || !loader_->root.FindParent(wall))
        return;
    textures_.ReleaseUse(wall->GetTextureID());
    DestroyNode(wall);
}

void CLevelMapDoc::MoveObject(LevelObject* node, float x, float z)
{
    if (!node || dynamic_cast<LevelFloor*>(node))
        return;
    float oldX = node->x, oldZ = node->z;
    if (oldX == x && oldZ == z)
        return;
    node->x = x;
    node->z = z;
    UndoStep step;
    step.text = "Move " + kindName(node);
    step.undo = [node, oldX, oldZ] { node->x = oldX; node->z = oldZ; };
    step.redo = [node, x, z] { node->x = x; node->z = z; };
    // One key per node lets the many small moves of a drag merge into one step until EndGesture.
    step.mergeKey = keyOf(node, "move");
    Record(std::move(step), DocChange::NodeMoved, node);
}

void CLevelMapDoc::MoveSelected(float dx, float dz, const char* mergeKey)
{
    struct Move {
        LevelObject* node;
        float oldX, oldZ, newX, newZ;
    };
    // Both closures share this list, which keeps the exact old and new positions, so undo and redo
    // do not add up rounding errors as adding the offset again would.
    auto moves = std::make_shared<std::vector<Move>>();
    for (LevelObject* node : selected_) {
        if (dynamic_cast<LevelFloor*>(node))
            continue;
        float x = node->x + dx, z = node->z + dz;
        // Judged for each object alone, so the rest still move. The sum can equal the old value
        // even for a nonzero offset: a float of 100000000 plus 1 stays 100000000.
        if (!std::isfinite(x) || !std::isfinite(z) || (x == node->x && z == node->z))
            continue;
        moves->push_back({node, node->x, node->z, x, z});
        node->x = x;
        node->z = z;
    }
    if (moves->empty())
        return;
    UndoStep step;
    step.text = moves->size() == 1 ? "Move " + kindName(moves->front().node) : "Move Objects";
    step.undo = [moves] {
        for (const Move& m : *moves)
            m.node->x = m.oldX, m.node->z = m.oldZ;
    };
    step.redo = [moves] {
        for (const Move& m : *moves)
            m.node->x = m.newX, m.node->z = m.newZ;
    };
    step.mergeKey = mergeKey;
    // The node is named only when a single one moved; null tells listeners that the change
    // concerns several.
    Record(std::move(step), DocChange::NodeMoved, moves->size() == 1 ? moves->front().node : nullptr);
}

void CLevelMapDoc::MoveSelection(float dx, float dz)
{
    // This key and the one in NudgeSelection differ, so drags and nudges do not merge with each
    // other.
    MoveSelected(dx, dz, "move selection");
}

void CLevelMapDoc::NudgeSelection(float dx, float dz)
{
    MoveSelected(dx, dz, "nudge selection");
}

bool CLevelMapDoc::CancelGesture()
{
    bool before = IsModified();
    // False means the history had no open step to take back, so the caller can give its key or
    // click another meaning.
    if (!undo_.CancelOpen())
        return false;
    if (IsModified() != before)
        UpdateAllViews(DocChange::Title);
    return true;
}

bool CLevelMapDoc::DeleteSelection()
{
    std::vector<CSGNode*> nodes;
    // The start marker and the floor may be selected but are never deleted, since a level needs
    // both. If nothing else is selected the result is false.
    for (LevelObject* node : selected_)
        if (dynamic_cast<Wall*>(node) || dynamic_cast<Item*>(node))
            nodes.push_back(node);
    if (nodes.empty())
        return false;
    std::string text = nodes.size() == 1 ? "Delete " + kindName(nodes.front()) : "Delete Objects";
    // Copied before the uses are released, because undo has to bring back the counts that included
    // these walls.
    std::vector<TextureEntry> before = textures_.rows;
    for (CSGNode* node : nodes)
        if (auto* wall = dynamic_cast<Wall*>(node))
            textures_.ReleaseUse(wall->GetTextureID());
    // The nodes stay alive in the history until the step is dropped.
    std::vector<TreeSlot> removed = DetachAll(nodes);
    RecordTreeChange(text, std::move(nodes), std::move(removed), std::move(before));
    return true;
}

// Drags one side of a wall to the given point while the opposite side stays put. For an unturned
// wall at x 0 with width 4, pulling PlusWidth to x 5 fixes the side at -2, gives a reach of 7 and
// puts the centre at 1.5, provided 7 is within the size range.
void CLevelMapDoc::ResizeWallSide(Wall* wall, WallSide side, float x, float z)
{
    if (!wall || !std::isfinite(x) || !std::isfinite(z))
        return;
    const double turn = double(wall->OrientationAngle) * std::numbers::pi / 180.0;
    // The wall's own axes in the plan, as its placement turns them.
    const bool across = side == WallSide::PlusWidth || side == WallSide::MinusWidth;
    // The unit vector along the dragged dimension in the plan. At 0 degrees the width runs along x
    // and the depth along z; at 90 degrees the width runs along -z and the depth along x.
    const double ax = across ? std::cos(turn) : std::sin(turn);
    const double az = across ? -std::sin(turn) : std::cos(turn);
    const double sign = side == WallSide::PlusWidth || side == WallSide::PlusDepth ? 1 : -1;
    const double half = (across ? wall->Width : wall->Depth) / 2.0;
    const double fixedX = wall->x - sign * ax * half, fixedZ = wall->z - sign * az * half;
    // The distance from the fixed side to the point, measured along that axis only, so moving the
    // pointer alongside the wall's side has no effect. It is negative when the point lies beyond
    // the fixed side.
    const double reach = ((x - fixedX) * ax + (z - fixedZ) * az) * sign;
    // The clamp keeps a wall of the least size when the pointer passes the fixed side, instead of
    // turning it inside out. The centre is worked out from the clamped length, so the fixed side
    // does not move.
    const double length = std::clamp(reach, double(ValueRanges::objectSize.low), double(ValueRanges::objectSize.high));
    const float centreX = float(fixedX + sign * ax * length / 2), centreZ = float(fixedZ + sign * az * length / 2);
    const float width = across ? float(length) : wall->Width, depth = across ? wall->Depth : float(length);
    struct Shape {
        float x, z, width, depth;
    };
    const Shape before{wall->x, wall->z, wall->Width, wall->Depth}, after{centreX, centreZ, width, depth};
    if (before.x == after.x && before.z == after.z && before.width == after.width && before.depth == after.depth)
        return;
    auto apply = [wall](const Shape& shape) { wall->SetGeometry(shape.x, shape.z, shape.width, shape.depth); };
    apply(after);
    UndoStep step;
    step.text = "Resize Wall";
    step.undo = [apply, before] { apply(before); };
    step.redo = [apply, after] { apply(after); };
    step.mergeKey = keyOf(wall, "resize");
    Record(std::move(step), DocChange::Node, wall);
}

// Turns the selected objects as a body about the middle of the box around their positions. A
// single object is its own middle, so it stays in place and only its heading changes.
void CLevelMapDoc::TurnSelection(double degrees)
{
    if (!std::isfinite(degrees) || degrees == 0)
        return;
    struct Turn {
        LevelObject* node;
        float oldX, oldZ, oldAngle, newX, newZ, newAngle;
        float* angle; // the node's heading, or null for an item
    };
    std::vector<Turn> turns;
    // Starting from the infinities lets the first object set all four bounds.
    double minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (LevelObject* node : selected_) {
        if (dynamic_cast<LevelFloor*>(node))
            continue;
        minX = std::min(minX, double(node->x)), maxX = std::max(maxX, double(node->x));
        minZ = std::min(minZ, double(node->z)), maxZ = std::max(maxZ, double(node->z));
        // Walls and the start marker have a heading that turns along. An item has none, so its
        // pointer stays null and only its position changes.
        float* angle = nullptr;
        if (auto* wall = dynamic_cast<Wall*>(node))
            angle = &wall->OrientationAngle;
        else if (auto* marker = dynamic_cast<SnakeStartMarker*>(node))
            angle = &marker->angle;
        turns.push_back({node, node->x, node->z, angle ? *angle : 0, 0, 0, 0, angle});
    }
    // An infinite bound makes the sum infinite or not a number, so one test covers all four.
    if (turns.empty() || !std::isfinite(minX + maxX + minZ + maxZ))
        return;
    const double cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    const double turn = degrees * std::numbers::pi / 180.0, c = std::cos(turn), sn = std::sin(turn);
    for (Turn& t : turns) {
        // As the walls' own placement turns: x' = x cos + z sin, z' = -x sin + z cos.
        const double dx = t.oldX - cx, dz = t.oldZ - cz;
        // For objects at (0, 0) and (4, 0) turned by 90 degrees the middle is (2, 0), cos is 0 and
        // sin is 1, which takes them to (2, 2) and (2, -2).
        t.newX = float(cx + dx * c + dz * sn);
        t.newZ = float(cz - dx * sn + dz * c);
        t.newAngle = t.angle ? float(WithoutWholeTurns(double(t.oldAngle) + degrees)) : 0;
    }
    auto shared = std::make_shared<std::vector<Turn>>(std::move(turns));
    // Writes stored values rather than turning again, so any number of undos and redos gives
    // exactly the same positions.
    auto set = [shared](bool after) {
        for (const Turn& t : *shared) {
            t.node->x = after ? t.newX : t.oldX;
            t.node->z = after ? t.newZ : t.oldZ;
            if (t.angle)
                *t.angle = after ? t.newAngle : t.oldAngle;
        }
    };
    set(true);
    UndoStep step;
    step.text = shared->size() == 1 ? "Turn " + kindName(shared->front().node) : "Turn Objects";
    step.undo = [set] { set(false); };
    step.redo = [set] { set(true); };
    step.mergeKey = "turn selection";
    Record(std::move(step), DocChange::Node, shared->size() == 1 ? shared->front().node : nullptr);
}

bool CLevelMapDoc::AssignTexture(TexturedSurface* surface, const std::string& path, std::string& error)
{
    error = CheckStorablePath(path);
    if (!error.empty())
        return false;
    // Copied before Assign, which may change the rows, so that undo can go back to them.
    std::vector<TextureEntry> before = textures_.rows;
    int oldRow = surface->GetTextureID();
    int row = textures_.Assign(oldRow, path);
    // A negative row means the table had none to give. The surface keeps its texture and nothing
    // is recorded.
    if (row < 0) {
        error = "The level already uses " + std::to_string(TextureTable::MAX_TEXTURES - 1) +
                " different textures, the most the game reads; free one before adding another.";
        return false;
    }
    surface->SetTextureID(row);
    auto after = std::make_shared<std::vector<TextureEntry>>(textures_.rows);
    auto old = std::make_shared<std::vector<TextureEntry>>(std::move(before));
    // A texture ID has meaning only together with the rows it points into, so the two are always
    // restored together.
    auto reassign = [this, surface](int id, const std::vector<TextureEntry>& rows) {
        RestoreRows(rows);
        surface->SetTextureID(id);
    };
    UndoStep step;
    step.text = "Texture";
    step.undo = [reassign, oldRow, old] { reassign(oldRow, *old); };
    step.redo = [reassign, row, after] { reassign(row, *after); };
    Record(std::move(step), DocChange::Textures, dynamic_cast<CSGNode*>(surface));
    return true;
}

void CLevelMapDoc::SetTexturePlacement(TexturedSurface* surface, TexturePlacement which, float value)
{
    // Indexed by the value of which, so the order here must match the order of the
    // TexturePlacement enumerators.
    float TexturedSurface::*fields[] = {&TexturedSurface::TexTX, &TexturedSurface::TexTY,
                                        &TexturedSurface::TexScaleX, &TexturedSurface::TexScaleY,
                                        &TexturedSurface::TexRotationAngleDeg};
    int index = int(which);
    if (which == TexturePlacement::RotationDeg) {
        // The surface's own rule for whole turns decides what is stored.
        float old = surface->TexRotationAngleDeg;
        // The setter is run on the surface only to learn the value it would store. The old angle
        // is put back at once, so that SetField sees the true old value and records it for undo.
        surface->SetTexRotationAngleDeg(value);
        value = surface->TexRotationAngleDeg;
        surface->TexRotationAngleDeg = old;
    }
    SetField(&(surface->*fields[index]), value, "Texture Placement", DocChange::Textures,
             dynamic_cast<CSGNode*>(surface), keyOf(&(surface->*fields[index]), "placement"));
}

// --- Level settings -------------------------------------------------------------------------

void CLevelMapDoc::SetFloorSize(int width, int height)
{
    // This and the other level settings below use loader_ without a test, so a level must be open.
    // Values are stored as given, which leaves their range to the caller.
    LevelFloor* floor = loader_->levelFloor;
    SetFields(&floor->Width, width, &floor->Heigth, height, "Floor Size", DocChange::LevelSettings, floor);
}

void CLevelMapDoc::SetNormalItemsNumber(int number)
{
    SetField(&loader_->gameSettings->NormalItemsNumber, number, "Game Settings", DocChange::LevelSettings,
             loader_->gameSettings);
}

void CLevelMapDoc::SetGoal(int items, int score)
{
    GameSettingsNode* settings = loader_->gameSettings;
    SetFields(&settings->GoalItems, items, &settings->GoalScore, score, "Goal", DocChange::LevelSettings, settings);
}

void CLevelMapDoc::SetSnakeTurningAngle(float degrees)
{
    SetField(&loader_->gameSettings->SnakeTurningAngle, degrees, "Game Settings", DocChange::LevelSettings,
             loader_->gameSettings);
}

void CLevelMapDoc::SetSnakeInitialLength(float length)
{
    SetField(&loader_->gameSettings->SnakeInitialLength, length, "Game Settings", DocChange::LevelSettings,
             loader_->gameSettings);
}

void CLevelMapDoc::SetSnakeInitialVelocity(float velocity)
{
    SetField(&loader_->gameSettings->SnakeInitialVelocity, velocity, "Game Settings", DocChange::LevelSettings,
             loader_->gameSettings);
}

void CLevelMapDoc::SetCubeMapEnabled(bool enabled)
{
    // Asking for the state the level is already in records nothing, so there is at most one cube
    // map made this way.
    if (enabled == (loader_->cubeMap != nullptr))
        return;
    if (enabled) {
        auto cubeMap = std::make_unique<CICubeMapNode>();
        cubeMap->TextureBaseName = defaultCubeMapPath;
        CICubeMapNode* raw = cubeMap.get();
        // Attach also sets loader_->cubeMap. The plain pointer was taken first, because the node
        // now belongs to the tree.
        Attach(&loader_->root, 0, std::move(cubeMap));
        RecordTreeChange("Use CubeMap", {raw}, {}, textures_.rows);
    } else {
        // Kept in a local because DetachAll sets loader_->cubeMap to null, while the step still
        // needs the node. The texture rows play no part, so the present ones serve as the state
        // before.
        CICubeMapNode* cubeMap = loader_->cubeMap;
        RecordTreeChange("Remove CubeMap", {cubeMap}, DetachAll({cubeMap}), textures_.rows);
    }
}

bool CLevelMapDoc::SetCubeMapBaseName(const std::string& baseName, std::string& error)
{
    error = CheckStorablePath(baseName);
    if (!error.empty())
        return false;
    CICubeMapNode* cubeMap = loader_->cubeMap;
    if (!cubeMap) {
        error = "The level has no cube map.";
        return false;
    }
    std::string old = cubeMap->TextureBaseName;
    // The name already in use is a success without a step.
    if (old == baseName)
        return true;
    auto name = [this, cubeMap](const std::string& base) {
        cubeMap->TextureBaseName = base;
    };
    name(baseName);
    UndoStep step;
    step.text = "CubeMap Images";
    step.undo = [name, old] { name(old); };
    step.redo = [name, baseName] { name(baseName); };
    Record(std::move(step), DocChange::LevelSettings, cubeMap);
    return true;
}

// --- Selection properties ----------------------------------------------------------------------

void CLevelMapDoc::SetWallSize(Wall* wall, float width, float depth)
{
    SetFields(&wall->Width, width, &wall->Depth, depth, "Wall Size", DocChange::Node, wall);
}

void CLevelMapDoc::SetWallAngle(Wall* wall, double degrees)
{
    // Whole turns are dropped before the comparison, so entering 450 for a wall at 90 degrees
    // changes nothing and records nothing.
    SetField(&wall->OrientationAngle, float(WithoutWholeTurns(degrees)), "Wall Rotation", DocChange::Node, wall);
}

void CLevelMapDoc::SetMarkerAngle(double degrees)
{
    // Changes only the marker. The settings node gets the angle when AsSaved prepares a write or a
    // check.
    SetField(&startMarker_->angle, float(WithoutWholeTurns(degrees)), "Start Heading", DocChange::Node,
             startMarker_);
}

void CLevelMapDoc::SetItemType(Item* item, int type)
{
    if (item->ItemTypeID == type)
        return; // choosing the type the item has keeps the amount the user set
    // A type with an amount starts at the least of its range; the others keep theirs.
    float amount = item->Amount;
    if (auto range = ValueRanges::itemAmount(type))
        amount = range->low;
    // Type and amount change in one step, so undo never leaves the old type with the new type's
    // amount.
    SetFields(&item->ItemTypeID, type, &item->Amount, amount, "Item Type", DocChange::Node, item);
}

void CLevelMapDoc::SetItemRespawnTime(Item* item, float seconds)
{
    SetField(&item->RespawnTime, seconds, "Item Properties", DocChange::Node, item);
}

void CLevelMapDoc::SetItemTTL(Item* item, float seconds)
{
    SetField(&item->TTLBeforePicked, seconds, "Item Properties", DocChange::Node, item);
}

void CLevelMapDoc::SetItemAmount(Item* item, float amount)
{
    SetField(&item->Amount, amount, "Item Properties", DocChange::Node, item);
}

// --- Animation clock ----------------------------------------------------------------------------

void CLevelMapDoc::SetAnimating(bool on)
{
    if (animate_ == on)
        return;
    animate_ = on;
    UpdateAllViews(DocChange::Animation);
}

void CLevelMapDoc::AdvanceClock(float now)
{
    float dt = now - lastClock_;
    // Updated even while the animation is off, so the pause is not made up for later: stopped at
    // 10, started at 60 and called at 60.5, the animation moves on by half a second, given calls
    // throughout the pause.
    lastClock_ = now;
    // A clock that stands still, goes backwards or is not a number adds nothing, so animTime_
    // never runs back.
    if (animate_ && std::isfinite(dt) && dt > 0)
        animTime_ += dt;
}

// --- Clipboard ------------------------------------------------------------------------------------

std::string CLevelMapDoc::SelectionText() const
{
    if (!loader_)
        return {};
    // The copy is a small scene of its own: a texture list followed by copies of the selected
    // walls and items. The floor and the start marker are not copied, and a selection of only
    // those gives an empty text.
    CSGGroup group;
    auto textures = std::make_unique<TexturesNode>();
    TexturesNode* list = textures.get();
    group.AddChild(std::move(textures));
    bool any = false, anyWall = false;
    // In tree order, so that a copy does not depend on the order of the clicks.
    forEachPlaced(*loader_->levelGroup, [&](LevelObject& object) {
        if (!object.selected)
            return;
        if (auto* wall = dynamic_cast<Wall*>(&object)) {
            auto copy = std::make_unique<Wall>(*wall);
            // The copy is not part of the selection, so it must not carry the mark.
            copy->selected = false;
            const std::string& path = textures_.FileName(wall->GetTextureID());
            if (wall->GetTextureID() > 0 && !path.empty()) {
                auto known = std::find(list->textures.begin(), list->textures.end(), path);
                if (known == list->textures.end())
                    known = list->textures.insert(list->textures.end(), path);
                // IDs are renumbered for the short list and start at 1, as 0 is the placeholder.
                // Walls on three rows 7, 3, 7 with different paths for 7 and 3 get the IDs 1, 2,
                // 1.
                copy->SetTextureID(int(known - list->textures.begin()) + 1);
            } else {
                copy->SetTextureID(0);
            }
            group.AddChild(std::move(copy));
            any = anyWall = true;
        } else if (auto* item = dynamic_cast<Item*>(&object)) {
            // Built field by field instead of copied whole, so a new item field that should
            // survive the clipboard has to be added here as well.
            auto copy = std::make_unique<Item>();
            copy->ItemTypeID = item->ItemTypeID;
            copy->x = item->x;
            copy->y = item->y;
            copy->z = item->z;
            copy->RespawnTime = item->RespawnTime;
            copy->TTLBeforePicked = item->TTLBeforePicked;
            copy->Amount = item->Amount;
            group.AddChild(std::move(copy));
            any = true;
        }
    });
    if (!any)
        return {};
    // Items alone need no texture list.
    if (!anyWall)
        group.children.erase(group.children.begin());
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (!file)
        return {};
    bool ok = WriteScene(group, file);
    // The stream sets buffer and size reliably only once it is flushed or closed, so the string is
    // made after this. The buffer then belongs to the caller and is freed whether or not the
    // writing succeeded.
    std::fclose(file);
    std::string text = ok ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return text;
}

// Adds the walls and items found in text, shifted by dx and dz, as one undoable step, selects them
// and returns the last. A refusal returns null and leaves the level as it was.
LevelObject* CLevelMapDoc::PasteText(const std::string& text, float dx, float dz, std::string& error)
{
    static const char* const noObject = "The clipboard holds no wall or item";
    error = PasteSizeRefusal(text);
    if (!error.empty() || !loader_)
        return nullptr;
    // A scrap level's root takes the children of the text's top element, so a
    // bare wall or item (as a level file shows one) is read inside a group.
    LevelLoader scrap;
    std::vector<std::unique_ptr<CSGNode>> taken;
    // The text is tried as it stands, then wrapped in a group. A bare wall is a top element
    // without children to take, so the first try yields nothing and the second finds it. Text with
    // several top elements also needs the wrapper.
    for (const std::string& fragment : {text, "<CSGGroup>" + text + "</CSGGroup>"}) {
        XmlDocument parsed;
        parsed.skippedOutput = nullptr;
        parsed.diagnostics = nullptr;
        if (text.empty() || !parsed.parse(fragment) || !parsed.root)
            continue;
        // Clears what the first attempt built, so its texture list cannot mix with that of the
        // second.
        scrap.Clear();
        scrap.diagnostics = nullptr;
        scrap.Build(*parsed.root);
        // Every wall and item out of the scrap tree, in tree order.
        std::function<void(CSGGroup&)> take = [&](CSGGroup& group) {
            // Nested groups are searched too, but not kept: what they hold is added directly to
            // the level's group. A child moved out leaves a null in the scrap tree, which is not
            // searched again.
            for (auto& child : group.children) {
                if (dynamic_cast<Wall*>(child.get()) || dynamic_cast<Item*>(child.get()))
                    taken.push_back(std::move(child));
                else if (auto* sub = dynamic_cast<CSGGroup*>(child.get()))
                    take(*sub);
            }
        };
        take(scrap.root);
        if (!taken.empty())
            break;
    }
    if (taken.empty()) {
        error = noObject;
        return nullptr;
    }

    // Everything is checked before anything is added: a paste is whole or nothing.
    std::vector<std::string> paths(taken.size());
    for (std::size_t k = 0; k < taken.size(); ++k) {
        auto* object = dynamic_cast<LevelObject*>(taken[k].get());
        if (auto* wall = dynamic_cast<Wall*>(object)) {
            int id = wall->GetTextureID();
            // IDs count from 1, so ID 1 is entry 0 of the text's own list. Any ID outside that
            // list leaves the path empty, and the wall is pasted with the placeholder.
            if (scrap.textures && id >= 1 && id <= int(scrap.textures->textures.size()))
                paths[k] = scrap.textures->textures[std::size_t(id - 1)];
        }
        error = PasteRefusal(*object, paths[k]);
        if (!error.empty())
            return nullptr;
        // The place after the shift is what counts, since an object within the range can be pushed
        // out of it by dx or dz.
        if (!positionRange.contains(object->x + dx) || !positionRange.contains(object->z + dz)) {
            error = "The pasted object would lie beyond " + PositionRangeText();
            return nullptr;
        }
    }

    // Taken before the pasted walls add their uses, so undo returns to counts without them.
    std::vector<TextureEntry> before = textures_.rows;
    std::vector<CSGNode*> added;
    std::vector<LevelObject*> objects;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        auto* object = dynamic_cast<LevelObject*>(taken[k].get());
        object->x += dx;
        object->z += dz;
        object->selected = false;
        if (auto* wall = dynamic_cast<Wall*>(object)) {
            wall->OrientationAngle = float(WithoutWholeTurns(wall->OrientationAngle));
            // The wall's ID referred to the scrap list and means nothing here. The wall first
            // takes a use of row 0, because Assign is then told that row 0 is the one it comes
            // from.
            wall->SetTextureID(0);
            textures_.AddUse(0);
            if (!paths[k].empty()) {
                int row = textures_.Assign(0, paths[k]);
                if (row >= 0) // with no row left it keeps the placeholder
                    wall->SetTextureID(row);
            }
        }
        added.push_back(object);
        objects.push_back(object);
        // Ownership moves to the level here, so the pointers were put in both lists first. The
        // present child count as index appends, which keeps the order of the text.
        Attach(loader_->levelGroup, loader_->levelGroup->children.size(), std::move(taken[k]));
    }
    // Recorded after the loop, as the step reads the final rows for redo. A second list, objects,
    // is kept because added is moved away here.
    RecordTreeChange(objects.size() == 1 ? "Paste" : "Paste Objects", std::move(added), {}, std::move(before));
    SelectObjects(objects);
    return objects.back();
}
