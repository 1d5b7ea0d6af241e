// UIRevivePanel: the notice that a revive charge was spent (declared with the death panel).
#pragma once

#include "run_ui/UIYouAreDeadPanel.h"
