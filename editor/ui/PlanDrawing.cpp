/*
 * Draws a level group for the plan view with few draw calls. Draw goes through the children in
 * order, gathering outlines in lines_ and item signs in signs_; DrawLines sends both and empties
 * them, before a child that draws itself and once more at the end. Both lists share linesMatrix_,
 * taken when the first outline of a batch arrives. SetupState and LoadCamera set the state and
 * matrices that Draw works under.
 */
#include "PlanDrawing.h"

#include "CSGGroup.h"
#include "Item.h"
#include "ItemKinds.h"

#include <GL/gl.h>

void PlanDrawing::SetupState()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
}

void PlanDrawing::LoadCamera(const PlanCamera& camera)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-camera.aspect, camera.aspect, -1, 1, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(camera.zoom, camera.zoom, 1);
    glTranslatef(-camera.copX, -camera.copY, 0);
    // Called last, so applied to a point first: world (x, y, z) becomes (x, -z, y), which puts
    // height along the line of sight and -z up the screen. With copX 2 and copY 3, the point x =
    // 2, z = -3 is therefore in the middle.
    glRotatef(90, 1, 0, 0);
}

void PlanDrawing::Draw(CSGGroup& group)
{
    // Drawing with a colour array leaves the current colour undefined, hence the save.
    glPushAttrib(GL_CURRENT_BIT);
    lines_.clear();
    signs_.clear();
    group.RenderChildren(PLAN_VIEW_TIME, [this](std::size_t, CSGNode& child) {
        auto* object = dynamic_cast<LevelObject*>(&child);
        // False keeps the child from being drawn; a hidden object adds nothing and does not break
        // the batch.
        if (object && shown && !shown(*object))
            return false;
        if (auto outline = object ? object->PlanView() : std::nullopt) {
            AddOutline(*outline);
            if (itemSigns)
                AddSign(*object, *outline);
            return false;
        }
        // The child draws now, after the outlines gathered before it.
        DrawLines();
        return true;
    });
    DrawLines();
    glPopAttrib();
}

void PlanDrawing::AddOutline(const LevelObject::PlanOutline& outline)
{
    // The lines may be drawn only after the group has restored its matrix:
    // they keep the one in force where their objects stand.
    if (lines_.empty())
        glGetFloatv(GL_MODELVIEW_MATRIX, linesMatrix_.data());
    // The modulo closes the outline: four corners give the edges 0-1, 1-2, 2-3 and 3-0, eight
    // vertices in all.
    for (std::size_t i = 0; i < outline.corners.size(); ++i) {
        const auto& from = outline.corners[i];
        const auto& to = outline.corners[(i + 1) % outline.corners.size()];
        lines_.push_back({{from[0], outline.top, from[1]}, outline.colour});
        lines_.push_back({{to[0], outline.top, to[1]}, outline.colour});
    }
}

void PlanDrawing::AddSign(const LevelObject& object, const LevelObject::PlanOutline& outline)
{
    auto* item = dynamic_cast<const Item*>(&object);
    auto colour = item ? item->GameColour() : std::nullopt;
    if (!colour)
        return;
    (*colour)[3] = 1;
    // The kind's glyph flat on the item's square, its up towards the top of the plan (-z).
    const float x = item->x, z = item->z, arm = 0.5f, top = outline.top;
    const ItemKind* kind = ItemKinds::find(item->ItemTypeID);
    for (const ItemKind::Stroke& stroke : kind ? kind->glyph : ItemKinds::unknownKindGlyph()) {
        // A stroke whose ends coincide is a dot. As a line it would have no length and not show,
        // so it becomes a small square of side 0.2.
        if (stroke.x0 == stroke.x1 && stroke.y0 == stroke.y1) {
            const float d = 0.1f;
            for (auto [ax, az, bx, bz] : {std::array<float, 4>{-d, -d, d, -d}, {d, -d, d, d}, {d, d, -d, d}, {-d, d, -d, -d}}) {
                signs_.push_back({{x + stroke.x0 * arm + ax, top, z - stroke.y0 * arm + az}, *colour});
                signs_.push_back({{x + stroke.x0 * arm + bx, top, z - stroke.y0 * arm + bz}, *colour});
            }
            continue;
        }
        // Glyph coordinates are halved and y is turned to -z: for an item at x = 4, z = 6, the
        // glyph point (1, 1) lands at x = 4.5, z = 5.5.
        signs_.push_back({{x + stroke.x0 * arm, top, z - stroke.y0 * arm}, *colour});
        signs_.push_back({{x + stroke.x1 * arm, top, z - stroke.y1 * arm}, *colour});
    }
}

void PlanDrawing::DrawLines()
{
    if (lines_.empty())
        return;
    glPushMatrix();
    glLoadMatrixf(linesMatrix_.data());
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // These pointers go to the vectors' own memory, so no array buffer may be bound here, and the
    // vectors must not grow before the draw.
    glVertexPointer(3, GL_FLOAT, sizeof(LineVertex), lines_[0].position.data());
    glColorPointer(4, GL_FLOAT, sizeof(LineVertex), lines_[0].colour.data());
    glDrawArrays(GL_LINES, 0, GLsizei(lines_.size()));
    if (!signs_.empty()) {
        glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        // Each sign is drawn twice at the same height, black 4 wide and then coloured 2 wide,
        // which leaves a black edge. A depth test could reject the second pass.
        glDisable(GL_DEPTH_TEST);
        glVertexPointer(3, GL_FLOAT, sizeof(LineVertex), signs_[0].position.data());
        glDisableClientState(GL_COLOR_ARRAY);
        glColor3f(0, 0, 0);
        glLineWidth(4);
        glDrawArrays(GL_LINES, 0, GLsizei(signs_.size()));
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(LineVertex), signs_[0].colour.data());
        glLineWidth(2);
        glDrawArrays(GL_LINES, 0, GLsizei(signs_.size()));
        glPopAttrib();
    }
    glPopClientAttrib();
    glPopMatrix();
    lines_.clear();
    signs_.clear();
}
