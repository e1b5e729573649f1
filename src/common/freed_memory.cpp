#include "common/freed_memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ff {

namespace {

void TrimHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__GLIBC__)
// Left to itself the allocator raises its thresholds to the largest block
// it has handed back to the system (a page's snapshot text: megabytes), and
// from then on keeps blocks that large in its heaps, and free room up to
// twice that at the end of each. malloc_trim hands back the free pages of
// the main heap only: the heaps of the browser's threads, where the page's
// answer arrives, would keep a snapshot's worth of pages each for good.
// Fixed thresholds keep large blocks mapped on their own (handed back when
// freed) and let every heap give back its free end as soon as it is freed.
constexpr int kOwnMappingBytes = 256 * 1024;
constexpr int kKeptFreeEndBytes = 256 * 1024;
const bool gThresholdsFixed = [] {
    return mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1 && mallopt(M_TRIM_THRESHOLD, kKeptFreeEndBytes) == 1;
}();
#endif

} // namespace

void ReturnFreedMemory()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), TrimHeap);
    else
        TrimHeap();
}

} // namespace ff
