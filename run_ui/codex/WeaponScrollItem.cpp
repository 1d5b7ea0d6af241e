// WeaponScrollItem: one weapon scroll in the codex's columns.
#include "run_ui/codex/WeaponScrollItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::UI {

// Fills one codex entry from the values handed in and keeps its star objects between calls, so
// Setup can run again whenever the level changes. Each linked part is tested first, and an entry
// lacking one simply goes without it.
void WeaponScrollItem::Setup(const std::string& name, const Engine::Color& titleColor,
                             const std::string& icon, int curLevel) {
    while (static_cast<int>(starList.size()) < curLevel && starTemplate && starRoot) {
        Engine::SceneObject* star = starTemplate->Instantiate(GetWorld(), starRoot.Get());
        // A star that cannot be made would leave the list's size unchanged and the loop without an
        // end.
        if (star == nullptr) {
            break;
        }
        starList.emplace_back(star);
    }
    // With three stars made and curLevel 1, the first stays on and the other two are kept, hidden,
    // for later.
    for (size_t i = 0; i < starList.size(); ++i) {
        if (starList[i]) {
            starList[i]->SetActive(static_cast<int>(i) < curLevel);
        }
    }
    if (nameLabel) {
        nameLabel->SetText(name);
        nameLabel->SetColor(titleColor);
    }
    if (scrollImg) {
        scrollImg->SetSprite(icon);
    }
}

void WeaponScrollItem::SetOnClick(std::function<void()> onClickCB) {
    if (btn) {
        // Callbacks pile up here, so calling this twice makes one press run both.
        btn->onClick.Add(std::move(onClickCB));
    }
}

void WeaponScrollItem::MarkAsSelect(bool isSelect) {
    if (outline) {
        outline->SetActive(isSelect);
    }
}

int WeaponScrollItem::StarsShown() const {
    int shown = 0;
    for (const Engine::Ref<Engine::SceneObject>& star : starList) {
        shown += star && star->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

}  // namespace Quarn::UI
