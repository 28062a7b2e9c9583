/*
 * Builds the level settings form and moves values between its fields and the level document.
 * Notifications from the document lead to UpdateControls, which copies stored values into the
 * fields; a confirmed field or the Apply button leads to Apply, which reads the changed fields and
 * hands their values to document operations. Those operations notify in turn, so applying_ blocks
 * the way back while a pass is running. Textures and cube map images take a separate path: a file
 * chooser, a document operation that may refuse, then a refill.
 */
#include "CMainFormView.h"

#include "DocumentSignals.h"
#include "FieldApply.h"
#include "CICubeMapNode.h"
#include "CTexturePropertiesDgl.h"
#include "UserDialogs.h"
#include "FormControls.h"
#include "ChooseImage.h"
#include "CubeMap.h"
#include "CubeMapFaces.h"
#include "GameSettingsNode.h"
#include "LevelFloor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


// The fields are made and wired first and filled by the UpdateControls call at the end, so the
// form is right for a level that was opened before the form existed.
CMainFormView::CMainFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent)
    : QWidget(parent), doc_(doc), signals_(docSignals)
{
    // Level floor: texture, then its size.
    auto* floorBox = new QGroupBox("Level Floor", this);
    floorTexture_ = FormField(floorBox, "floorTexture", true);
    QPushButton* floorTextureButton = FormButton("...", "floorTextureButton", floorBox);
    QPushButton* propertiesButton = FormButton("Texture properties...", "texturePropertiesButton", floorBox);
    auto* sizeBox = new QGroupBox("Size", floorBox);
    width_ = FormField(sizeBox, "levelWidth");
    height_ = FormField(sizeBox, "levelHeight");
    // One row for both: the form is short, and the two read as a pair.
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    Compact(sizeLayout);
    sizeLayout->addWidget(new QLabel("Level Width", sizeBox));
    sizeLayout->addWidget(width_, 1);
    sizeLayout->addWidget(new QLabel("Level Height", sizeBox));
    sizeLayout->addWidget(height_, 1);
    auto* floorLayout = new QGridLayout(floorBox);
    Compact(floorLayout);
    floorLayout->addWidget(new QLabel("Floor texture:", floorBox), 0, 0);
    floorLayout->addWidget(floorTexture_, 0, 1);
    floorLayout->addWidget(floorTextureButton, 0, 2);
    floorLayout->addWidget(propertiesButton, 1, 1, 1, 2, Qt::AlignRight);
    floorLayout->addWidget(sizeBox, 2, 0, 1, 3);

    // The sky.
    auto* cubeBox = new QGroupBox("CubeMap", this);
    useCubeMap_ = new QCheckBox("Use CubeMap", cubeBox);
    useCubeMap_->setObjectName("useCubeMap");
    cubeMapBase_ = FormField(cubeBox, "cubeMapBase", true);
    cubeMapButton_ = FormButton("...", "cubeMapButton", cubeBox);
    auto* cubeLayout = new QHBoxLayout(cubeBox);
    Compact(cubeLayout);
    cubeLayout->addWidget(useCubeMap_);
    cubeLayout->addWidget(new QLabel("Base Texture:", cubeBox));
    cubeLayout->addWidget(cubeMapBase_, 1);
    cubeLayout->addWidget(cubeMapButton_);

    // The game's own settings.
    auto* gameBox = new QGroupBox("Game settings", this);
    auto* gameLayout = new QFormLayout(gameBox);
    Compact(gameLayout);
    // Adds one labelled row and returns its field, so that each setting below is a single line.
    // The object name identifies the field, while the label only states the range: the check
    // itself uses FieldRules in Apply.
    auto addSetting = [&](const char* label, const char* name) {
        QLineEdit* edit = FormField(gameBox, name);
        gameLayout->addRow(label, edit);
        return edit;
    };
    normalItems_ = addSetting("Normal items number (1-10)", "normalItemsNumber");
    turningAngle_ = addSetting("Snake turning angle (20-90)", "snakeTurningAngle");
    initialLength_ = addSetting("Snake initial length (8-20)", "snakeInitialLength");
    initialVelocity_ = addSetting("Snake initial velocity (2-5)", "snakeInitialVelocity");
    // A campaign plays the level until one of these is reached; 0 sets none.
    goalItems_ = addSetting("Goal: items eaten (0 none)", "goalItems");
    goalScore_ = addSetting("Goal: score (0 none)", "goalScore");

    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("applyButton");
    apply->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(floorBox);
    left->addWidget(cubeBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(gameBox);
    right->addStretch();
    right->addWidget(apply, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    Compact(layout);
    layout->setSpacing(6);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // The lambda drops the button's checked argument and calls Apply without a field, which means
    // a pass over all changed fields. The loop below passes the confirmed field instead, so
    // leaving one field does not store half-typed text in another.
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    for (QLineEdit* edit :
         {width_, height_, normalItems_, turningAngle_, initialLength_, initialVelocity_, goalItems_, goalScore_})
        ConfirmEachField(edit, [this](QLineEdit* confirmed) { Apply(confirmed); });
    apply->setStatusTip(fieldRuleHint);
    connect(floorTextureButton, &QPushButton::clicked, this, &CMainFormView::ChooseFloorTexture);
    connect(propertiesButton, &QPushButton::clicked, this, &CMainFormView::OpenFloorTextureProperties);
    // clicked, not toggled: setting the box while refilling must change nothing.
    connect(useCubeMap_, &QCheckBox::clicked, this, &CMainFormView::CubeMapClicked);
    connect(cubeMapButton_, &QPushButton::clicked, this, &CMainFormView::ChooseCubeMapImages);
    // While Apply runs, its own document calls notify too; refilling then would overwrite fields
    // that the pass has not read yet. Moves, title changes and selection changes touch nothing
    // shown here, so they are dropped as well.
    connect(&docSignals, &DocumentSignals::changed, this, [this](DocChange change, CSGNode* node) {
        if (applying_ || !doc_.loader() || change == DocChange::NodeMoved || change == DocChange::Title ||
            change == DocChange::Selection)
            return;
        // A change of a wall or an item must not undo what the user is typing here.
        LevelLoader* loader = doc_.loader();
        // A null node stands for a change that is not tied to one node, and it refills the form.
        // Otherwise the node has to be the floor, the game settings or the cube map.
        if (node && node != static_cast<CSGNode*>(loader->levelFloor) && node != loader->gameSettings &&
            node != loader->cubeMap)
            return;
        // A newly loaded or created level passes false here, since text typed for the previous
        // level has no meaning in the new one. Other changes keep it.
        UpdateControls(change != DocChange::Level);
    });

    UpdateControls();
}

// Copies in one direction, from document to form. Without a loader there is no level to show, so
// the whole form is disabled and its fields are left as they are.
void CMainFormView::UpdateControls(bool keepTyped)
{
    // Text the user typed and has not confirmed is theirs, unless the level changed under it.
    auto fill = [keepTyped](QLineEdit* edit, const QString& text) {
        // With a stored width of 40 and an unconfirmed 55 in the field, a refill with keepTyped
        // leaves 55 standing; without keepTyped the field goes back to 40. A field the user has
        // not touched is refilled either way.
        if (!(keepTyped && FieldApply::Changed(edit)))
            FieldApply::Fill(edit, text);
    };
    LevelLoader* loader = doc_.loader();
    setEnabled(loader != nullptr);
    if (!loader)
        return;
    if (LevelFloor* floor = loader->levelFloor) {
        fill(width_, FormText(FormatInt(floor->Width)));
        fill(height_, FormText(FormatInt(floor->Heigth)));
        // Texture names come from the chooser and are not read by Apply, so this field and the
        // cube map base below bypass fill and always follow the document.
        FieldApply::Fill(floorTexture_, FormShownText(doc_.textures().FileName(floor->GetTextureID())), true);
    }
    // The presence of the node is the setting: no node means an unchecked box, an empty base name
    // and disabled controls, because there is nothing a base name could be stored in.
    CICubeMapNode* cubeMap = loader->cubeMap;
    useCubeMap_->setChecked(cubeMap != nullptr);
    FieldApply::Fill(cubeMapBase_, cubeMap ? FormShownText(cubeMap->TextureBaseName) : QString(), true);
    cubeMapBase_->setEnabled(cubeMap != nullptr);
    cubeMapButton_->setEnabled(cubeMap != nullptr);
    if (GameSettingsNode* settings = loader->gameSettings) {
        fill(normalItems_, FormText(FormatInt(settings->NormalItemsNumber)));
        fill(turningAngle_, FormText(FormatFixed(settings->SnakeTurningAngle, 2)));
        fill(initialLength_, FormText(FormatFixed(settings->SnakeInitialLength, 2)));
        fill(initialVelocity_, FormText(FormatFixed(settings->SnakeInitialVelocity, 2)));
        fill(goalItems_, FormText(FormatInt(settings->GoalItems)));
        fill(goalScore_, FormText(FormatInt(settings->GoalScore)));
    }
}

// Reads and stores field by field, so a refused value does not hold back the others. Each Read
// gives a value for a field that takes part in this pass and passes its rule, and nothing
// otherwise.
void CMainFormView::Apply(QLineEdit* only)
{
    LevelLoader* loader = doc_.loader();
    // A message box of this pass takes the focus from a field: no second pass.
    if (!loader || applying_)
        return;
    // Set before the first Read, since a refusal shows a message box; that box takes the focus,
    // which the field would report as a confirmation and so call Apply again.
    applying_ = true;
    FieldApply pass(this, only);
    LevelFloor* floor = loader->levelFloor;
    std::optional<double> width = pass.Read(width_, FieldRules::levelWidth);
    std::optional<double> height = pass.Read(height_, FieldRules::levelHeight);
    // Both sides go to the document in one call, and a side without a new value is passed as it is
    // stored. Typing 60 for the width of a 50 by 40 floor gives SetFloorSize(60, 40).
    if (width || height)
        doc_.SetFloorSize(width ? int(*width) : floor->Width, height ? int(*height) : floor->Heigth);
    if (auto value = pass.Read(normalItems_, FieldRules::normalItemsNumber))
        doc_.SetNormalItemsNumber(int(*value));
    if (auto value = pass.Read(turningAngle_, FieldRules::snakeTurningAngle))
        doc_.SetSnakeTurningAngle(float(*value));
    if (auto value = pass.Read(initialLength_, FieldRules::snakeInitialLength))
        doc_.SetSnakeInitialLength(float(*value));
    if (auto value = pass.Read(initialVelocity_, FieldRules::snakeInitialVelocity))
        doc_.SetSnakeInitialVelocity(float(*value));
    // The two goals share one document call like the floor's sides: whichever was not changed is
    // sent back with its stored value.
    std::optional<double> goalItems = pass.Read(goalItems_, FieldRules::goalItems);
    std::optional<double> goalScore = pass.Read(goalScore_, FieldRules::goalScore);
    if (goalItems || goalScore) {
        GameSettingsNode* settings = loader->gameSettings;
        doc_.SetGoal(goalItems ? int(*goalItems) : settings->GoalItems, goalScore ? int(*goalScore) : settings->GoalScore);
    }
    // Cleared after the last document call, so that none of the notifications raised by this pass
    // refills the form halfway through it.
    applying_ = false;
    // Refused fields show the stored value again.
    // The applied field shows what was stored, the others keep any text still being typed.
    if (only)
        FieldApply::Fill(only, only->text());
    // Typed text survives only a single-field pass without a refusal. After the Apply button, or
    // after a refusal, all fields are filled from the document.
    UpdateControls(only != nullptr && !pass.anyRefused());
    // Comes after the refill, so that the refused field already shows its stored value when it
    // gets the focus.
    pass.FocusRefused();
}

void CMainFormView::ChooseFloorTexture()
{
    LevelLoader* loader = doc_.loader();
    if (!loader || !loader->levelFloor)
        return;
    // The document's current texture files are passed along for the chooser to offer. An empty
    // path means that nothing was chosen, and the floor then stays as it is.
    std::string path =
        ChooseImage(this, "Floor texture", "../data/Textures", doc_.textures().FileList(), imageFileFilter);
    if (path.empty())
        return;
    std::string error;
    if (!doc_.AssignTexture(loader->levelFloor, path, error))
        UserDialogs::current().warning(this, FormText(error));
    UpdateControls();
}

void CMainFormView::OpenFloorTextureProperties()
{
    if (doc_.loader() && doc_.loader()->levelFloor)
        CTexturePropertiesDgl::Open(doc_, signals_, doc_.loader()->levelFloor, this);
}

// The refill sets the box from the node that exists after the call, so the box shows what the
// document did and not merely what was clicked. Text being typed in other fields is kept.
void CMainFormView::CubeMapClicked(bool checked)
{
    if (doc_.loader())
        doc_.SetCubeMapEnabled(checked);
    UpdateControls(true);
}

void CMainFormView::ChooseCubeMapImages()
{
    if (!doc_.loader() || !doc_.loader()->cubeMap)
        return;
    std::vector<std::string> faces;
    // A cube map is stored as one base name, while the chooser works with files, so the base is
    // expanded into its six face names. An empty base gives an empty list.
    if (const std::string& base = doc_.loader()->cubeMap->TextureBaseName; !base.empty())
        for (int k = 0; k < 6; ++k)
            faces.push_back(CubeMap::faceFileName(base, k));
    std::string face = ChooseImage(this, "Cube map face image", "../data/CubeMaps", faces, imageFileFilter);
    if (face.empty())
        return;
    std::string base, error;
    // The user picks one face and the base name is derived from it. If that fails, the document is
    // not called at all; either failure leaves its reason in error for the one warning below.
    if (!CubeMapBaseFromFace(face, base, error) || !doc_.SetCubeMapBaseName(base, error))
        UserDialogs::current().warning(this, FormText(error));
    UpdateControls();
}
