/*
 * Listens to the document from construction to destruction, so the document must outlive it.
 */
#include "CDocumentSignals.h"

CDocumentSignals::CDocumentSignals(CLevelMapDoc& doc, QObject* parent) : QObject(parent), doc_(doc)
{
    doc_.AddListener(this);
}

CDocumentSignals::~CDocumentSignals()
{
    doc_.RemoveListener(this);
}
