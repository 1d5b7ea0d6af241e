// UINPCLevelPanel: the shared part of the angel's, devil's and merchant's panels.
#include "run_ui/UINPCLevelPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

void UINPCLevelPanel::OpenPanel(int npcLevel) {
    // The level is stored before the base opens the panel, so that OnOpenPanel finds the new value
    // for the label; the other way round it could show the level of the previous meeting, or 0 on
    // the first.
    level = npcLevel;
    UIPanel::OpenPanel();
}

void UINPCLevelPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    if (titleLabel) {
        titleLabel->SetText(QuarnLocalization::Get(TitleKey()));
    }
    if (levelLabel) {
        // At level 5 the label reads as the localized word, a space and 5.
        levelLabel->SetText(QuarnLocalization::Get("UINPCPanel_Level") + " " +
                            std::to_string(level));
    }
    if (leaveLabel) {
        leaveLabel->SetText(QuarnLocalization::Get("UINPCPanel_Leave"));
    }
}

void UINPCLevelPanel::OnLeave() {
    ClosePanel();
}

}  // namespace Quarn::UI
