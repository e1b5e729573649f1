#pragma once
// Asking for memory ahead of a loop that reaches it. A large page's nodes,
// cells and texts are past the caches, and a walk over them waits on each
// cell's fields and on the texts they point to in turn; a loop that knows
// which items come next asks for them a few items ahead.

#include <QString>

namespace ff {

inline void Prefetch(const void* p) { __builtin_prefetch(p); }

// The block a text's reference count and first characters sit in, to be
// written: sharing a text or letting it go changes its count.
// (Reading the header's address changes nothing; only the non-const
// accessor gives it.)
inline void PrefetchText(const QString& text)
{
    __builtin_prefetch(const_cast<QString&>(text).data_ptr().d_ptr(), 1);
}

} // namespace ff
