// UIMerchantPanel: the panel that opens when the hero meets the merchant.
#pragma once

#include "run_ui/UINPCLevelPanel.h"

namespace Quarn::UI {

// First version: it shows the character and its level and lets the player go on. Its goods join it
// as they are written.
class UIMerchantPanel : public UINPCLevelPanel {
protected:
    const char* TitleKey() const override { return "Game_Merchant"; }
};

}  // namespace Quarn::UI
