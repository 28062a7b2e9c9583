#include "CLevelMapDoc.h"

#include "CICubeMapNode.h"
#include "ChosenPath.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SceneWalk.h"
#include "SceneWriter.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

bool isSpecialItemType(int type)
{
    return type >= ITEM_LIFE_EXTRA && type <= ITEM_DECREASE_SPEED;
}

// Floors and walls are the surfaces that use texture rows.
TexturedSurface* surfaceOf(CSGNode& node)
{
    if (auto* floor = dynamic_cast<LevelFloor*>(&node))
        return floor;
    if (auto* wall = dynamic_cast<Wall*>(&node))
        return wall;
    return nullptr;
}

} // namespace

const char* SelectionTypeName(const CSGNode* node)
{
    static const char* const itemNames[] = {"ITEM_LIFE_EXTRA", "ITEM_NO_GROWTH", "ITEM_DECREASE_LENGTH",
                                            "ITEM_INCREASE_SPEED", "ITEM_DECREASE_SPEED"};
    if (!node)
        return "NONE";
    if (dynamic_cast<const LevelFloor*>(node))
        return "LEVEL_FLOOR";
    if (dynamic_cast<const Wall*>(node))
        return "WALL";
    if (dynamic_cast<const SnakeStartMarker*>(node))
        return "SNAKE_START_POSITION";
    if (int type = SpecialItemType(node))
        return itemNames[type - ITEM_LIFE_EXTRA];
    return "UNKNOWN";
}

int SpecialItemType(const CSGNode* node)
{
    auto* item = dynamic_cast<const Item*>(node);
    return item && isSpecialItemType(item->ItemTypeID) ? item->ItemTypeID : 0;
}

CLevelMapDoc::CLevelMapDoc() = default;

CLevelMapDoc::~CLevelMapDoc()
{
    listeners_.clear();
    DeleteContents();
}

// --- Files ---------------------------------------------------------------------

void CLevelMapDoc::DeleteContents()
{
    for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
        listener->LevelAboutToBeReplaced();
    selection_ = nullptr;
    startMarker_ = nullptr;
    if (loader_) {
        auto destroy = [this] {
            loader_->Clear();
            loader_.reset();
        };
        if (glScope)
            glScope(destroy);
        else
            destroy();
    }
    textures_.Empty();
    openWarnings_.clear();
}

void CLevelMapDoc::InstallLevel(std::unique_ptr<LevelLoader> loader, const std::string& path)
{
    loader_ = std::move(loader);
    auto marker = std::make_unique<SnakeStartMarker>();
    if (GameSettingsNode* settings = loader_->gameSettings) {
        marker->x = settings->SnakeInitialPosX;
        marker->y = settings->SnakeInitialPosY;
        marker->z = settings->SnakeInitialPosZ;
        marker->angle = settings->SnakeInitialOrientationAngle;
    }
    startMarker_ = marker.get();
    auto& children = loader_->levelGroup->children;
    children.insert(children.begin(), std::move(marker));
    textures_.dirty = true;
    path_ = path;
    modified_ = false;
    UpdateAllViews(DocChange::Level);
    UpdateAllViews(DocChange::Title);
}

void CLevelMapDoc::NewLevel()
{
    DeleteContents();
    auto loader = std::make_unique<LevelLoader>();
    auto group = std::make_unique<LevelGroupNode>();
    loader->levelGroup = group.get();
    auto floor = std::make_unique<LevelFloor>();
    loader->levelFloor = floor.get();
    group->AddChild(std::move(floor));
    loader->root.AddChild(std::move(group));
    textures_.ResetForNewLevel();
    auto textureList = std::make_unique<TexturesNode>();
    loader->textures = textureList.get();
    loader->root.children.insert(loader->root.children.begin(), std::move(textureList));
    auto settings = std::make_unique<GameSettingsNode>();
    loader->gameSettings = settings.get();
    loader->root.children.insert(loader->root.children.begin(), std::move(settings));
    InstallLevel(std::move(loader), {});
}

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

    DeleteContents();
    std::vector<std::string> fileList = std::move(loader->textures->textures);
    loader->textures->textures.clear();
    textures_.ResetForOpenedLevel(fileList);
    int outside = 0;
    ForEachNode(loader->root, [&](CSGNode& node) {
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
        textures_.AddUse(row);
    });
    if (outside > 0)
        openWarnings_.push_back(std::to_string(outside) +
                                " floor or wall texture(s) name no entry of the level's texture list that "
                                "the editor can show; they now use the placeholder (TextureID 0).");
    if (int(fileList.size()) >= TextureTable::MAX_TEXTURES)
        openWarnings_.push_back("The texture list has " + std::to_string(fileList.size()) +
                                " entries; entries from " + std::to_string(TextureTable::MAX_TEXTURES) +
                                " on are kept but never shown (the game reads at most " +
                                std::to_string(TextureTable::MAX_TEXTURES - 1) + ").");
    if (!loader->unknownElements.empty()) {
        std::set<std::string> names;
        for (const auto& unknown : loader->unknownElements)
            names.insert(unknown.name);
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        openWarnings_.push_back("Elements the editor does not know were skipped and will not be saved: " + list +
                                ".");
    }
    std::vector<std::string> warnings = std::move(openWarnings_);
    InstallLevel(std::move(loader), path);
    openWarnings_ = std::move(warnings);
    return true;
}

