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

} // namespace

void ReturnFreedMemory()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), TrimHeap);
    else
        TrimHeap();
}

} // namespace ff
