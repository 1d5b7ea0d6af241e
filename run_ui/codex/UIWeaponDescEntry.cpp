// UIWeaponDescEntry: one level line of the codex's description.
#include "run_ui/codex/UIWeaponDescEntry.h"

#include "engine/ui/Text.h"

namespace Quarn::UI {

void UIWeaponDescEntry::Setup(int level, const Engine::Color& descColor, const std::string& desc) {
    specifiedLevel = level;
    if (levelLabel) {
        levelLabel->SetText("等級" + std::to_string(level));
        levelLabel->SetColor(descColor);
    }
    if (descLabel) {
        descLabel->SetText(desc);
        descLabel->SetColor(descColor);
    }
}

}  // namespace Quarn::UI
