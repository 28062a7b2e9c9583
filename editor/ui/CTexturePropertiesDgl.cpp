/*
 * Edits the texture placement of one surface through rows that share an index: rowSpecs[i] holds
 * the label, step and rule, rows_[i] the controls. Typed text goes through ConfirmEachField or a
 * button to Apply, and the arrows go to Step; both write with SetTexturePlacement and then show
 * what the surface holds. Open dialogs are kept in a registry keyed by surface, which is how a
 * second Open finds the first dialog. Once LetGo has cleared surface_, Step, Apply and the
 * refreshes do nothing.
 */
#include "CTexturePropertiesDgl.h"

#include "DocumentSignals.h"
#include "FieldApply.h"
#include "SpinArrows.h"
#include "FormControls.h"
#include "LevelFloor.h"
#include "TexturedSurface.h"
#include "Wall.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// rule is a reference, so the FieldRule it is bound to must outlive the table. step is what one
// arrow step adds, in the units of the value itself.
struct RowSpec {
    const char* label;
    const char* name;
    TexturePlacement which;
    float step;
    const FieldRule& rule;
};

// An entry's index is also its row in the grid and in rows_. The 5 here, the 5 in the loops and
// the size of rows_ have to change together.
const RowSpec rowSpecs[5] = {
    {"Horizontal translation", "translationX", TexturePlacement::TranslationX, 0.05f,
     FieldRules::textureTranslationX},
    {"Vertical translation", "translationY", TexturePlacement::TranslationY, 0.05f, FieldRules::textureTranslationY},
    {"Horizontal scaling", "scaleX", TexturePlacement::ScaleX, 0.05f, FieldRules::textureScaleX},
    {"Vertical scaling", "scaleY", TexturePlacement::ScaleY, 0.05f, FieldRules::textureScaleY},
    {"Rotation angle (deg)", "rotation", TexturePlacement::RotationDeg, 0.5f, FieldRules::textureRotation},
};

float valueOf(const TexturedSurface& surface, TexturePlacement which)
{
    switch (which) {
    case TexturePlacement::TranslationX:
        return surface.GetTexTX();
    case TexturePlacement::TranslationY:
        return surface.GetTexTY();
    case TexturePlacement::ScaleX:
        return surface.GetTexScaleX();
    case TexturePlacement::ScaleY:
        return surface.GetTexScaleY();
    case TexturePlacement::RotationDeg:
        return surface.GetTexRotationAngleDeg();
    }
    // Reached only by a value outside the enumerators above, since each case returns.
    return 0;
}

// The map does not own the dialogs, which delete themselves on closing, so an entry must be gone
// before its dialog is.
std::map<const TexturedSurface*, CTexturePropertiesDgl*>& openDialogs()
{
    static std::map<const TexturedSurface*, CTexturePropertiesDgl*> dialogs;
    return dialogs;
}

// Removes the entry only while it still names this dialog. A closed dialog is deleted a little
// later, from the event loop, and a new one may have been opened for the same surface by then; the
// old one's destructor must leave that entry alone. Calling it again does nothing.
void forget(const TexturedSurface* surface, const CTexturePropertiesDgl* dialog)
{
    auto found = openDialogs().find(surface);
    if (found != openDialogs().end() && found->second == dialog)
        openDialogs().erase(found);
}

} // namespace

