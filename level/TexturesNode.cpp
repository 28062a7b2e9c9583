#include "TexturesNode.h"

#include "SceneLoader.h"
#include "XmlElement.h"

static_assert(SceneLoader::textureEntryAllowance >= TexturesNode::maxEntries,
              "one list as long as a file may make it fits the allowance");

void TexturesNode::Write(std::FILE* file)
{
    std::fprintf(file, "<TexturesNode\n");
    std::fprintf(file, "  NumTextures = \"%i\"\n", static_cast<int>(textures.size()));
    for (std::size_t k = 0; k < textures.size(); ++k)
        std::fprintf(file, "  %i = \"%s\"\n", static_cast<int>(k + 1), textures[k].c_str());
    std::fprintf(file, "/>\n");
}

void TexturesNode::Read(const XmlElement& element, SceneLoader& loader)
{
    textures.clear();
    int count = xmlToInt(element.attribute("NumTextures"));
    // A hostile count must not exhaust memory; no level comes near this many
    // textures (the game takes 999), and entries past the file's own are empty anyway.
    // Only the last list of a level is used: one allowance serves them all.
    if (count > maxEntries)
        count = maxEntries;
    if (count > loader.textureEntriesLeft) {
        count = loader.textureEntriesLeft;
        loader.textureListCut = true;
    }
    if (count <= 0)
        return;
    loader.textureEntriesLeft -= count;
    textures.resize(static_cast<std::size_t>(count));
    // Entry k is the attribute named k in plain decimal ("01" is not entry 1);
    // one pass, the later of a repeated name winning.
    for (const XmlAttribute& attribute : element.attributes) {
        std::string_view name = attribute.name;
        if (name.empty() || name[0] == '0' || name.size() > 6)
            continue;
        int k = 0;
        for (char c : name) {
            if (c < '0' || c > '9') {
                k = 0;
                break;
            }
            k = k * 10 + (c - '0');
        }
        if (k >= 1 && k <= count)
            textures[static_cast<std::size_t>(k - 1)] = attribute.value;
    }
}
