/*
 * Passes each operation on a scene group down to its children in list order; nested groups carry
 * it further. Read fills the list through the loader's factory, and Render draws it through
 * RenderChildren with an empty filter. Transformations and lights act on the siblings after them,
 * so the order of the list is part of the scene.
 */
#include "CSGGroup.h"

#include "SceneLoader.h"
#include "XmlElement.h"

#include <GL/gl.h>

CSGGroup::~CSGGroup()
{
    DeleteChildren();
}

void CSGGroup::DeleteChildren()
{
    // Each entry turns null before its node is destroyed, and the list shrinks only afterwards, so
    // indices do not shift while destructors run.
    for (auto& child : children)
        child.reset();
    children.clear();
}

void CSGGroup::Prepare()
{
    glPushMatrix();
    for (auto& child : children)
        if (child)
            child->Prepare();
    glPopMatrix();
}

void CSGGroup::Render(float time)
{
    RenderChildren(time, {});
}

void CSGGroup::RenderChildren(float time, const ChildFilter& draw)
{
    glPushMatrix();
    if (saveLightState)
        glPushAttrib(GL_LIGHTING_BIT);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Names nest with the groups: child 1 of the group that is child 2 here is drawn with 2, 1
        // on top of the name stack. A null or refused child still uses up its index, so names keep
        // matching GetChild.
        glPushName(static_cast<GLuint>(i));
        if (children[i] && (!draw || draw(i, *children[i])))
            children[i]->Render(time);
        glPopName();
    }
    if (saveLightState)
        glPopAttrib();
    glPopMatrix();
}

void CSGGroup::WriteGroup(std::FILE* file, const char* elementName)
{
    std::fprintf(file, "<%s SaveLightState = \"%i\" >\n", elementName, saveLightState ? 1 : 0);
    for (auto& child : children)
        if (child)
            child->Write(file);
    std::fprintf(file, "</%s>\n", elementName);
}

void CSGGroup::Write(std::FILE* file)
{
    WriteGroup(file, "CSGGroup");
}

void CSGGroup::Read(const XmlElement& element, SceneLoader& loader)
{
    DeleteChildren();
    if (element.attribute("SaveLightState") == "0")
        saveLightState = false;
    for (const XmlElement& childElement : element.children) {
        std::unique_ptr<CSGNode> node = loader.CreateNode(childElement.name);
        if (!node) {
            // Files from a newer or foreign writer may carry elements we do not
            // know; dropping them keeps the rest of the level usable.
            loader.ReportUnknownElement(childElement.name, childElement.line);
            continue;
        }
        // A skipped element never gets this far, so its subtree is not read and lights inside it
        // take no index.
        node->Read(childElement, loader);
        children.push_back(std::move(node));
    }
}

void CSGGroup::AddChild(std::unique_ptr<CSGNode> node)
{
    children.push_back(std::move(node));
}

CSGNode* CSGGroup::GetChild(std::size_t index) const
{
    return index < children.size() ? children[index].get() : nullptr;
}

std::optional<CSGGroup::Slot> CSGGroup::FindParent(const CSGNode* node)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        CSGNode* child = children[i].get();
        if (!child)
            continue;
        // Null entries were passed over above, so a null node is never found.
        if (child == node)
            return Slot{this, i};
        if (child->GetNodeType() == NODE_GROUP) {
            auto* group = dynamic_cast<CSGGroup*>(child);
            if (auto found = group ? group->FindParent(node) : std::nullopt)
                return found;
        }
    }
    return std::nullopt;
}
