#pragma once
// Everything of the cell model in one include.

#include "cells/cell_fields.h"
#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/profile_cells.h"
#include "cells/prompt_cells.h"
#include "cells/rules_collection.h"
#include "cells/web_cells.h"
