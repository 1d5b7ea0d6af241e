// WeaponScrollItem: one weapon scroll in the codex's columns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::UI {

/// A codex entry: the scroll's name in its kind's colour, its picture, one star per level
/// reached in this run, and an outline while it is the pressed one.
class WeaponScrollItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::Image> scrollImg;
    Engine::Ref<Engine::SceneObject> outline;
    Engine::Ref<Engine::Button> btn;
    std::optional<Engine::ObjectTemplate> starTemplate;
    std::vector<Engine::Ref<Engine::SceneObject>> starList;
    Engine::Ref<Engine::SceneObject> starRoot;

    /// Shows stars 1 to curLevel (made when missing), hides the rest.
    void Setup(const std::string& name, const Engine::Color& titleColor, const std::string& icon,
               int curLevel);
    /// Adds onClickCB to the entry's presses.
    void SetOnClick(std::function<void()> onClickCB);
    void MarkAsSelect(bool isSelect);
    /// How many stars show.
    int StarsShown() const;
};

}  // namespace Quarn::UI