CTexturePropertiesDgl* CTexturePropertiesDgl::Open(CLevelMapDoc& doc, DocumentSignals& docSignals,
                                                   TexturedSurface* surface, QWidget* parent)
{
    // When a dialog is found, doc, docSignals and parent go unused: it keeps those it was made
    // with.
    CTexturePropertiesDgl* dialog = OpenFor(surface);
    if (!dialog) {
        dialog = new CTexturePropertiesDgl(doc, docSignals, surface, parent);
        openDialogs()[surface] = dialog;
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

CTexturePropertiesDgl* CTexturePropertiesDgl::OpenFor(const TexturedSurface* surface)
{
    auto found = openDialogs().find(surface);
    return found == openDialogs().end() ? nullptr : found->second;
}

// node_ is the same object seen as a CSGNode, because the document's signals carry nodes to
// compare with. It is null when the surface is not a node, so the handlers below also test node
// itself: a notification without a node must not match.
CTexturePropertiesDgl::CTexturePropertiesDgl(CLevelMapDoc& doc, DocumentSignals& docSignals, TexturedSurface* surface,
                                             QWidget* parent)
    : QDialog(parent), doc_(doc), surface_(surface), node_(dynamic_cast<CSGNode*>(surface))
{
    UpdateTitle();
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 5; ++i) {
        rows_[i].edit = FormField(box, rowSpecs[i].name);
        rows_[i].spin = new SpinArrows(box);
        rows_[i].spin->setObjectName(QString(rowSpecs[i].name) + "Spin");
        grid->addWidget(new QLabel(rowSpecs[i].label, box), i, 0);
        grid->addWidget(rows_[i].edit, i, 1);
        grid->addWidget(rows_[i].spin, i, 2);
        connect(rows_[i].spin, &SpinArrows::stepped, this, [this, i](int steps) { Step(i, steps); });
        ConfirmEachField(rows_[i].edit, [this](QLineEdit* confirmed) { Apply(confirmed); });
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("okButton");
    // Enter applies its own field, as in the forms, and leaves the dialog open.
    ok->setAutoDefault(false);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    // A click on Cancel must not take the focus, which would apply the field left.
    cancel->setFocusPolicy(Qt::TabFocus);
    QPushButton* apply = buttons->addButton("Applica", QDialogButtonBox::ApplyRole);
    apply->setObjectName("applyButton");
    apply->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a field argument Apply reads every changed field, not just the one with the focus.
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);

    connect(&docSignals, &DocumentSignals::nodeAboutToBeDestroyed, this, [this](CSGNode* node) {
        if (node && node == node_)
            LetGo();
    });
    connect(&docSignals, &DocumentSignals::levelAboutToBeReplaced, this, &CTexturePropertiesDgl::LetGo);
    // Undo, redo or another view may change the surface: show it, but keep
    // what the user is typing.
    connect(&docSignals, &DocumentSignals::changed, this, [this](DocChange change, CSGNode* node) {
        if (node && node == node_ && (change == DocChange::Textures || change == DocChange::Node))
            RefreshFields(false);
        // The title contains a wall's x and z, so it is renewed on any kind of change to the node.
        if (node && node == node_)
            UpdateTitle();
    });
    // Forgetting the dialog here, not just in the destructor, lets Open make a new one while this
    // one still waits to be deleted. Ending the gesture keeps later steps from joining the spins
    // made here.
    connect(this, &QDialog::finished, this, [this] {
        forget(surface_, this);
        doc_.EndGesture();
    });

    RefreshFields();
}

// Covers a dialog destroyed without having finished, for example together with its parent.
CTexturePropertiesDgl::~CTexturePropertiesDgl()
{
    forget(surface_, this);
}

QString CTexturePropertiesDgl::TitleFor(const TexturedSurface* surface)
{
    // The dialog keeps its surface when the selection moves on: the title
    // says which one it is.
    if (auto* wall = dynamic_cast<const Wall*>(surface)) {
        // Six significant digits without trailing zeros: 12 gives "12", -9.5 gives "-9.5".
        auto coordinate = [](float value) { return QString::number(double(value), 'g', 6); };
        return QString("Texture Properties - Wall at (%1, %2)").arg(coordinate(wall->x), coordinate(wall->z));
    }
    if (dynamic_cast<const LevelFloor*>(surface))
        return "Texture Properties - Floor";
    return "Texture Properties";
}

void CTexturePropertiesDgl::UpdateTitle()
{
    if (!surface_)
        return;
    QString title = TitleFor(surface_);
    setWindowTitle(title);
    // Wide enough that a window manager shows the surface's name, not "...".
    QFont bold = font();
    bold.setBold(true);
    // The minimum width only grows; a title that becomes shorter leaves it as it was.
    setMinimumWidth(std::max(minimumWidth(), QFontMetrics(bold).horizontalAdvance(title) + 140));
}

// The order matters. forget needs surface_ as its key, so it comes before the clearing. close
// comes last because it leads to reject and can move the focus, and both RefreshFields and Apply
// must already find surface_ null by then.
void CTexturePropertiesDgl::LetGo()
{
    forget(surface_, this);
    surface_ = nullptr;
    node_ = nullptr;
    for (Row& row : rows_)
        row.spin->setEnabled(false);
    close();
}

// Fill makes the written text the form's own, so a field refreshed here counts as unchanged
// afterwards. A value of 0.05 is shown as "0.0500".
void CTexturePropertiesDgl::RefreshFields(bool typedToo)
{
    if (!surface_)
        return;
    for (int i = 0; i < 5; ++i)
        if (typedToo || !FieldApply::Changed(rows_[i].edit))
            FieldApply::Fill(rows_[i].edit,
                          QString::fromStdString(FormatFixed(valueOf(*surface_, rowSpecs[i].which), 4)));
}

bool CTexturePropertiesDgl::Apply(QLineEdit* only)
{
    // applying_ blocks re-entry: the message for a refused value can take the focus from the
    // field, which would confirm it again while this pass is still running.
    if (!surface_ || applying_)
        return false;
    applying_ = true;
    // Typed values are a step of their own, never merged into earlier spins.
    doc_.EndGesture();
    FieldApply pass(this, only);
    for (int i = 0; i < 5; ++i) {
        if (std::optional<double> value = pass.Read(rows_[i].edit, rowSpecs[i].rule)) {
            doc_.SetTexturePlacement(surface_, rowSpecs[i].which, float(*value));
            // Ended after the value too, so that a spin that follows does not join it.
            doc_.EndGesture();
        }
        if (!surface_) {
            applying_ = false;
            return false; // the level went while a message was shown
        }
    }
    applying_ = false;
    // Makes the confirmed text count as unchanged, so that RefreshFields(false) rewrites this
    // field while leaving text typed in others: "1.5" becomes "1.5000".
    if (only)
        FieldApply::Fill(only, only->text());
    // After a refusal or a pass over all fields, every field returns to the surface's value.
    // FocusRefused has to follow, since filling a field drops its selection.
    RefreshFields(!only || pass.anyRefused());
    pass.FocusRefused();
    return !pass.anyRefused();
}

// Cancel, Escape and closing the window all arrive here. In a changed field the first Escape only
// restores the text, as its event filter consumes the key.
void CTexturePropertiesDgl::reject()
{
    // Typed text is dropped before the dialog hides: the focus leaving its
    // field would apply it.
    RefreshFields();
    QDialog::reject();
}

void CTexturePropertiesDgl::accept()
{
    // A refused value keeps the dialog open, so that it can be corrected.
    if (Apply())
        QDialog::accept();
}

// Counts from the surface's value, not from the field's text: at 0.2 with a step of 0.05, two
// steps store 0.3. The gesture is left open so that successive spins can merge. The field is
// filled from the surface again, replacing whatever text it held.
void CTexturePropertiesDgl::Step(int row, int steps)
{
    if (!surface_)
        return;
    const RowSpec& spec = rowSpecs[row];
    float value = valueOf(*surface_, spec.which) + float(steps) * spec.step;
    doc_.SetTexturePlacement(surface_, spec.which, value);
    FieldApply::Fill(rows_[row].edit, QString::fromStdString(FormatFixed(valueOf(*surface_, spec.which), 4)));
}
