#include "TexturesNode.h"

#include "XmlElement.h"

void TexturesNode::Write(std::FILE* file)
{
    std::fprintf(file, "<TexturesNode\n");
    std::fprintf(file, "  NumTextures = \"%i\"\n", static_cast<int>(textures.size()));
    for (std::size_t k = 0; k < textures.size(); ++k)
        std::fprintf(file, "  %i = \"%s\"\n", static_cast<int>(k + 1), textures[k].c_str());
    std::fprintf(file, "/>\n");
}

void TexturesNode::Read(const XmlElement& element, SceneLoader&)
{
    textures.clear();
    int count = element.intAttribute("NumTextures");
    // A hostile count must not exhaust memory; no level comes near this many
    // textures (the game takes 999), and entries past the file's own are empty anyway.
    if (count > maxEntries)
        count = maxEntries;
    for (int k = 1; k <= count; ++k)
        textures.push_back(element.attribute(std::to_string(k)));
}
