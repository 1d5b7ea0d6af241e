// UIAngelPanel: the panel that opens when the hero meets the angel.
#pragma once

#include "run_ui/UINPCLevelPanel.h"

namespace Quarn::UI {

// First version: it shows the character and its level and lets the player go on. Its roulette and
// rewards join it as they are written.
class UIAngelPanel : public UINPCLevelPanel {
protected:
    const char* TitleKey() const override { return "Game_Angel"; }
};

}  // namespace Quarn::UI
