/*
 * Refers to the icons resource explicitly so that it gets linked and registered.
 */
#include "EditorResources.h"

#include <QtGlobal>

void InitEditorResources()
{
    Q_INIT_RESOURCE(icons);
}
