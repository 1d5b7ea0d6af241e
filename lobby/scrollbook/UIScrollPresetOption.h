// UIScrollPresetOption: one tab of the scroll book's preset tabs.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {
class Button;
}

namespace Quarn::Lobby {

/// A tab: its button runs the callback it was given; its mark shows while it is selected.
class UIScrollPresetOption : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    /// Shown while the tab is selected; may be absent.
    Engine::Ref<Engine::SceneObject> clickEffect;
    int index = -1;
    std::function<void()> OnClickCallback;

    void Init(int idx, std::function<void()> onClick);
    void OnSelect(bool isSelect);
    void OnStart() override;
};

}  // namespace Quarn::Lobby
