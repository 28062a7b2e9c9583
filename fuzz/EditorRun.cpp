/*
 * Checks the editor's document by comparing saved texts: before against undo, and a first save
 * against a second one made after reopening. Each saved text comes from saved(), which marks a
 * failure with a leading "!". An empty result means that no check failed.
 */
#include "EditorRun.h"

#include "CLevelMapDoc.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool writeBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The level as Save writes it, or a text starting "!" that says why not.
std::string saved(CLevelMapDoc& doc, const std::string& path)
{
    std::string error;
    if (!doc.SaveCopy(path, error))
        return "!save failed: " + error;
    return readBytes(path);
}

} // namespace

std::string editFuzzInput(std::string_view input, const std::string& scratchPath)
{
    // Without a zero byte split is npos: the whole input is the level and the clipboard is empty.
    std::size_t split = input.find('\0');
    std::string_view level = input.substr(0, split);
    std::string_view clipboard = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::string savedPath = scratchPath + ".saved";

    CLevelMapDoc doc;
    std::string error;
    if (!writeBytes(scratchPath, level))
        return {};
    if (!doc.OpenLevel(scratchPath, error))
        doc.NewLevel();

    const std::string before = saved(doc, savedPath);
    // rfind from position 0 can match only the first character, so this asks whether the text
    // starts with "!".
    if (before.rfind('!', 0) == 0)
        return before;
    std::string refused;
    // A refused paste is an allowed outcome for arbitrary text; the checks inside need one that
    // succeeded.
    if (!clipboard.empty() && doc.PasteText(std::string(clipboard), 0.5f, -0.5f, refused)) {
        // The copy of what was pasted must paste too.
        std::string copied = doc.SelectionText();
        if (copied.empty())
            return "a pasted object gives no clipboard text";
        doc.Undo();
        if (saved(doc, savedPath) != before)
            return "undoing a paste does not give back the level";
        // The paste is put back so that the saves below cover a level with pasted objects in it.
        doc.Redo();
        if (!doc.PasteText(copied, 1.0f, 1.0f, refused))
            return "the clipboard text of a pasted object does not paste: " + refused;
    }

    // Taken after the pastes; savedPath now holds this text, which the second document opens.
    const std::string first = saved(doc, savedPath);
    if (first.rfind('!', 0) == 0)
        return first;
    CLevelMapDoc reopened;
    if (!reopened.OpenLevel(savedPath, error))
        return "a saved level does not open: " + error;
    const std::string second = saved(reopened, savedPath);
    if (second != first)
        return "a saved level, opened and saved again, differs";
    // Reached only when the checks held; the returns above leave the saved file in place.
    std::remove(savedPath.c_str());
    return {};
}
