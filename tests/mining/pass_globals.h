#pragma once
// The clean start the matching, binding and page-click suites share: every
// global a pass reads or leaves behind set back.

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/page_clicks.h"
#include "mining/target_binding.h"
#include "platform/browser/current_page.h"

namespace ff::test {

// Cells, rule preferences, the rules engine's state and the bindings.
inline void ResetPassGlobals()
{
    ResetCellGlobals();
    ResetRulePreferences();
    ResetRulesEngineGlobals();
    ResetBindingGlobals();
}

// The same, and the click state and the current page of the browser.
inline void ResetPassAndPageGlobals()
{
    ResetPassGlobals();
    ResetClickGlobals();
    ResetBrowserGlobals();
}

} // namespace ff::test
