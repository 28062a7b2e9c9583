#pragma once

// Lets the process keep the heap memory it frees for its next allocations
// rather than hand it back to the kernel at once. Mesa's software renderer
// allocates and frees megabytes for each large draw and each frame; given back
// and taken again every frame, that memory costs a page fault per page, which
// made the editor's plan view of a big level several times slower and took a
// tenth of the game's frame. Call it first in main.
void KeepFreedHeapMemory();
