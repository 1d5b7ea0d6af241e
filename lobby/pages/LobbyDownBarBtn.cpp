// LobbyDownBarBtn: one button of the lobby's page bar, with its select animation.
#include "lobby/pages/LobbyDownBarBtn.h"

#include "engine/async/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Lobby {
namespace {

// Animates a page bar button between its selected and unselected looks. A click only passes the
// button's index to OnClickAction; the look changes when UpdateSelect is called with the selected
// page's index. That compares the new state with isSelect and, on a change, starts the size and
// position tweens and switches label and background at once. The tweens hold Refs, so they do
// nothing to a transform that is gone.
void TweenSize(Engine::RectTransform* rect, float factor, float duration) {
    if (rect == nullptr) {
        return;
    }
    Engine::Ref<Engine::RectTransform> target = rect;
    Engine::Tweens::To(
        [target] { return target.Get() != nullptr ? target->SizeDelta() : glm::vec2(0.0f); },
        [target](glm::vec2 size) {
            if (Engine::RectTransform* live = target.Get()) {
                live->SetSizeDelta(size);
            }
        },
        rect->SizeDelta() * factor, duration);
}

void TweenAnchor(Engine::RectTransform* rect, glm::vec2 to, float duration) {
    if (rect == nullptr) {
        return;
    }
    Engine::Ref<Engine::RectTransform> target = rect;
    Engine::Tweens::To(
        [target] { return target.Get() != nullptr ? target->AnchoredPosition() : glm::vec2(0.0f); },
        [target](glm::vec2 position) {
            if (Engine::RectTransform* live = target.Get()) {
                live->SetAnchoredPosition(position);
            }
        },
        to, duration);
}

}  // namespace

void LobbyDownBarBtn::OnClick() {
    if (OnClickAction) {
        OnClickAction(index);
    }
}

void LobbyDownBarBtn::UpdateSelect(int selectIndex) {
    // The effect needs the previous state, so it runs before isSelect is overwritten.
    UpdateSelectEffect(selectIndex == index, isSelect);
    isSelect = selectIndex == index;
}

void LobbyDownBarBtn::UpdateSelectEffect(bool thisTimeSelect, bool lastTimeSelect) {
    // Sizes are multiplied, not set, so a repeated selection must stop here or the icon would grow
    // again by the same factor.
    if (thisTimeSelect == lastTimeSelect) {
        return;
    }
    // The factors are reciprocal: with 1.75 a width of 100 grows to 175, and 175 shrinks back to
    // 100. The icon's position, by contrast, goes to a fixed point.
    const float factor = thisTimeSelect ? selectEnlargeSize : 1.0f / selectEnlargeSize;
    TweenSize(iconRoot.Get(), factor, enlargeTime);
    TweenSize(iconImage.Get(), factor, enlargeTime);
    TweenAnchor(iconImage.Get(), thisTimeSelect ? targetAnchorPos : originAnchorPos, enlargeTime);
    if (Engine::SceneObject* label = pageLabel.Get()) {
        label->SetActive(thisTimeSelect);
    }
    SetBGAlpha(thisTimeSelect ? 0.0f : 1.0f);
}

void LobbyDownBarBtn::SetBGAlpha(float alpha) {
    if (Engine::Image* image = bg.Get()) {
        Engine::Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}

}  // namespace Quarn::Lobby
