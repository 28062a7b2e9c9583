/*
 * Shows the values of the selected level objects as editable fields and writes confirmed values
 * back to the document. The document is the single source: each of its change signals leads to
 * UpdateControls, which enables the fields that fit the whole selection and fills them with the
 * values its objects share, or leaves them blank. Apply goes the other way, reading the fields
 * through a FieldApply pass and calling the document's setters, with applying_ holding off refills
 * until the pass is over. Item type and texture skip Apply and act as soon as they are chosen.
 * Edits to several objects are grouped by AsOneStep.
 */
#include "CSelectionFormView.h"

#include "DocumentSignals.h"
#include "FieldApply.h"
#include "CTexturePropertiesDgl.h"
#include "UserDialogs.h"
#include "FormControls.h"
#include "ChooseImage.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A disabled field shows nothing.
void enableField(QLineEdit* edit, bool enabled)
{
    edit->setEnabled(enabled);
    // An enabled field is left untouched here, so text being typed survives; filling it is the
    // caller's job.
    if (!enabled)
        FieldApply::Fill(edit, QString());
}

} // namespace

CSelectionFormView::CSelectionFormView(CLevelMapDoc& doc, DocumentSignals& docSignals, QWidget* parent)
    : QWidget(parent), doc_(doc), signals_(docSignals)
{
    auto* typeLabel = new QLabel("Current selection type:", this);
    typeName_ = new QLabel(this);
    typeName_->setObjectName("selectionType");
    typeName_->setFrameShape(QFrame::Box);
    typeName_->setAlignment(Qt::AlignCenter);

    auto* textureBox = new QGroupBox(this);
    // Apply never reads this field. The texture changes through the chooser behind the "..."
    // button, and UpdateControls then shows the new file name here.
    texture_ = FormField(textureBox, "texture", true);
    textureButton_ = FormButton("...", "textureButton", textureBox);
    propertiesButton_ = FormButton("Texture properties...", "texturePropertiesButton", textureBox);
    auto* textureLayout = new QGridLayout(textureBox);
    Compact(textureLayout);
    textureLayout->addWidget(new QLabel("Texture:", textureBox), 0, 0);
    textureLayout->addWidget(texture_, 0, 1);
    textureLayout->addWidget(textureButton_, 0, 2);
    textureLayout->addWidget(propertiesButton_, 1, 1, 1, 2, Qt::AlignRight);

    auto* sizeBox = new QGroupBox(this);
    width_ = FormField(sizeBox, "selectionWidth");
    height_ = FormField(sizeBox, "selectionHeight");
    auto* sizeLayout = new QFormLayout(sizeBox);
    Compact(sizeLayout);
    sizeLayout->addRow("Selection Width", width_);
    // This field shows and sets a wall's Depth, both in UpdateControls and in Apply.
    sizeLayout->addRow("Selection Height", height_);

    auto* rotationBox = new QGroupBox(this);
    rotation_ = FormField(rotationBox, "rotationAngle");
    auto* rotationLayout = new QFormLayout(rotationBox);
    Compact(rotationLayout);
    rotationLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    rotationLayout->addRow("Rotation angle (deg)", rotation_);

    auto* positionBox = new QGroupBox(this);
    x_ = FormField(positionBox, "positionX");
    z_ = FormField(positionBox, "positionZ");
    auto* positionLayout = new QHBoxLayout(positionBox);
    Compact(positionLayout);
    positionLayout->addWidget(new QLabel("X", positionBox));
    positionLayout->addWidget(x_, 1);
    positionLayout->addWidget(new QLabel("Z", positionBox));
    positionLayout->addWidget(z_, 1);

    auto* itemBox = new QGroupBox("Item properties", this);
    itemType_ = new QComboBox(itemBox);
    itemType_->setObjectName("itemType");
    // Each entry carries its type as item data. UpdateControls finds the entry by that type and
    // ItemTypeChosen reads it back, so the order of the entries can change freely.
    for (const ItemKind& kind : ItemKinds::special())
        itemType_->addItem(kind.name, kind.type);
    // Every entry whole: the combo never gets narrower than its longest one.
    itemType_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The size hint is measured from the entries, so this has to come after the loop that adds
    // them.
    itemType_->setMinimumWidth(itemType_->sizeHint().width());
    respawnTime_ = FormField(itemBox, "respawnTime");
    ttl_ = FormField(itemBox, "ttlBeforePicked");
    amount_ = FormField(itemBox, "amount");
    auto* itemLayout = new QFormLayout(itemBox);
    Compact(itemLayout);
    // In a narrow pane a field goes below its label rather than out of sight.
    itemLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    itemLayout->addRow("Item type", itemType_);
    itemLayout->addRow("Respawn time", respawnTime_);
    itemLayout->addRow("TTL before picked", ttl_);
    itemLayout->addRow("Amount", amount_);

    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("applyButton");
    apply_->setDefault(true);

    // Two columns under the type: the surface's values left, the item's and
    // the place right, Apply beside the place to save a row.
    auto* header = new QHBoxLayout;
    header->addWidget(typeLabel);
    header->addWidget(typeName_, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(textureBox);
    left->addWidget(sizeBox);
    left->addWidget(rotationBox);
    // Takes the spare height so the boxes stay at the top. The stretch in the right column does
    // the same and so pushes the place row to the bottom.
    left->addStretch();
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(positionBox, 1);
    placeRow->addWidget(apply_, 0, Qt::AlignBottom);
    auto* right = new QVBoxLayout;
    right->addWidget(itemBox);
    right->addStretch();
    right->addLayout(placeRow);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    Compact(layout);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(header);
    layout->addLayout(columns, 1);

    // The button applies the whole form, while a field confirmed on its own passes itself to Apply
    // as the only one to write.
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    for (QLineEdit* edit : {width_, height_, rotation_, x_, z_, respawnTime_, ttl_, amount_})
        ConfirmEachField(edit, [this](QLineEdit* confirmed) {
            if (apply_->isEnabled())
                Apply(confirmed);
        });
    apply_->setStatusTip(fieldRuleHint);
    connect(textureButton_, &QPushButton::clicked, this, &CSelectionFormView::ChooseTexture);
    connect(propertiesButton_, &QPushButton::clicked, this, &CSelectionFormView::OpenTextureProperties);
    // activated, not currentIndexChanged: a refill setting the index must change nothing.
    connect(itemType_, &QComboBox::activated, this, &CSelectionFormView::ItemTypeChosen);
    // Title changes touch nothing shown here. Changes made by Apply itself are skipped too,
    // because Apply refills the form once at its end.
    connect(&docSignals, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        // A refill must not undo what the user is typing, unless what is
        // typed was for objects no longer shown.
        if (!applying_ && change != DocChange::Title)
            UpdateControls(change != DocChange::Selection && change != DocChange::Level);
    });

    // Has to stay last: it uses every control made above, and it gives the form its first contents
    // without waiting for a change in the document.
    UpdateControls();
}

