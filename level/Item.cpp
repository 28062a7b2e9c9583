#include "Item.h"

#include "ColourAttribScope.h"
#include "SphereMap.h"
#include "XmlElement.h"

#include <GL/glu.h>

namespace {

struct TypeColour {
    float rgba[4];
};

const TypeColour typeColours[] = {
    {{0.4f, 1.0f, 1.0f, 0.5f}}, // normal
    {{1.0f, 0.0f, 0.0f, 0.5f}}, // extra life
    {{1.0f, 1.0f, 1.0f, 0.5f}}, // no growth
    {{0.2f, 0.8f, 0.8f, 0.5f}}, // decrease length
    {{1.0f, 1.0f, 0.0f, 0.5f}}, // increase speed
    {{0.8f, 0.8f, 0.0f, 0.5f}}, // decrease speed
};

} // namespace

Item::Item(float px, float py, float pz, int type, bool isVisible)
    : ItemTypeID(type), RespawnTime(type == ITEM_NORMAL ? 0.0f : 20.0f), visible(isVisible)
{
    x = px;
    y = py;
    z = pz;
}

void Item::Show(float time)
{
    visible = true;
    shownAt = time;
}

void Item::Hide(float time)
{
    visible = false;
    hiddenAt = time;
}

void Item::DrawUnitCube()
{
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0); // top
    glVertex3f(-0.5f, 0.5f, 0.5f); glVertex3f(0.5f, 0.5f, 0.5f);
    glVertex3f(0.5f, 0.5f, -0.5f); glVertex3f(-0.5f, 0.5f, -0.5f);
    glNormal3f(0, -1, 0); // bottom
    glVertex3f(-0.5f, -0.5f, -0.5f); glVertex3f(0.5f, -0.5f, -0.5f);
    glVertex3f(0.5f, -0.5f, 0.5f); glVertex3f(-0.5f, -0.5f, 0.5f);
    glNormal3f(0, 0, 1); // front
    glVertex3f(-0.5f, -0.5f, 0.5f); glVertex3f(0.5f, -0.5f, 0.5f);
    glVertex3f(0.5f, 0.5f, 0.5f); glVertex3f(-0.5f, 0.5f, 0.5f);
    glNormal3f(0, 0, -1); // back
    glVertex3f(0.5f, -0.5f, -0.5f); glVertex3f(-0.5f, -0.5f, -0.5f);
    glVertex3f(-0.5f, 0.5f, -0.5f); glVertex3f(0.5f, 0.5f, -0.5f);
    glNormal3f(-1, 0, 0); // left
    glVertex3f(-0.5f, -0.5f, -0.5f); glVertex3f(-0.5f, -0.5f, 0.5f);
    glVertex3f(-0.5f, 0.5f, 0.5f); glVertex3f(-0.5f, 0.5f, -0.5f);
    glNormal3f(1, 0, 0); // right
    glVertex3f(0.5f, -0.5f, 0.5f); glVertex3f(0.5f, -0.5f, -0.5f);
    glVertex3f(0.5f, 0.5f, -0.5f); glVertex3f(0.5f, 0.5f, 0.5f);
    glEnd();
}

GLuint Item::CompileLists(float radius)
{
    GLuint base = glGenLists(2);
    if (base == 0)
        return 0;
    GLUquadric* quadric = gluNewQuadric();
    glNewList(base, GL_COMPILE);
    if (quadric)
        gluSphere(quadric, radius, 15, 8);
    glEndList();
    if (quadric)
        gluDeleteQuadric(quadric);
    glNewList(base + 1, GL_COMPILE);
    DrawUnitCube();
    glEndList();
    return base;
}

void Item::Prepare()
{
    GLuint base = CompileLists(size);
    if (base != 0) {
        sphereList = base;
        cubeList = base + 1;
    }
    listsPending = false;
}

void Item::Render(float time)
{
    if (!visible)
        return;
    ColourAttribScope saved(GL_TEXTURE_BIT);
    if (selected)
        glColor4f(1, 0, 0, 0.8f);
    else if (time != PLAN_VIEW_TIME) {
        if (ItemTypeID >= ITEM_NORMAL && ItemTypeID <= ITEM_DECREASE_SPEED)
            glColor4fv(typeColours[ItemTypeID - ITEM_NORMAL].rgba);
    } else
        glColor3f(0.5f, 0.4f, 0.2f);

    glPushMatrix();
    glTranslatef(0, size, 0);
    glTranslatef(x, y, z);
    if (time == PLAN_VIEW_TIME) {
        DrawUnitCube();
    } else {
        glPushMatrix();
        glRotatef(time * 90.0f, 0, 1, 0);
        glPushMatrix();
        glScalef(size, 0.4f * size, 0.4f * size);
        glCallList(cubeList);
        glPopMatrix();
        if (ItemTypeID != ITEM_DECREASE_LENGTH && ItemTypeID != ITEM_DECREASE_SPEED) {
            glPushMatrix();
            glScalef(0.4f * size, size, 0.4f * size);
            glCallList(cubeList);
            glPopMatrix();
        }
        glPopMatrix();
        beginSphereMap(sphereMapTexture);
        glCallList(sphereList);
        endSphereMap();
    }
    glPopMatrix();
}

void Item::Write(std::FILE* file)
{
    std::fprintf(file, "<Item\n");
    std::fprintf(file,
                 "  ItemTypeID = \"%i\" PosX = \"%f\" PosY = \"%f\" PosZ = \"%f\" RespawnTime = \"%f\" "
                 "TTLBeforePicked = \"%f\" Amount = \"%f\"\n",
                 ItemTypeID, double(x), double(y), double(z), double(RespawnTime), double(TTLBeforePicked),
                 double(Amount));
    std::fprintf(file, "/>\n");
}

void Item::Read(const XmlElement& element, SceneLoader&)
{
    ItemTypeID = element.intAttribute("ItemTypeID");
    x = element.floatAttribute("PosX");
    y = element.floatAttribute("PosY");
    z = element.floatAttribute("PosZ");
    RespawnTime = element.floatAttribute("RespawnTime");
    TTLBeforePicked = element.floatAttribute("TTLBeforePicked");
    Amount = element.floatAttribute("Amount");
}

std::optional<ItemSettingRange> itemAmountRange(int itemType)
{
    switch (itemType) {
    case ITEM_NO_GROWTH: return ItemSettingRange{5, 20};
    case ITEM_DECREASE_LENGTH: return ItemSettingRange{0.5f, 2.5f};
    case ITEM_INCREASE_SPEED:
    case ITEM_DECREASE_SPEED: return ItemSettingRange{0.1f, 1.0f};
    default: return std::nullopt;
    }
}
