/*
 * Keeps a level's texture rows by reference count, so surfaces with the same image path share one
 * row. Assign moves a surface between rows by releasing its old use and then matching, reusing or
 * appending a row through Name. Rows are never erased one by one, because a surface stores its
 * row's index; a row without users is only emptied.
 */
#include "TextureTable.h"

#include <algorithm>

void TextureTable::Name(int row, const std::string& path, int useCount)
{
    if (row >= int(rows.size()))
        rows.resize(std::size_t(row) + 1);
    rows[std::size_t(row)] = TextureEntry{path, useCount, ++lastNaming_};
}

void TextureTable::ResetForNewLevel()
{
    rows.clear();
    Name(0, placeholderPath, 1);
}

void TextureTable::ResetForOpenedLevel(const std::vector<std::string>& fileList)
{
    rows.clear();
    Name(0, placeholderPath, 0);
    for (const std::string& name : fileList)
        Name(int(rows.size()), name, 0);
}

void TextureTable::Empty()
{
    rows.clear();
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
    }
}

int TextureTable::Assign(int currentRow, const std::string& path)
{
    int freeRow = 0;
    int match = 0;
    int last = std::min(int(rows.size()), MAX_TEXTURES);
    // The search sees the table as it will be once the current use is
    // released, so that re-assigning a surface's own image reloads its row.
    auto countAfterRelease = [&](int row) {
        return rows[row].useCount - (row == currentRow ? 1 : 0);
    };
    // A free row does not end the search, since a later row may already hold the path.
    for (int row = 1; row < last; ++row) {
        // A surface alone on row 3 that takes its own image again finds row 3 free, not matching,
        // so Name gives it a new naming.
        bool freed = row == currentRow && countAfterRelease(row) <= 0;
        if (freeRow == 0 && countAfterRelease(row) <= 0)
            freeRow = row;
        if (!freed && rows[row].fileName == path) {
            match = row;
            break;
        }
    }
    // Tested before the release, so a refusal leaves the counts untouched.
    if (match == 0 && freeRow == 0 && int(rows.size()) >= MAX_TEXTURES)
        return -1;

    ReleaseUse(currentRow);
    if (match != 0) {
        ++rows[match].useCount;
        return match;
    }
    int row = freeRow != 0 ? freeRow : int(rows.size());
    Name(row, path, 1);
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
