#include "TextureTable.h"

#include <algorithm>

void TextureTable::ResetForNewLevel()
{
    rows.assign(1, TextureEntry{placeholderPath, 1});
    pendingLoads.push_back(0);
}

void TextureTable::ResetForOpenedLevel(const std::vector<std::string>& fileList)
{
    rows.assign(1, TextureEntry{placeholderPath, 0});
    pendingLoads.push_back(0);
    for (const std::string& name : fileList) {
        rows.push_back(TextureEntry{name, 0});
        int row = int(rows.size()) - 1;
        if (row < MAX_TEXTURES && !name.empty())
            pendingLoads.push_back(row);
    }
}

void TextureTable::Empty()
{
    for (int row = 0; row < int(rows.size()) && row < MAX_TEXTURES; ++row)
        pendingReleases.push_back(row);
    rows.clear();
    pendingLoads.clear();
}

void TextureTable::AddUse(int row)
{
    if (IsUsableRow(row))
        ++rows[row].useCount;
}

void TextureTable::ReleaseUse(int row)
{
    if (!IsUsableRow(row))
        return;
    TextureEntry& entry = rows[row];
    --entry.useCount;
    if (row != 0 && entry.useCount <= 0) {
        entry.useCount = 0;
        entry.fileName.clear();
        pendingReleases.push_back(row);
    }
}

int TextureTable::Assign(int currentRow, const std::string& path, bool& needsLoad)
{
    needsLoad = false;
    int freeRow = 0;
    int match = 0;
    int last = std::min(int(rows.size()), MAX_TEXTURES);
    // The search sees the table as it will be once the current use is
    // released, so that re-assigning a surface's own image reloads its row.
    auto countAfterRelease = [&](int row) {
        return rows[row].useCount - (row == currentRow ? 1 : 0);
    };
    for (int row = 1; row < last; ++row) {
        bool freed = row == currentRow && countAfterRelease(row) <= 0;
        if (freeRow == 0 && countAfterRelease(row) <= 0)
            freeRow = row;
        if (!freed && rows[row].fileName == path) {
            match = row;
            break;
        }
    }
    if (match == 0 && freeRow == 0 && int(rows.size()) >= MAX_TEXTURES)
        return -1;

    ReleaseUse(currentRow);
    if (match != 0) {
        ++rows[match].useCount;
        return match;
    }
    int row = freeRow;
    if (row != 0) {
        rows[row] = TextureEntry{path, 1};
    } else {
        rows.push_back(TextureEntry{path, 1});
        row = int(rows.size()) - 1;
    }
    pendingLoads.push_back(row);
    dirty = true;
    needsLoad = true;
    return row;
}

std::vector<std::string> TextureTable::FileList() const
{
    std::vector<std::string> list;
    for (std::size_t row = 1; row < rows.size(); ++row)
        list.push_back(rows[row].fileName);
    return list;
}

const std::string& TextureTable::FileName(int row) const
{
    static const std::string none;
    return row >= 0 && row < int(rows.size()) ? rows[row].fileName : none;
}