namespace {

// The value every object gives, or nothing when they differ (or there are none).
template <typename T, typename Get>
std::optional<float> Shared(const std::vector<T*>& objects, Get get)
{
    // No objects and differing objects give the same empty result, which FillShared shows as a
    // blank field.
    if (objects.empty())
        return std::nullopt;
    // Values are compared exactly as floats: 1.25 and 1.25 give 1.25, while 1.25 and 1.5 give
    // nothing. Texture and type numbers also pass through float, which holds whole numbers exactly
    // up to 16,777,216.
    float first = get(*objects.front());
    for (T* object : objects)
        if (get(*object) != first)
            return std::nullopt;
    return first;
}

// A field showing the shared value, or blank; text the user typed and has
// not confirmed stays when keepTyped.
void FillShared(QLineEdit* edit, std::optional<float> value, bool keepTyped)
{
    if (!(keepTyped && FieldApply::Changed(edit)))
        FieldApply::Fill(edit, value ? FormText(FormatFixed(*value, 2)) : QString());
}

// The selected objects of C++ type T, when every selected object is one; else none.
template <typename T>
std::vector<T*> AllOf(const std::vector<LevelObject*>& selected)
{
    // One object of another type empties the whole result, so callers need only test empty() to
    // cover both a mixed selection and no selection.
    std::vector<T*> found;
    for (LevelObject* object : selected) {
        auto* typed = dynamic_cast<T*>(object);
        if (!typed)
            return {};
        found.push_back(typed);
    }
    return found;
}

// Stricter than AllOf<Item>: a single item for which SpecialItemType gives nothing empties the
// list, and the item fields are then disabled for the whole selection.
std::vector<Item*> SpecialItems(const std::vector<LevelObject*>& selected)
{
    std::vector<Item*> items = AllOf<Item>(selected);
    for (Item* item : items)
        if (!SpecialItemType(item))
            return {};
    return items;
}

} // namespace