bool CLevelMapDoc::SaveLevel(const std::string& path, std::string& error)
{
    if (!loader_) {
        error = "there is no level";
        return false;
    }
    GameSettingsNode* settings = loader_->gameSettings;
    GameSettingsNode before = *settings;
    settings->SnakeInitialOrientationAngle = startMarker_->angle;
    settings->SnakeInitialPosX = startMarker_->x;
    settings->SnakeInitialPosY = startMarker_->y;
    settings->SnakeInitialPosZ = startMarker_->z;
    loader_->textures->textures = textures_.FileList();
    bool ok = SaveSceneFile(loader_->root, path, error);
    loader_->textures->textures.clear();
    if (!ok) {
        *settings = before;
        error = path + ": " + error;
        return false;
    }
    path_ = path;
    modified_ = false;
    UpdateAllViews(DocChange::Title);
    return true;
}

std::string CLevelMapDoc::title() const
{
    if (path_.empty())
        return "Untitled";
    return std::filesystem::path(path_).filename().string();
}

void CLevelMapDoc::SetModifiedFlag(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    UpdateAllViews(DocChange::Title);
}

// --- Listeners -------------------------------------------------------------------

void CLevelMapDoc::AddListener(DocumentListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CLevelMapDoc::RemoveListener(DocumentListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CLevelMapDoc::UpdateAllViews(DocChange change, CSGNode* node)
{
    // A listener may remove itself (a dialog closing on the notification).
    for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->DocumentChanged(change, node);
}

void CLevelMapDoc::Edited(bool changed, DocChange change, CSGNode* node)
{
    if (!changed)
        return;
    UpdateAllViews(change, node);
    SetModifiedFlag(true);
}

// --- Selection ---------------------------------------------------------------------

void CLevelMapDoc::Select(LevelObject* node)
{
    if (node == selection_)
        return;
    if (selection_)
        selection_->selected = false;
    selection_ = node;
    if (selection_)
        selection_->selected = true;
    UpdateAllViews(DocChange::Selection, selection_);
}

// --- Edit operations -------------------------------------------------------------------

void CLevelMapDoc::DestroyNode(CSGNode* node)
{
    auto slot = loader_->root.FindParent(node);
    if (!slot)
        return;
    for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_))
        listener->NodeAboutToBeDestroyed(node);
    if (selection_ == node) {
        selection_ = nullptr;
        UpdateAllViews(DocChange::Selection, nullptr);
    }
    std::unique_ptr<CSGNode> owned = std::move(slot->group->children[slot->index]);
    slot->group->children.erase(slot->group->children.begin() + std::ptrdiff_t(slot->index));
    if (glScope)
        glScope([&owned] { owned.reset(); });
    owned.reset();
}

Item* CLevelMapDoc::InsertItem(float x, float z)
{
    auto item = std::make_unique<Item>(x, 0.0f, z, ITEM_LIFE_EXTRA, true);
    Item* raw = item.get();
    loader_->levelGroup->AddChild(std::move(item));
    textures_.dirty = true;
    Edited(true, DocChange::Node, raw);
    Select(raw);
    return raw;
}

