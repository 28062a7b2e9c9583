#pragma once

// Registers the editor's embedded images (":/icons/..."). The editor's code
// lives in a static library, whose resource object the linker would otherwise
// drop; every user of the images calls this first (calling again is harmless).
void InitEditorResources();
