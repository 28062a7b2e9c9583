/*
 * Keeps the preview's GL objects in step with the document. Notifications only raise a stale flag
 * and make no GL call, so they may arrive without a current context; Update does the work before a
 * frame. It syncs the rows first, then marks a changed sky box, then hands texture names to the
 * nodes, which need the rows settled. Release goes back to the stale starting state, so that the
 * next Update with a level builds everything again.
 */
#include "PreviewTextures.h"

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "GLExtensions.h"
#include "ImageLibrary.h"
#include "Item.h"
#include "SceneWalk.h"
#include "SphereMap.h"
#include "TextureLoader.h"
#include "TexturedSurface.h"

#include <algorithm>

// rows_ has at least one element from here on, after SyncRows and after Release too, so rows_[0]
// can be read as the placeholder even with an empty table.
PreviewTextures::PreviewTextures(CLevelMapDoc& doc) : doc_(doc), rows_(1)
{
    doc_.AddListener(this);
}

PreviewTextures::~PreviewTextures()
{
    doc_.RemoveListener(this);
}

void PreviewTextures::Initialise()
{
    initGLExtensions();
    initImageLibrary();
}

void PreviewTextures::DocumentChanged(DocChange change, CSGNode*)
{
    // A drag, the selection, the title and the clock leave rows and nodes as
    // they were; everything else may have brought a node or a row.
    if (change != DocChange::NodeMoved && change != DocChange::Selection && change != DocChange::Title &&
        change != DocChange::Animation)
        stale_ = true;
}

GLuint PreviewTextures::RowTexture(int k) const
{
    return k >= 0 && k < int(rows_.size()) ? rows_[std::size_t(k)].texture : 0;
}

void PreviewTextures::ReleaseRow(std::size_t k)
{
    GLuint name = rows_[k].texture;
    // Blanked before the search below, or the row would find its own name there and the texture
    // would never be deleted.
    rows_[k] = Row{};
    if (name == 0 || name == sphereMapTexture_)
        return;
    // A row 3 that fell back holds row 0's name, so releasing row 3 only drops its hold.
    for (const Row& row : rows_)
        if (row.texture == name)
            return;
    if (glIsTexture(name))
        glDeleteTextures(1, &name);
}

void PreviewTextures::LoadTexture(GLuint& slot, const std::string& path)
{
    loadTexture(slot, path, rows_[0].texture, minFilter);
}

void PreviewTextures::SyncRows(const TextureTable& table)
{
    const std::size_t wanted = std::min<std::size_t>(table.rows.size(), TextureTable::MAX_TEXTURES);
    // Released before the resize, which would lose their names: with 8 rows held and 5 wanted,
    // rows 5 to 7 go.
    for (std::size_t k = wanted; k < rows_.size(); ++k)
        ReleaseRow(k);
    rows_.resize(std::max<std::size_t>(wanted, 1));
    // Row 0 first: the others fall back on its texture.
    for (std::size_t k = 0; k < wanted; ++k) {
        const TextureEntry& entry = table.rows[k];
        if (rows_[k].naming == entry.naming && rows_[k].fileName == entry.fileName)
            continue;
        // Deleted before the new image is read, so that a row freed and taken
        // again ends with a fresh texture.
        ReleaseRow(k);
        if (!entry.fileName.empty()) {
            // For row 0 the row's own texture is also passed as the placeholder, so a local slot
            // keeps the two apart.
            GLuint texture = 0;
            LoadTexture(texture, entry.fileName);
            rows_[k].texture = texture;
        }
        rows_[k].fileName = entry.fileName;
        rows_[k].naming = entry.naming;
    }
}

void PreviewTextures::Update()
{
    LevelLoader* loader = doc_.loader();
    if (!stale_ || !loader)
        return;
    SyncRows(doc_.textures());
    // sky_ is only compared, never followed, so it may outlast its node; the name check catches
    // new images on the same node.
    if (loader->cubeMap && (loader->cubeMap != sky_ || loader->cubeMap->TextureBaseName != skyBase_)) {
        loader->cubeMap->loadPending = true;
        sky_ = loader->cubeMap;
        skyBase_ = loader->cubeMap->TextureBaseName;
    }
    PrepareNodes(loader->root);
    stale_ = false;
}

void PreviewTextures::PrepareNodes(CSGGroup& group)
{
    const TextureTable& table = doc_.textures();
    bool changed = false;
    ForEachNode(group, [&](CSGNode& node) {
        if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
            int row = surface->GetTextureID();
            GLuint texture = RowTexture(table.IsUsableRow(row) ? row : 0);
            // The pending check matters when both names are 0, as after Release for a row without
            // a texture.
            if (surface->GetTextureName() != texture || surface->IsTexturePending()) {
                surface->SetTextureName(texture);
                node.Prepare();
                changed = true;
            }
        } else if (auto* item = dynamic_cast<Item*>(&node)) {
            if (!item->listsPending && item->sphereMapTexture == sphereMapTexture_ && sphereMapTexture_ != 0 &&
                item->sphereList == itemSphereList_ && item->cubeList == itemCubeList_)
                return;
            // Loaded at the first item met, so a level without items makes no sphere map.
            if (sphereMapTexture_ == 0)
                loadSphereMap(sphereMapTexture_, rows_[0].texture, minFilter);
            item->sphereMapTexture = sphereMapTexture_;
            item->TakeSharedLists(itemSphereList_, itemCubeList_);
            changed = true;
        }
    });
    if (changed)
        ++generation_;
}

void PreviewTextures::Release()
{
    // glIsTexture turns false once a shared name is deleted, so none goes twice.
    releaseTextures(&sphereMapTexture_, 1);
    for (Row& row : rows_)
        releaseTextures(&row.texture, 1);
    rows_.assign(1, Row{});
    for (GLuint* list : {&itemSphereList_, &itemCubeList_}) {
        if (glIsList(*list))
            glDeleteLists(*list, 1);
        *list = 0;
    }
    sky_ = nullptr;
    skyBase_.clear();
    stale_ = true;
    ++generation_;
    LevelLoader* loader = doc_.loader();
    if (!loader)
        return;
    // A later context may give out the same names again, so no node may keep an old one.
    ForEachNode(loader->root, [](CSGNode& node) {
        if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
            surface->SetTextureName(0);
            surface->SetTexturePending(true);
        } else if (auto* item = dynamic_cast<Item*>(&node)) {
            item->sphereList = item->cubeList = item->sphereMapTexture = 0;
            item->listsPending = true;
        } else if (auto* sky = dynamic_cast<CICubeMapNode*>(&node)) {
            sky->cubeMap.release();
            sky->loadPending = true;
        }
    });
}
