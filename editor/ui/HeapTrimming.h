#pragma once

// Lets the process keep the heap memory it frees for its next allocations
// rather than hand it back to the kernel at once. Mesa's software renderer
// allocates and frees megabytes of vertex data for each large draw; given back
// and taken again every frame, that memory costs a page fault per page, which
// made the plan view of a big level several times slower. Call it first in main.
void KeepFreedHeapMemory();
