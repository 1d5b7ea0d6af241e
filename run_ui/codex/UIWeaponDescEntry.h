// UIWeaponDescEntry: one level line of the codex's description.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// A level's line: "等級" and the level, then the level's text, both in the line's colour.
class UIWeaponDescEntry : public Engine::Component {
public:
    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::Text> descLabel;
    int specifiedLevel = 0;

    void Setup(int level, const Engine::Color& descColor, const std::string& desc);
};

}  // namespace Quarn::UI
