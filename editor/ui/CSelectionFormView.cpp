#include "CSelectionFormView.h"

#include "DocumentSignals.h"
#include "FieldApply.h"
#include "CTexturePropertiesDgl.h"
#include "UserDialogs.h"
#include "FormControls.h"
#include "ChooseImage.h"
#include "Item.h"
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
    texture_ = FormField(textureBox, "texture", true);
    textureButton_ = FormButton("...", "textureButton", textureBox);
    propertiesButton_ = FormButton("Texture properties...", "texturePropertiesButton", textureBox);
    auto* textureLayout = new QGridLayout(textureBox);
    textureLayout->addWidget(new QLabel("Texture:", textureBox), 0, 0);
    textureLayout->addWidget(texture_, 0, 1);
    textureLayout->addWidget(textureButton_, 0, 2);
    textureLayout->addWidget(propertiesButton_, 1, 1, 1, 2, Qt::AlignRight);

    auto* sizeBox = new QGroupBox(this);
    width_ = FormField(sizeBox, "selectionWidth");
    height_ = FormField(sizeBox, "selectionHeight");
    auto* sizeLayout = new QFormLayout(sizeBox);
    sizeLayout->addRow("Selection Width", width_);
    sizeLayout->addRow("Selection Height", height_);

    auto* rotationBox = new QGroupBox(this);
    rotation_ = FormField(rotationBox, "rotationAngle");
    auto* rotationLayout = new QFormLayout(rotationBox);
    rotationLayout->addRow("Rotation angle (deg)", rotation_);

    auto* itemBox = new QGroupBox("Item properties", this);
    itemType_ = new QComboBox(itemBox);
    itemType_->setObjectName("itemType");
    for (int type = ITEM_LIFE_EXTRA; type <= ITEM_DECREASE_SPEED; ++type)
        itemType_->addItem(SpecialItemName(type), type);
    respawnTime_ = FormField(itemBox, "respawnTime");
    ttl_ = FormField(itemBox, "ttlBeforePicked");
    amount_ = FormField(itemBox, "amount");
    auto* itemLayout = new QFormLayout(itemBox);
    itemLayout->addRow("Item type", itemType_);
    itemLayout->addRow("Respawn time", respawnTime_);
    itemLayout->addRow("TTL before picked", ttl_);
    itemLayout->addRow("Amount", amount_);

    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("applyButton");
    apply_->setDefault(true);

    auto* header = new QHBoxLayout;
    header->addWidget(typeLabel);
    header->addWidget(typeName_, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(textureBox);
    left->addWidget(sizeBox);
    left->addWidget(rotationBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(itemBox);
    right->addStretch();
    right->addWidget(apply_, 0, Qt::AlignRight);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(columns, 1);

    connect(apply_, &QPushButton::clicked, this, &CSelectionFormView::Apply);
    for (QLineEdit* edit : {width_, height_, rotation_, respawnTime_, ttl_, amount_})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (apply_->isEnabled())
                Apply();
        });
    connect(textureButton_, &QPushButton::clicked, this, &CSelectionFormView::ChooseTexture);
    connect(propertiesButton_, &QPushButton::clicked, this, &CSelectionFormView::OpenTextureProperties);
    // activated, not currentIndexChanged: a refill setting the index must change nothing.
    connect(itemType_, &QComboBox::activated, this, &CSelectionFormView::ItemTypeChosen);
    connect(&docSignals, &DocumentSignals::changed, this, [this](DocChange change, CSGNode*) {
        // Positions are not shown, and a refill must not undo what the user is typing.
        if (!applying_ && change != DocChange::NodeMoved && change != DocChange::Title)
            UpdateControls();
    });

    UpdateControls();
}

TexturedSurface* CSelectionFormView::SelectedSurface() const
{
    LevelObject* selection = doc_.selection();
    if (auto* floor = dynamic_cast<LevelFloor*>(selection))
        return floor;
    if (auto* wall = dynamic_cast<Wall*>(selection))
        return wall;
    return nullptr;
}

