#pragma once
// The heap a capture frees in bulk (the snapshot's text and the browser's
// buffers of it, the last page's document and cells: megabytes on a large
// page) stays with the allocator, in holes between blocks still in use,
// and the program's resident size keeps it for good. A pass that has let go
// of such a page hands those pages back.

namespace ff {

// Gives the system back the whole free pages the allocator holds, once
// the events pending now have run: the browser frees its buffers of a
// page's answer only when the program's event loop next turns. At once
// when no event loop runs.
void ReturnFreedMemory();

} // namespace ff
