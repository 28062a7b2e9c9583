#include "CDocumentSignals.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CLevelMapDoc doc;
    CDocumentSignals signals_(doc);
    doc.NewLevel();
    QLabel label("Coilrun Editor");
    label.show();
    return app.exec();
}