// Floors and walls may be mixed here, which AllOf with one type would not allow; any other object
// empties the list. The order follows the selection, and ChooseTexture relies on that when it
// compares two results.
std::vector<TexturedSurface*> CSelectionFormView::SelectedSurfaces() const
{
    std::vector<TexturedSurface*> surfaces;
    if (!doc_.loader())
        return surfaces;
    for (LevelObject* object : doc_.selectedObjects()) {
        if (auto* floor = dynamic_cast<LevelFloor*>(object))
            surfaces.push_back(floor);
        else if (auto* wall = dynamic_cast<Wall*>(object))
            surfaces.push_back(wall);
        else
            return {};
    }
    return surfaces;
}

template <typename Fn>
void CSelectionFormView::AsOneStep(const char* text, Fn&& fn)
{
    // Decided once, before fn runs, so BeginEdit and EndEdit stay paired even if fn changes the
    // selection. For a single object fn runs ungrouped and text goes unused.
    const bool several = doc_.selectedObjects().size() > 1;
    if (several)
        doc_.BeginEdit(text);
    fn();
    if (several)
        doc_.EndEdit();
}

// Refills the form from the document. A field that no longer fits the selection is cleared even
// with keepTyped, which protects typed text only in fields that stay enabled.
void CSelectionFormView::UpdateControls(bool keepTyped)
{
    static const std::vector<LevelObject*> none;
    const std::vector<LevelObject*>& selected = doc_.loader() ? doc_.selectedObjects() : none;
    const std::vector<Wall*> walls = AllOf<Wall>(selected);
    const std::vector<Item*> items = SpecialItems(selected);
    const std::vector<TexturedSurface*> surfaces = SelectedSurfaces();
    // Walls and the marker turn; everything but the floor has a place.
    bool turns = !selected.empty(), placed = !selected.empty();
    // Both flags start false for an empty selection and can only go from true to false, so one
    // object that can't turn or be placed switches off that group for all. A wall with an item can
    // be moved but not turned.
    for (LevelObject* object : selected) {
        turns = turns && (dynamic_cast<Wall*>(object) || dynamic_cast<SnakeStartMarker*>(object));
        placed = placed && !dynamic_cast<LevelFloor*>(object);
    }

    // Starts from the last selected object's name and gives way to MULTIPLE at the first different
    // one. Three objects of mixed types show "MULTIPLE (3)"; a single object shows its name
    // without a count.
    QString type = SelectionTypeName(selected.empty() ? nullptr : selected.back());
    for (LevelObject* object : selected)
        if (type != SelectionTypeName(object))
            type = "MULTIPLE";
    if (selected.size() > 1)
        type += QString(" (%1)").arg(selected.size());
    typeName_->setText(type);

    textureButton_->setEnabled(!surfaces.empty());
    // The dialog edits one surface.
    propertiesButton_->setEnabled(surfaces.size() == 1);
    // Surfaces with different textures share no ID, so the field goes blank while the chooser
    // button stays enabled.
    auto sharedTexture = Shared(surfaces, [](TexturedSurface& s) { return float(s.GetTextureID()); });
    FieldApply::Fill(texture_, sharedTexture ? FormShownText(doc_.textures().FileName(int(*sharedTexture))) : QString(),
                     true);

    enableField(width_, !walls.empty());
    enableField(height_, !walls.empty());
    if (!walls.empty()) {
        FillShared(width_, Shared(walls, [](Wall& w) { return w.Width; }), keepTyped);
        FillShared(height_, Shared(walls, [](Wall& w) { return w.Depth; }), keepTyped);
    }

    enableField(rotation_, turns);
    if (turns)
        FillShared(rotation_, Shared(selected, [](LevelObject& o) {
                       auto* wall = dynamic_cast<Wall*>(&o);
                       return wall ? wall->OrientationAngle : static_cast<SnakeStartMarker&>(o).angle;
                   }), keepTyped);

    enableField(x_, placed);
    enableField(z_, placed);
    if (placed) {
        FillShared(x_, Shared(selected, [](LevelObject& o) { return o.x; }), keepTyped);
        FillShared(z_, Shared(selected, [](LevelObject& o) { return o.z; }), keepTyped);
    }

    auto sharedType = Shared(items, [](Item& item) { return float(item.ItemTypeID); });
    // 0 stands for no common type: either there are no special items or their types differ.
    const int itemType = sharedType ? int(*sharedType) : 0;
    itemType_->setEnabled(!items.empty());
    // Index -1 leaves the combo blank, and findData also gives -1 for a type not in the list.
    // Setting the index from code does not emit activated, so no type is written back.
    itemType_->setCurrentIndex(itemType ? itemType_->findData(itemType) : -1);
    enableField(respawnTime_, !items.empty());
    enableField(ttl_, !items.empty());
    // The amount's range is its type's: one type for all, and one that has an amount.
    const bool hasAmount = ValueRanges::itemAmount(itemType).has_value();
    enableField(amount_, hasAmount);
    if (!items.empty()) {
        FillShared(respawnTime_, Shared(items, [](Item& i) { return i.RespawnTime; }), keepTyped);
        FillShared(ttl_, Shared(items, [](Item& i) { return i.TTLBeforePicked; }), keepTyped);
        if (hasAmount)
            FillShared(amount_, Shared(items, [](Item& i) { return i.Amount; }), keepTyped);
    }

    // With only the floor selected all four conditions are false, so Apply is disabled although
    // the texture buttons still work.
    apply_->setEnabled(!walls.empty() || turns || placed || !items.empty());
}