void CSelectionFormView::UpdateControls()
{
    LevelObject* selection = doc_.loader() ? doc_.selection() : nullptr;
    auto* wall = dynamic_cast<Wall*>(selection);
    auto* marker = dynamic_cast<SnakeStartMarker*>(selection);
    int itemType = SpecialItemType(selection);
    TexturedSurface* surface = SelectedSurface();

    typeName_->setText(SelectionTypeName(selection));

    textureButton_->setEnabled(surface != nullptr);
    propertiesButton_->setEnabled(surface != nullptr);
    FieldApply::Fill(texture_, surface ? FormShownText(doc_.textures().FileName(surface->GetTextureID())) : QString(),
                      true);

    enableField(width_, wall != nullptr);
    enableField(height_, wall != nullptr);
    if (wall) {
        FieldApply::Fill(width_, FormText(FormatFixed(wall->Width, 2)));
        FieldApply::Fill(height_, FormText(FormatFixed(wall->Depth, 2)));
    }

    enableField(rotation_, wall || marker);
    if (wall)
        FieldApply::Fill(rotation_, FormText(FormatFixed(wall->OrientationAngle, 2)));
    else if (marker)
        FieldApply::Fill(rotation_, FormText(FormatFixed(marker->angle, 2)));

    itemType_->setEnabled(itemType != 0);
    itemType_->setCurrentIndex(itemType ? itemType - ITEM_LIFE_EXTRA : -1);
    enableField(respawnTime_, itemType != 0);
    enableField(ttl_, itemType != 0);
    enableField(amount_, itemType != 0 && itemType != ITEM_LIFE_EXTRA);
    if (auto* item = itemType ? static_cast<Item*>(selection) : nullptr) {
        FieldApply::Fill(respawnTime_, FormText(FormatFixed(item->RespawnTime, 2)));
        FieldApply::Fill(ttl_, FormText(FormatFixed(item->TTLBeforePicked, 2)));
        if (itemType != ITEM_LIFE_EXTRA)
            FieldApply::Fill(amount_, FormText(FormatFixed(item->Amount, 2)));
    }

    apply_->setEnabled(wall || marker || itemType != 0);
}

void CSelectionFormView::Apply()
{
    LevelObject* selection = doc_.loader() ? doc_.selection() : nullptr;
    if (!selection)
        return;
    applying_ = true;
    FieldApply pass(this);
    if (auto* wall = dynamic_cast<Wall*>(selection)) {
        std::optional<double> width = pass.Read(width_, FieldRules::selectionWidth);
        std::optional<double> depth = pass.Read(height_, FieldRules::selectionHeight);
        if (width || depth)
            doc_.SetWallSize(wall, width ? float(*width) : wall->Width, depth ? float(*depth) : wall->Depth);
        if (auto angle = pass.Read(rotation_, FieldRules::rotationAngle))
            doc_.SetWallAngle(wall, *angle);
    } else if (dynamic_cast<SnakeStartMarker*>(selection)) {
        if (auto angle = pass.Read(rotation_, FieldRules::rotationAngle))
            doc_.SetMarkerAngle(*angle);
    } else if (int type = SpecialItemType(selection)) {
        auto* item = static_cast<Item*>(selection);
        if (auto value = pass.Read(respawnTime_, FieldRules::itemRespawnTime))
            doc_.SetItemRespawnTime(item, float(*value));
        if (auto value = pass.Read(ttl_, FieldRules::itemTTL))
            doc_.SetItemTTL(item, float(*value));
        if (type != ITEM_LIFE_EXTRA) {
            if (auto value = pass.Read(amount_, FieldRules::ItemAmount(type)))
                doc_.SetItemAmount(item, float(*value));
        }
    }
    applying_ = false;
    // Refused fields show the stored value again.
    UpdateControls();
    pass.FocusRefused();
}

void CSelectionFormView::ItemTypeChosen(int index)
{
    auto* item = dynamic_cast<Item*>(doc_.selection());
    if (!item || !SpecialItemType(item) || index < 0)
        return;
    // The same type again keeps the amount: the document changes nothing then.
    doc_.SetItemType(item, itemType_->itemData(index).toInt());
    UpdateControls();
}

void CSelectionFormView::ChooseTexture()
{
    TexturedSurface* surface = SelectedSurface();
    if (!surface)
        return;
    std::string path = ChooseImage(this, "Texture", "../data/Textures", "File di immagine (*.jpg *.tga)");
    // The selection may have gone while the chooser was open.
    if (path.empty() || surface != SelectedSurface())
        return;
    std::string error;
    if (!doc_.AssignTexture(surface, path, error))
        UserDialogs::current().warning(this, FormText(error));
    UpdateControls();
}

void CSelectionFormView::OpenTextureProperties()
{
    if (TexturedSurface* surface = SelectedSurface())
        CTexturePropertiesDgl::Open(doc_, signals_, surface, this);
}
