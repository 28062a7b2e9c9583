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

PreviewTextures::PreviewTextures(CLevelMapDoc& doc) : doc_(doc) {}

void PreviewTextures::Initialise()
{
    initGLExtensions();
    initImageLibrary();
}

void PreviewTextures::ReleaseRow(int k)
{
    auto& names = doc_.textures().textureNames;
    if (k < 0 || k >= int(names.size()))
        return;
    GLuint name = names[k];
    names[k] = 0;
    if (name == 0 || name == doc_.sphereMapTexture)
        return;
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    if (glIsTexture(name))
        glDeleteTextures(1, &name);
}

void PreviewTextures::LoadTexture(GLuint& slot, const std::string& path)
{
    loadTexture(slot, path, doc_.textures().textureNames[0], minFilter);
}

void PreviewTextures::Update()
{
    TextureTable& table = doc_.textures();
    if (!table.dirty || !doc_.loader())
        return;
    for (int k : table.pendingReleases)
        ReleaseRow(k);
    table.pendingReleases.clear();
    for (int k : table.pendingLoads) {
        if (!table.IsUsableRow(k))
            continue;
        // A reused row may still hold the texture of the image it had before.
        ReleaseRow(k);
        LoadTexture(table.textureNames[k], table.rows[k].fileName);
    }
    table.pendingLoads.clear();
    PrepareNodes(doc_.loader()->root);
    table.dirty = false;
}

void PreviewTextures::PrepareNodes(CSGGroup& group)
{
    TextureTable& table = doc_.textures();
    ForEachNode(group, [&](CSGNode& node) {
        if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
            if (!surface->IsTexturePending())
                return;
            int row = surface->GetTextureID();
            surface->SetTextureName(table.textureNames[table.IsUsableRow(row) ? row : 0]);
            node.Prepare();
        } else if (auto* item = dynamic_cast<Item*>(&node)) {
            if (!item->listsPending)
                return;
            loadSphereMap(doc_.sphereMapTexture, table.textureNames[0], minFilter);
            item->sphereMapTexture = doc_.sphereMapTexture;
            item->TakeSharedLists(doc_.itemSphereList, doc_.itemCubeList);
        }
    });
}

void PreviewTextures::Release()
{
    TextureTable& table = doc_.textures();
    // glIsTexture turns false once a shared name is deleted, so none goes twice.
    releaseTextures(&doc_.sphereMapTexture, 1);
    releaseTextures(table.textureNames.data(), int(table.textureNames.size()));
    for (GLuint* list : {&doc_.itemSphereList, &doc_.itemCubeList}) {
        if (glIsList(*list))
            glDeleteLists(*list, 1);
        *list = 0;
    }
    LevelLoader* loader = doc_.loader();
    if (!loader)
        return;
    ForEachNode(loader->root, [](CSGNode& node) {
        if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
            surface->SetTextureName(0);
            surface->SetTexturePending(true);
        } else if (auto* item = dynamic_cast<Item*>(&node)) {
            item->sphereList = item->cubeList = item->sphereMapTexture = 0;
            item->listsPending = true;
        } else if (auto* sky = dynamic_cast<CICubeMapNode*>(&node)) {
            releaseTextures(&sky->cubeMap.cubeTexture, 1);
            releaseTextures(sky->cubeMap.faceTextures, 6);
            sky->loadPending = true;
        }
    });
    for (int k = 0; k < int(table.rows.size()) && table.IsUsableRow(k); ++k) {
        bool queued = std::find(table.pendingLoads.begin(), table.pendingLoads.end(), k) != table.pendingLoads.end();
        if (!queued && !table.rows[k].fileName.empty())
            table.pendingLoads.push_back(k);
    }
    table.dirty = true;
}
