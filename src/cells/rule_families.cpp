// Every rule family registers its handlers here, once, before the first
// rule runs. A new family adds one line.

#include "cells/address_portions.h"
#include "cells/regex_replace.h"
#include "cells/relation_rules.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "cells/text_rules.h"

namespace ff {

void RegisterRuleFamilies()
{
    RegisterEngineRules();
    RegisterTextRules();
    RegisterReplaceRules();
    RegisterAddressRules();
    RegisterRelationRules();
}

} // namespace ff
