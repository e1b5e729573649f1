/*
 * A depth counter lets previews nest; only the outermost preview copies the registers and memory
 * positions, and it writes them back when it ends.
 */
#include "cells/rules_preview.h"

namespace ff {

namespace {
int gPreviewDepth = 0;
}

RulesPreview::RulesPreview() : outer_(gPreviewDepth == 0)
{
    ++gPreviewDepth;
    if (outer_) {
        registerA_ = gRegisterA;
        registerB_ = gRegisterB;
        memory_ = gMemoryPositions;
    }
}

RulesPreview::~RulesPreview()
{
    --gPreviewDepth;
    if (outer_) {
        gRegisterA = registerA_;
        gRegisterB = registerB_;
        gMemoryPositions = memory_;
    }
}

bool RulesPreviewing() { return gPreviewDepth > 0; }

} // namespace ff
