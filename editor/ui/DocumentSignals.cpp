/*
 * Ties listener registration to the object's lifetime, so the document must outlive it.
 */
#include "DocumentSignals.h"

DocumentSignals::DocumentSignals(CLevelMapDoc& doc, QObject* parent) : QObject(parent), doc_(doc)
{
    doc_.AddListener(this);
}

DocumentSignals::~DocumentSignals()
{
    doc_.RemoveListener(this);
}
