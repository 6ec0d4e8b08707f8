#include "base/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void GiveBackFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);  // also the free pages inside the heap, not only at its top
#endif
}