void CSelectionFormView::Apply(QLineEdit* only)
{
    // A message box of this pass takes the focus from a field: no second pass.
    if (applying_ || !doc_.loader() || doc_.selectedObjects().empty())
        return;
    // A copy, so the loops below keep working on the same objects even if an edit changes the
    // document's selection.
    const std::vector<LevelObject*> selected = doc_.selectedObjects();
    // From here to the reset below, the changed handler ignores the signals these edits cause, and
    // a nested Apply returns at once.
    applying_ = true;
    FieldApply pass(this, only);
    AsOneStep("Properties", [&] {
        const std::vector<Wall*> walls = AllOf<Wall>(selected);
        if (!walls.empty() && width_->isEnabled()) {
            std::optional<double> width = pass.Read(width_, FieldRules::selectionWidth);
            std::optional<double> depth = pass.Read(height_, FieldRules::selectionHeight);
            // A value that was not read leaves each wall its own. With walls of 10 by 2 and 20 by
            // 4, a width of 5 and no height gives 5 by 2 and 5 by 4.
            if (width || depth)
                for (Wall* wall : walls)
                    doc_.SetWallSize(wall, width ? float(*width) : wall->Width, depth ? float(*depth) : wall->Depth);
        }
        if (rotation_->isEnabled())
            if (auto angle = pass.Read(rotation_, FieldRules::rotationAngle))
                for (LevelObject* object : selected) {
                    // Walls and the marker all get the same absolute angle; nothing is added to
                    // the angle they had.
                    if (auto* wall = dynamic_cast<Wall*>(object))
                        doc_.SetWallAngle(wall, *angle);
                    else if (dynamic_cast<SnakeStartMarker*>(object))
                        doc_.SetMarkerAngle(*angle);
                }
        // Testing x_ covers z_ as well, because UpdateControls enables the two together. A
        // coordinate that was not read stays each object's own: X 5 for objects at (1, 2) and (3,
        // 4) moves them to (5, 2) and (5, 4).
        if (x_->isEnabled()) {
            std::optional<double> x = pass.Read(x_, FieldRules::positionX);
            std::optional<double> z = pass.Read(z_, FieldRules::positionZ);
            if (x || z)
                for (LevelObject* object : selected)
                    doc_.MoveObject(object, x ? float(*x) : object->x, z ? float(*z) : object->z);
        }
        const std::vector<Item*> items = SpecialItems(selected);
        if (!items.empty()) {
            auto respawn = pass.Read(respawnTime_, FieldRules::itemRespawnTime);
            auto ttl = pass.Read(ttl_, FieldRules::itemTTL);
            std::optional<double> amount;
            // The first item's type can give the rule for all, because the field is enabled only
            // when the items share one type.
            if (amount_->isEnabled())
                amount = pass.Read(amount_, FieldRules::ItemAmount(items.front()->ItemTypeID));
            for (Item* item : items) {
                if (respawn)
                    doc_.SetItemRespawnTime(item, float(*respawn));
                if (ttl)
                    doc_.SetItemTTL(item, float(*ttl));
                if (amount)
                    doc_.SetItemAmount(item, float(*amount));
            }
        }
    });
    // A typed position is a step of its own, not the start of a drag's.
    doc_.EndGesture();
    applying_ = false;
    // Refused fields show the stored value again.
    // The applied field shows what was stored, the others keep any text still being typed.
    if (only)
        FieldApply::Fill(only, only->text());
    // Typed text is kept only after a single field was applied without a refusal. After the
    // button, or after any refusal, every field goes back to the stored values.
    UpdateControls(only != nullptr && !pass.anyRefused());
    // Comes after the refill, which settles the fields' enabled states; a disabled field can't
    // take the focus.
    pass.FocusRefused();
}

