#include "app/autoplay/ScreenReader.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"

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

// The active components of a type under the active root canvases: all that can show on screen
// or take a press (nested canvases lie under a root one), without a walk of the world's other
// objects.
template <class T>
std::vector<T*> OnCanvases(const Engine::UiSystem& ui) {
    std::vector<T*> found;
    for (const Engine::Canvas* canvas : ui.Canvases()) {
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) {
            for (T* component : canvas->GetSceneObject().GetComponentsInChildren<T>(false)) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace

std::vector<SeenButton> VisibleButtons(Engine::World& world) {
    std::vector<SeenButton> seen;
    Engine::UiSystem* ui = Engine::UiSystem::For(world);
    if (ui == nullptr) {
        return seen;
    }
    for (Engine::Button* button : OnCanvases<Engine::Button>(*ui)) {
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

std::string SeenDialog::Describe() const {
    std::string line = "\"" + title + "\": \"" + content + "\"";
    if (buttons.empty()) {
        return line + " (no button)";
    }
    line += " (buttons";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        line += (i == 0 ? " \"" : ", \"") + buttons[i] + "\"";
    }
    return line + ")";
}

std::vector<SeenDialog> OpenDialogs(Engine::World& world) {
    std::vector<SeenDialog> dialogs;
    if (!Dialog::DialogManager::IsExist()) {
        return dialogs;
    }
    // Every dialog is made under the manager's one canvas: a look there is enough.
    Engine::SceneObject* canvas = Dialog::DialogManager::Instance()->canvas.Get();
    if (canvas == nullptr) {
        return dialogs;
    }
    const std::vector<Dialog::UIDialog*> open =
        canvas->GetComponentsInChildren<Dialog::UIDialog>(false);
    if (open.empty()) {
        return dialogs;
    }
    const std::vector<SeenButton> buttons = VisibleButtons(world);
    for (const Dialog::UIDialog* dialog : open) {
        SeenDialog seen;
        if (const Engine::Text* title = dialog->dialogTitle.Get()) {
            seen.title = title->VisibleText();
        }
        if (const Engine::Text* content = dialog->dialogContent.Get()) {
            seen.content = content->VisibleText();
        }
        for (const SeenButton& button : buttons) {
            if (IsWithin(&button.button->GetSceneObject(), dialog->GetSceneObject())) {
                seen.buttons.push_back(button.label);
            }
        }
        dialogs.push_back(std::move(seen));
    }
    return dialogs;
}

bool ShowsText(Engine::World& world, std::string_view text) {
    return ShowsAnyText(world, {std::string(text)});
}

bool ShowsAnyText(Engine::World& world, const std::vector<std::string>& texts) {
    const Engine::UiSystem* ui = Engine::UiSystem::For(world);
    if (ui == nullptr) {
        return false;
    }
    for (const Engine::Text* shown : OnCanvases<Engine::Text>(*ui)) {
        const std::string visible = shown->VisibleText();
        if (std::find(texts.begin(), texts.end(), visible) != texts.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace Quarn::Autoplay
