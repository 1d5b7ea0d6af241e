/*
 * Builds the steps of a lobby visit as data and closures; nothing here presses a button. Each
 * finder owns the names, key or finders it was given, so it outlives the call that made it and can
 * be asked again on later frames. ScriptedPlayer's RunErrands takes a step, runs its finder on the
 * buttons seen at that moment and taps the result, or calls its check until that returns an empty
 * string. When a required button never shows or a check never holds, DescribeButtons words the
 * failure.
 */
#include "app/autoplay/LobbyErrand.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Autoplay {

namespace {

// The climb starts at the parent, so an object bearing the name itself does not count as lying
// under it.
bool Under(const Engine::SceneObject& object, const std::string& name) {
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->Name() == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

ButtonFinder ByName(std::string name, std::string within) {
    return [name = std::move(name),
            within = std::move(within)](const std::vector<SeenButton>& buttons) {
        for (const SeenButton& seen : buttons) {
            const Engine::SceneObject& object = seen.button->GetSceneObject();
            if (object.Name() == name && (within.empty() || Under(object, within))) {
                return std::optional<SeenButton>(seen);
            }
        }
        return std::optional<SeenButton>();
    };
}

ButtonFinder ByLabelOf(std::string key) {
    return [key = std::move(key)](const std::vector<SeenButton>& buttons) {
        return FindByLabel(buttons, Localization::QuarnLocalization::Get(key));
    };
}

ButtonFinder AnyOf(std::vector<ButtonFinder> finders) {
    return [finders = std::move(finders)](const std::vector<SeenButton>& buttons) {
        // Order is priority: a later finder is asked only when all before it found nothing.
        for (const ButtonFinder& find : finders) {
            if (std::optional<SeenButton> seen = find(buttons)) {
                return seen;
            }
        }
        return std::optional<SeenButton>();
    };
}

ErrandStep Press(std::string what, ButtonFinder find) {
    // The braces follow ErrandStep's field order: kind, what, find, check. A pressing step leaves
    // check empty, a Check step leaves find empty.
    return {ErrandStep::Kind::Press, std::move(what), std::move(find), {}};
}

ErrandStep PressIfShown(std::string what, ButtonFinder find) {
    return {ErrandStep::Kind::PressIfShown, std::move(what), std::move(find), {}};
}

ErrandStep PressWhileShown(std::string what, ButtonFinder find) {
    return {ErrandStep::Kind::PressWhileShown, std::move(what), std::move(find), {}};
}

ErrandStep Check(std::string what, std::function<std::string()> check) {
    return {ErrandStep::Kind::Check, std::move(what), {}, std::move(check)};
}

std::string DescribeButtons(const std::vector<SeenButton>& buttons) {
    std::string text;
    for (const SeenButton& seen : buttons) {
        const Engine::SceneObject& object = seen.button->GetSceneObject();
        if (!text.empty()) {
            text += ", ";
        }
        text += object.Name();
        if (const Engine::SceneObject* parent = object.Parent()) {
            text += " under " + parent->Name();
        }
        if (!seen.label.empty()) {
            text += " \"" + seen.label + "\"";
        }
    }
    return text.empty() ? "none" : text;
}

}  // namespace Quarn::Autoplay
