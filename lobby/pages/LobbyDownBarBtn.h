// LobbyDownBarBtn: one button of the lobby's page bar, with its select animation.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Quarn::Lobby {

/// Selecting grows the icon frame and icon by selectEnlargeSize, lifts the icon and shows the
/// page name; unselecting reverses it. Each animation starts from the size at that moment.
class LobbyDownBarBtn : public Engine::Component {
public:
    int index = 0;
    Engine::Ref<Engine::RectTransform> iconRoot;
    Engine::Ref<Engine::RectTransform> iconImage;
    Engine::Ref<Engine::SceneObject> pageLabel;
    Engine::Ref<Engine::Image> bg;
    float selectEnlargeSize = 1.75f;
    float enlargeTime = 0.25f;
    glm::vec2 originAnchorPos{0.0f, 0.0f};
    glm::vec2 targetAnchorPos{0.0f, 50.0f};
    bool isSelect = false;
    std::function<void(int)> OnClickAction;

    void Init(std::function<void(int)> clickCB) { OnClickAction = std::move(clickCB); }
    void OnClick();
    void UpdateSelect(int selectIndex);
    void UpdateSelectEffect(bool thisTimeSelect, bool lastTimeSelect);
    void SetBGAlpha(float alpha);
};

}  // namespace Quarn::Lobby
