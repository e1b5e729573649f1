#pragma once
// Showing what a cell's rules make of its text without acting on anything.
//
// Most rules only rewrite text, but a few act as well: the page-changing
// rules cut web cells away from the page, SAVE PICTURES downloads files into
// the picture folder, and the register and memory rules change what later
// rules read. A view of the cell model (the cell tree) runs the rules only to
// show their results; while a RulesPreview lives, the acting rules pass their
// text through unchanged, and the registers and memory positions are put
// back as they were when it ends.

#include "cells/rules_engine.h"

#include <QString>
#include <array>

namespace ff {

class RulesPreview {
public:
    RulesPreview();
    ~RulesPreview();
    RulesPreview(const RulesPreview&) = delete;
    RulesPreview& operator=(const RulesPreview&) = delete;

private:
    bool outer_;
    QString registerA_, registerB_;
    std::array<QString, kMemoryPositions> memory_;
};

// True while a RulesPreview lives: a rule that acts on the page, on files
// or on the run's state returns its text unchanged instead.
bool RulesPreviewing();

} // namespace ff
