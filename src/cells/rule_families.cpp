// Every rule family registers its handlers here, once, before the first
// rule runs. A new family adds one line.

#include "cells/address_portions.h"
#include "cells/field_walk_rules.h"
#include "cells/page_change_rules.h"
#include "cells/page_reading_rules.h"
#include "cells/picture_saving.h"
#include "cells/arithmetic_rules.h"
#include "cells/date_rules.h"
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
    RegisterFieldWalkRules();
    RegisterPageReadingRules();
    RegisterRelationRules();
    RegisterPageChangeRules();
    RegisterPictureSavingRules();
    RegisterArithmeticRules();
    RegisterDateRules();
}

} // namespace ff