Wall* CLevelMapDoc::BeginWall(float x, float z)
{
    auto wall = std::make_unique<Wall>(x, z, 0.0f, 0.0f);
    Wall* raw = wall.get();
    loader_->levelGroup->AddChild(std::move(wall));
    textures_.dirty = true;
    UpdateAllViews(DocChange::Node, raw);
    Select(raw);
    return raw;
}

void CLevelMapDoc::SetWallGeometry(Wall* wall, float centerX, float centerZ, float width, float depth)
{
    bool changed = wall->x != centerX || wall->z != centerZ || wall->Width != width || wall->Depth != depth;
    wall->SetGeometry(centerX, centerZ, width, depth);
    if (changed)
        UpdateAllViews(DocChange::Node, wall);
}

void CLevelMapDoc::EndWall(Wall* wall)
{
    if (wall->Width == 0 || wall->Depth == 0)
        DestroyNode(wall);
    else
        textures_.AddUse(0);
    SetModifiedFlag(true);
}

void CLevelMapDoc::MoveObject(LevelObject* node, float x, float z)
{
    if (!node || dynamic_cast<LevelFloor*>(node))
        return;
    bool changed = node->x != x || node->z != z;
    node->x = x;
    node->z = z;
    Edited(changed, DocChange::NodeMoved, node);
}

bool CLevelMapDoc::DeleteSelection()
{
    LevelObject* node = selection_;
    if (!node || dynamic_cast<LevelFloor*>(node) || dynamic_cast<SnakeStartMarker*>(node))
        return false;
    if (!loader_->root.FindParent(node))
        return false;
    if (auto* wall = dynamic_cast<Wall*>(node))
        textures_.ReleaseUse(wall->GetTextureID());
    DestroyNode(node);
    Edited(true, DocChange::Node, nullptr);
    return true;
}

// --- Textures ----------------------------------------------------------------------------

bool CLevelMapDoc::AssignTexture(TexturedSurface* surface, const std::string& path, std::string& error)
{
    error = CheckStorablePath(path);
    if (!error.empty())
        return false;
    bool needsLoad = false;
    int row = textures_.Assign(surface->GetTextureID(), path, needsLoad);
    if (row < 0) {
        error = "The level already uses " + std::to_string(TextureTable::MAX_TEXTURES - 1) +
                " different textures, the most the game reads; free one before adding another.";
        return false;
    }
    surface->SetTextureID(row);
    bool rowQueued = std::find(textures_.pendingLoads.begin(), textures_.pendingLoads.end(), row) !=
                     textures_.pendingLoads.end();
    if (needsLoad || rowQueued) {
        // The row's texture does not exist yet: the surface takes it once loaded.
        surface->SetTexturePending(true);
        textures_.dirty = true;
    } else {
        surface->SetTextureName(textures_.textureNames[row]);
    }
    Edited(true, DocChange::Textures, dynamic_cast<CSGNode*>(surface));
    return true;
}

void CLevelMapDoc::ReleaseTextureUse(int k)
{
    textures_.ReleaseUse(k);
}

void CLevelMapDoc::SetTexturePlacement(TexturedSurface* surface, TexturePlacement which, float value)
{
    float before = 0;
    switch (which) {
    case TexturePlacement::TranslationX:
        before = surface->GetTexTX();
        surface->SetTexTX(value);
        break;
    case TexturePlacement::TranslationY:
        before = surface->GetTexTY();
        surface->SetTexTY(value);
        break;
    case TexturePlacement::ScaleX:
        before = surface->GetTexScaleX();
        surface->SetTexScaleX(value);
        break;
    case TexturePlacement::ScaleY:
        before = surface->GetTexScaleY();
        surface->SetTexScaleY(value);
        break;
    case TexturePlacement::RotationDeg:
        before = surface->GetTexRotationAngleDeg();
        surface->SetTexRotationAngleDeg(value);
        break;
    }
    float after = which == TexturePlacement::RotationDeg ? surface->GetTexRotationAngleDeg() : value;
    Edited(before != after, DocChange::Textures, dynamic_cast<CSGNode*>(surface));
}

// --- Level settings -------------------------------------------------------------------------

void CLevelMapDoc::SetFloorSize(int width, int height)
{
    LevelFloor* floor = loader_->levelFloor;
    bool changed = floor->Width != width || floor->Heigth != height;
    floor->Width = width;
    floor->Heigth = height;
    Edited(changed, DocChange::LevelSettings, floor);
}

