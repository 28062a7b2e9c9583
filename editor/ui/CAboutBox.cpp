/*
 * Builds the dialog's whole content in the constructor: an icon beside two lines of text, with an
 * OK button below that closes it.
 */
#include "CAboutBox.h"
#include "EditorResources.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent)
{
    // Comes before the icon, which is read from a resource path.
    InitEditorResources();
    setWindowTitle("About Coilrun Editor");
    auto* icon = new QLabel;
    icon->setPixmap(QIcon(":/icons/coilrun-editor.png").pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel(QString("Coilrun Editor Version %1").arg(EditorVersion)));
    text->addWidget(new QLabel("Makes and changes the levels of Coilrun, the 3D snake game."));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Installed on the dialog, this layout makes it the parent of the widgets created above
    // without one, so they are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
