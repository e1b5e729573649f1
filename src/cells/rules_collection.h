#pragma once
// The rules of a prompt, data cell or report cell, keyed by rule name.

#include "cells/rule.h"
#include "common/keyed_collection.h"

namespace ff {

class rules : public KeyedCollection<Rule> {
public:
    rules() : KeyedCollection<Rule>({"Rule ", false, false}) {}

    // The rule the last ItemExists found; a new empty rule when none.
    std::shared_ptr<Rule> therule();

    // Finds the rule of the same name in `into` (adding one when missing) and
    // copies every field but Name onto it. nullptr on failure.
    std::shared_ptr<Rule> AddEditRule(ff::rules* into, const std::shared_ptr<Rule>& rule);
    std::shared_ptr<Rule> AddEditRule(const std::shared_ptr<ff::rules>& into,
                                      const std::shared_ptr<Rule>& rule)
    {
        return AddEditRule(into.get(), rule);
    }
    std::shared_ptr<Rule> AddEditRule(const std::shared_ptr<Rule>& rule) { return AddEditRule(this, rule); }
};

} // namespace ff