namespace {

template <typename T>
bool store(T& field, T value)
{
    bool changed = field != value;
    field = value;
    return changed;
}

// value less its whole turns, toward zero, so that the result keeps the sign
// and lies strictly between -360 and 360.
double withoutWholeTurns(double degrees)
{
    return std::fmod(degrees, 360.0);
}

} // namespace

void CLevelMapDoc::SetNormalItemsNumber(int number)
{
    Edited(store(loader_->gameSettings->NormalItemsNumber, number), DocChange::LevelSettings, loader_->gameSettings);
}

void CLevelMapDoc::SetSnakeTurningAngle(float degrees)
{
    Edited(store(loader_->gameSettings->SnakeTurningAngle, degrees), DocChange::LevelSettings, loader_->gameSettings);
}

void CLevelMapDoc::SetSnakeInitialLength(float length)
{
    Edited(store(loader_->gameSettings->SnakeInitialLength, length), DocChange::LevelSettings, loader_->gameSettings);
}

void CLevelMapDoc::SetSnakeInitialVelocity(float velocity)
{
    Edited(store(loader_->gameSettings->SnakeInitialVelocity, velocity), DocChange::LevelSettings,
           loader_->gameSettings);
}

void CLevelMapDoc::SetCubeMapEnabled(bool enabled)
{
    if (enabled == (loader_->cubeMap != nullptr))
        return;
    if (enabled) {
        auto cubeMap = std::make_unique<CICubeMapNode>();
        cubeMap->TextureBaseName = defaultCubeMapPath;
        loader_->cubeMap = cubeMap.get();
        loader_->root.children.insert(loader_->root.children.begin(), std::move(cubeMap));
        Edited(true, DocChange::LevelSettings, loader_->cubeMap);
    } else {
        CICubeMapNode* cubeMap = loader_->cubeMap;
        loader_->cubeMap = nullptr;
        DestroyNode(cubeMap);
        Edited(true, DocChange::LevelSettings, nullptr);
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
    bool changed = store(cubeMap->TextureBaseName, baseName);
    cubeMap->loadPending = true;
    textures_.dirty = true;
    Edited(changed, DocChange::LevelSettings, cubeMap);
    return true;
}

// --- Selection properties ----------------------------------------------------------------------

void CLevelMapDoc::SetWallSize(Wall* wall, float width, float depth)
{
    bool changed = store(wall->Width, width);
    changed = store(wall->Depth, depth) || changed;
    Edited(changed, DocChange::Node, wall);
}

void CLevelMapDoc::SetWallAngle(Wall* wall, double degrees)
{
    Edited(store(wall->OrientationAngle, float(withoutWholeTurns(degrees))), DocChange::Node, wall);
}

void CLevelMapDoc::SetMarkerAngle(double degrees)
{
    Edited(store(startMarker_->angle, float(withoutWholeTurns(degrees))), DocChange::Node, startMarker_);
}

void CLevelMapDoc::SetItemType(Item* item, int type)
{
    bool changed = store(item->ItemTypeID, type);
    if (changed) {
        // A new type starts from its own default amount; choosing the type the
        // item already has keeps the amount the user set.
        switch (type) {
        case ITEM_NO_GROWTH:
            item->Amount = 5.0f;
            break;
        case ITEM_DECREASE_LENGTH:
            item->Amount = 0.5f;
            break;
        case ITEM_INCREASE_SPEED:
        case ITEM_DECREASE_SPEED:
            item->Amount = 0.1f;
            break;
        default:
            break;
        }
    }
    Edited(changed, DocChange::Node, item);
}

void CLevelMapDoc::SetItemRespawnTime(Item* item, float seconds)
{
    Edited(store(item->RespawnTime, seconds), DocChange::Node, item);
}

void CLevelMapDoc::SetItemTTL(Item* item, float seconds)
{
    Edited(store(item->TTLBeforePicked, seconds), DocChange::Node, item);
}

void CLevelMapDoc::SetItemAmount(Item* item, float amount)
{
    Edited(store(item->Amount, amount), DocChange::Node, item);
}

// --- Animation clock ----------------------------------------------------------------------------

void CLevelMapDoc::AdvanceClock(float now)
{
    float dt = now - lastClock;
    lastClock = now;
    if (animate && std::isfinite(dt) && dt > 0)
        animTime += dt;
}
