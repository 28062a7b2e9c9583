#pragma once

#include <string>
#include <vector>

// One row of the level's texture table.
struct TextureEntry {
    // Image path as chosen or as the file stored it; empty when the row is free.
    std::string fileName;
    // Floors and walls whose TextureID is this row's index.
    int useCount = 0;
    // Different for every time a row is given an image, even the same one
    // again, so that whoever draws the rows reads that image anew.
    unsigned naming = 0;
};

// The level's textures as the editor keeps them: rows shared by file name and
// counted by use, so that a texture nobody uses is freed and its row reused
// while every TextureID stays stable. Only names and counts: whoever draws the
// level makes its images of the rows as they are.
class TextureTable {
public:
    // The rows a level may use; the game reads at most MAX_TEXTURES - 1 entries.
    static constexpr int MAX_TEXTURES = 1000;
    // Row 0, the image of surfaces without a texture of their own.
    static constexpr const char* placeholderPath = "../data/Textures/Special/notex.tga";

    std::vector<TextureEntry> rows;

    // Row 0 alone, used once (by the new floor).
    void ResetForNewLevel();
    // Row 0 unused, then one unused row per name of the file's list, in order
    // (entry k becomes row k); rows past MAX_TEXTURES are kept only to be
    // written back.
    void ResetForOpenedLevel(const std::vector<std::string>& fileList);
    // No rows.
    void Empty();

    // Whether a surface's TextureID names a row that can be drawn.
    bool IsUsableRow(int row) const { return row >= 0 && row < int(rows.size()) && row < MAX_TEXTURES; }
    // One more surface uses row (which must be usable).
    void AddUse(int row);
    // One surface less uses row; a row other than 0 whose count falls to 0 is
    // freed (name emptied). Unusable rows are ignored.
    void ReleaseUse(int row);

    // The row a surface currently on currentRow takes for the image path (the
    // current use is released first): an exact match of a used or unused row's
    // name, else the first free row, else a new row. Returns -1, changing
    // nothing, when a new row would pass MAX_TEXTURES.
    int Assign(int currentRow, const std::string& path);

    // The file's list: the names of rows 1 to the last, free rows included, so
    // that row k is written as entry k.
    std::vector<std::string> FileList() const;
    // The name of a row, or the empty text for a row that does not exist.
    const std::string& FileName(int row) const;

private:
    // Gives row its image as a new naming.
    void Name(int row, const std::string& path, int useCount);
    unsigned lastNaming_ = 0;
};
