#include "HeapTrimming.h"

#include <malloc.h>

void KeepFreedHeapMemory()
{
    // Free memory at the top of the heap is given back only beyond this much.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}
