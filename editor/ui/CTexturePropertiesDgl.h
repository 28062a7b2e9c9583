#pragma once

#include "CLevelMapDoc.h"

#include <QDialog>

class DocumentSignals;
class SpinArrows;
class QLineEdit;
class TexturedSurface;

// The modeless "Texture Properties" dialog of one floor or wall: its five
// texture placement values as "%4.4f" fields, each with spin arrows whose
// steps are stored at once, and "Applica", "OK" and "Cancel". A field applies
// when confirmed there (Enter, or leaving it; Escape puts its value back), as
// in the forms; "Applica" and "OK" store every changed field. Every value goes
// through the document, so the modified flag and the views follow. Cancel
// closes without applying typed text; values already stepped or confirmed stay.
//
// There is at most one dialog per surface: opening it again raises the one
// open. The dialog closes itself, and deletes itself, when its surface's node
// is about to be destroyed or the level is replaced, before the surface goes.
class CTexturePropertiesDgl : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog of surface (a floor or wall of doc's level), making it
    // when none is open and raising it otherwise; parent is the opening form.
    static CTexturePropertiesDgl* Open(CLevelMapDoc& doc, DocumentSignals& docSignals, TexturedSurface* surface,
                                       QWidget* parent);
    // The dialog open for surface, or null.
    static CTexturePropertiesDgl* OpenFor(const TexturedSurface* surface);

    ~CTexturePropertiesDgl() override;

    // The surface edited, null once the dialog let go of it.
    TexturedSurface* surface() const { return surface_; }
    // Each field shows its surface value; with typedToo false, fields the
    // user has typed into keep their text.
    void RefreshFields(bool typedToo = true);
    // Stores the fields the user changed (only that one when given) that hold
    // a finite number, reports the others, then refreshes; returns whether
    // nothing was refused.
    bool Apply(QLineEdit* only = nullptr);

    void accept() override;
    void reject() override;

    // "Texture Properties - Floor", "Texture Properties - Wall at (12, -9)":
    // the title of the dialog of surface.
    static QString TitleFor(const TexturedSurface* surface);

private:
    CTexturePropertiesDgl(CLevelMapDoc& doc, DocumentSignals& docSignals, TexturedSurface* surface, QWidget* parent);
    void Step(int row, int steps);
    // Names the surface as it is now (a moved wall's place changes).
    void UpdateTitle();
    // Stops using the surface and closes.
    void LetGo();

    struct Row {
        QLineEdit* edit = nullptr;
        SpinArrows* spin = nullptr;
    };
    CLevelMapDoc& doc_;
    TexturedSurface* surface_;
    CSGNode* node_;
    Row rows_[5];
    bool applying_ = false;
};
