// UINPCDevilPanel: the panel that opens when the hero meets the devil.
#pragma once

#include "run_ui/UINPCLevelPanel.h"

namespace Quarn::UI {

// First version: it shows the character and its level and lets the player go on. Its deals join it
// as they are written.
class UINPCDevilPanel : public UINPCLevelPanel {
protected:
    const char* TitleKey() const override { return "Game_Devil"; }
};

}  // namespace Quarn::UI