void CSelectionFormView::ItemTypeChosen(int index)
{
    const std::vector<Item*> items = SpecialItems(doc_.selectedObjects());
    if (items.empty() || index < 0)
        return;
    // The same type again keeps the amount: the document changes nothing then.
    AsOneStep("Item Type", [&] {
        // Every selected item gets the chosen type, so a mixed selection has one common type
        // afterwards.
        for (Item* item : items)
            doc_.SetItemType(item, itemType_->itemData(index).toInt());
    });
    // The new type decides whether the amount field is enabled, so the form is brought up to date
    // here.
    UpdateControls();
}

void CSelectionFormView::ChooseTexture()
{
    // Taken before the chooser opens and compared afterwards, so the texture goes to the surfaces
    // the user chose it for or to none.
    std::vector<TexturedSurface*> surfaces = SelectedSurfaces();
    if (surfaces.empty())
        return;
    std::string path = ChooseImage(this, "Texture", "../data/Textures", doc_.textures().FileList(), imageFileFilter);
    // The selection may have changed while the chooser was open.
    if (path.empty() || surfaces != SelectedSurfaces())
        return;
    std::string error;
    // Stops at the first surface that fails; those already done keep the new texture.
    AsOneStep("Texture", [&] {
        for (TexturedSurface* surface : surfaces)
            if (!doc_.AssignTexture(surface, path, error))
                break;
    });
    // Shown after the step is closed, so the edit group does not stay open while the message waits
    // for an answer.
    if (!error.empty())
        UserDialogs::current().warning(this, FormText(error));
    UpdateControls();
}

void CSelectionFormView::OpenTextureProperties()
{
    // Several surfaces, or none, open nothing, which matches the enabled state of the button.
    std::vector<TexturedSurface*> surfaces = SelectedSurfaces();
    if (surfaces.size() == 1)
        CTexturePropertiesDgl::Open(doc_, signals_, surfaces.front(), this);
}
