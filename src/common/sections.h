#pragma once
// An ordered, keyed collection of Section records (see keyed_collection.h).
// itemnumber out of range raises to the caller.

#include "common/keyed_collection.h"
#include "common/section.h"

namespace ff {

class Sections : public KeyedCollection<Section> {
public:
    Sections() : KeyedCollection<Section>({"Section ", false, true}) {}

    // The section the last ItemExists found; when empty, a new empty
    // section, which it then keeps.
    std::shared_ptr<Section> theSection()
    {
        if (!lastHit_)
            lastHit_ = std::make_shared<Section>();
        return lastHit_;
    }
};

} // namespace ff
