#include "app/autoplay/ScreenReader.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Autoplay {

namespace {

bool IsWithin(const Engine::SceneObject* object, const Engine::SceneObject& root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

std::string LabelOf(const Engine::SceneObject& object) {
    const Engine::Text* text = object.GetComponentInChildren<Engine::Text>();
    return text != nullptr ? text->VisibleText() : std::string();
}

}  // namespace

std::vector<SeenButton> VisibleButtons(Engine::World& world) {
    std::vector<SeenButton> seen;
    Engine::UiSystem* ui = Engine::UiSystem::For(world);
    if (ui == nullptr) {
        return seen;
    }
    for (Engine::Button* button : world.GetSceneManager().FindAllActive<Engine::Button>()) {
        if (!button->IsInteractable()) {
            continue;
        }
        Engine::SceneObject& object = button->GetSceneObject();
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const std::optional<glm::vec2> centre = ui->LocalToScreen(*rect, rect->GetRect().center());
        if (!centre || !IsWithin(ui->Raycast(*centre), object)) {
            continue;
        }
        seen.push_back({button, LabelOf(object), *centre});
    }
    return seen;
}

std::optional<SeenButton> FindByLabel(const std::vector<SeenButton>& buttons,
                                      std::string_view label) {
    for (const SeenButton& seen : buttons) {
        if (seen.label == label) {
            return seen;
        }
    }
    return std::nullopt;
}

bool ShowsText(Engine::World& world, std::string_view text) {
    for (const Engine::Text* shown : world.GetSceneManager().FindAllActive<Engine::Text>()) {
        if (shown->VisibleText() == text) {
            return true;
        }
    }
    return false;
}

}  // namespace Quarn::Autoplay
