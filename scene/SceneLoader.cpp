/*
 * Creates scene nodes from element names and keeps what one load shares: the light count, the
 * texture-entry allowance and the records of skipped and misread elements. A name the factory does
 * not know gives null, which a group then passes to ReportUnknownElement.
 */
#include "SceneLoader.h"

#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"

std::unique_ptr<CSGNode> SceneLoader::CreateNode(std::string_view name)
{
    // The index is the count before this light, so the first light gets 0 and the second 1.
    if (name == "CSGLight")
        return std::make_unique<CSGLight>(lightCount++);
    if (name == "CSGGroup")
        return std::make_unique<CSGGroup>();
    if (name == "CSGRotation")
        return std::make_unique<CSGRotation>();
    if (name == "CSGTranslation")
        return std::make_unique<CSGTranslation>();
    if (name == "CSGTransformation")
        return std::make_unique<CSGTransformation>();
    if (name == "CSGAnimRotation")
        return std::make_unique<CSGAnimRotation>();
    if (name == "CSGAnimZPrecession")
        return std::make_unique<CSGAnimZPrecession>();
    return nullptr;
}

void SceneLoader::Clear()
{
    root.DeleteChildren();
    lightCount = 0;
    textureEntriesLeft = textureEntryAllowance;
    textureListCut = false;
}

void SceneLoader::ReportUnknownElement(std::string_view name, int line)
{
    // The record owns a copy, since the view may end before the loader does. The copy is also
    // NUL-terminated, as %s needs.
    unknownElements.push_back({std::string(name), line});
    if (diagnostics)
        std::fprintf(diagnostics, "unknown element '%s' skipped\n", unknownElements.back().name.c_str());
}

void SceneLoader::ReportMisreadElement(std::string message, int line)
{
    misreadElements.push_back({std::move(message), line});
    if (diagnostics)
        std::fprintf(diagnostics, "%s\n", misreadElements.back().message.c_str());
}
