// UIGameModeItem: one chapter cell of the chapter chooser.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/vocab/GameMode.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

/// Shows a chapter's picture and title; a locked cell shows its cover and cannot be pressed.
class UIGameModeItem : public Engine::Component {
public:
    Main::GameMode gameMode = Main::GameMode::Normal;
    Engine::Ref<Engine::Image> icon;
    std::function<void(Main::GameMode)> clickCB;
    Engine::Ref<Engine::SceneObject> outline;
    Engine::Ref<Engine::Text> modeLabel;
    Engine::Ref<Engine::SceneObject> maskObj;
    Engine::Ref<Engine::Text> maskMsg;
    Engine::Ref<Engine::Button> button;

    void Init(Main::GameMode mode, const std::string& sprite,
              std::function<void(Main::GameMode)> callback, bool canPlay);
    void UpdateLock(bool isLock);
    void OnClick();
    void MarkCurMode(Main::GameMode globalCurMode);
    void UpdateMark(bool isMark);
    bool IsLocked() const { return locked_; }

    /// "{chapter number}. {localized ChapterMode_{name}}".
    static std::string ChapterTitle(Main::GameMode mode);

private:
    bool locked_ = false;
};

}  // namespace Quarn::Lobby
