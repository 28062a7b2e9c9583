#include "HeapTrimming.h"

#include <malloc.h>

void KeepFreedHeapMemory()
{
    // Free memory at the top of a heap is given back only beyond this much.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // And a heap that has to grow, or shrinks, keeps this much spare, so that
    // the next frame's vertex data finds its pages already there.
    mallopt(M_TOP_PAD, 16 << 20);
    // Setting the thresholds stops glibc from raising the mmap threshold by
    // itself: blocks of up to this size come from the heaps, not from a
    // fresh mapping each time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
