// TempBuffUIItem: the icon of one timed modifier, with its radial countdown and value.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Item {
class ItemSpriteConfig;
}
namespace Quarn::Game {
class PetConfig;
}

namespace Quarn::Dialog {
class DialogManager;
}

namespace Quarn::UI {

/// Shows the source's icon twice, the upper one swept away as its time runs out; its rarity
/// frame; and its value when the value is showable. When the countdown reaches 0 it calls its
/// time-up callback. A full time of 0 reads as run out, never as a division by zero.
class TempBuffUIItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bottomIcon;
    Engine::Ref<Engine::Image> topIcon;
    Engine::Ref<Engine::Image> frame;
    Engine::Ref<Engine::Text> valueLabel;
    /// Optional: the plate the value is drawn on, shown and hidden with it.
    Engine::Ref<Engine::SceneObject> valueBack;
    float remainTime = 0.0f;
    std::function<void(TempBuffUIItem*)> OnTimeUpAction;
    float fullExistTime = 0.0f;
    /// Where a pressed scroll's name and description come from (none: no tooltip).
    const Item::ItemSpriteConfig* itemConfig = nullptr;
    /// Where a pressed pet's name and battle effect come from (none: no tooltip for pets).
    const Game::PetConfig* petConfig = nullptr;

    const std::string& CurSourceName() const { return curSourceName; }

    void Setup(const std::string& sourceName, const std::string& buffKey, const std::string& sprite,
               const std::string& frameSprite, float time,
               std::function<void(TempBuffUIItem*)> onTimeUp, float value);
    void SetValueText(const std::string& key, float value);
    static bool CheckCanShowValue(const std::string& key, float value);
    void OnBuffTimeUpdate(float remaining);
    void UpdateIconCD();
    /// Bound to the icon's press: a tooltip about the scroll behind the modifier.
    void OnClickBuff();
    void ClearCB() { OnTimeUpAction = nullptr; }

private:
    void ShowPetTip(Dialog::DialogManager& dialogs);
    std::string curSourceName;
};

}  // namespace Quarn::UI
