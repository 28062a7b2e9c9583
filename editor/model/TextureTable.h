#pragma once

#include <array>
#include <string>
#include <vector>

// One row of the level's texture table.
struct TextureEntry {
    // Image path as chosen or as the file stored it; empty when the row is free.
    std::string fileName;
    // Floors and walls whose TextureID is this row's index.
    int useCount = 0;
};

// The level's textures as the editor keeps them: rows shared by file name and
// counted by use, so that a texture nobody uses is freed and its row reused
// while every TextureID stays stable. GL textures exist only in the preview's
// context, so the table never touches GL: it queues rows to load and to
// release, and the preview carries the queues out before it draws.
class TextureTable {
public:
    // GL name slots, one per row; the game reads at most MAX_TEXTURES - 1 entries.
    static constexpr int MAX_TEXTURES = 1000;
    // Row 0, the image of surfaces without a texture of their own.
    static constexpr const char* placeholderPath = "../data/Textures/Special/notex.tga";

    std::vector<TextureEntry> rows;
    // Rows whose image the preview must load into textureNames; may repeat.
    std::vector<int> pendingLoads;
    // Rows whose GL texture the preview must delete; may repeat.
    std::vector<int> pendingReleases;
    // The GL texture of each row, filled by the preview.
    std::array<unsigned, MAX_TEXTURES> textureNames{};
    // The preview must work through the queues and prepare the level's nodes.
    bool dirty = false;

    // Row 0 alone, used once (by the new floor), queued for loading.
    void ResetForNewLevel();
    // Row 0 unused, then one unused row per name of the file's list, in order
    // (entry k becomes row k); every row with an image is queued for loading,
    // except rows past the GL slots, which are kept only to be written back.
    void ResetForOpenedLevel(const std::vector<std::string>& fileList);
    // Queues every row for release, then empties the rows and the load queue.
    void Empty();

    // Whether a surface's TextureID names a row that can be drawn.
    bool IsUsableRow(int row) const { return row >= 0 && row < int(rows.size()) && row < MAX_TEXTURES; }
    // One more surface uses row (which must be usable).
    void AddUse(int row);
    // One surface less uses row; a row other than 0 whose count falls to 0 is
    // freed (name emptied) and queued for release. Unusable rows are ignored.
    void ReleaseUse(int row);

    // The row a surface currently on currentRow takes for the image path (the
    // current use is released first): an exact match of a used or unused row's
    // name, else the first free row, else a new row. needsLoad tells that the
    // row was (re)named and has been queued for loading. Returns -1, changing
    // nothing, when a new row would pass the GL slots.
    int Assign(int currentRow, const std::string& path, bool& needsLoad);

    // The file's list: the names of rows 1 to the last, free rows included, so
    // that row k is written as entry k.
    std::vector<std::string> FileList() const;
    // The name of a row, or the empty text for a row that does not exist.
    const std::string& FileName(int row) const;
};
