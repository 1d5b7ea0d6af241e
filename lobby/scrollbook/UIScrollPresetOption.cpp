// UIScrollPresetOption: one tab of the scroll book's preset tabs.
#include "lobby/scrollbook/UIScrollPresetOption.h"

#include "engine/ui/widgets/Button.h"

namespace Quarn::Lobby {

void UIScrollPresetOption::Init(int idx, std::function<void()> onClick) {
    index = idx;
    OnClickCallback = std::move(onClick);
}

void UIScrollPresetOption::OnSelect(bool isSelect) {
    if (Engine::SceneObject* effect = clickEffect.Get()) {
        effect->SetActive(isSelect);
    }
}

void UIScrollPresetOption::OnStart() {
    if (Engine::Button* pressed = button.Get()) {
        // The callback is looked up at each press, not now, so Init may run before or after
        // OnStart and may replace it later. A tab without a callback ignores the press.
        pressed->onClick.Add([this] {
            if (OnClickCallback) {
                OnClickCallback();
            }
        });
    }
}

}  // namespace Quarn::Lobby
