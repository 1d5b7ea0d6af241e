// LobbyScene: the lobby's screen.
#include "content/scenes/LobbyScene.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/values/NumberFormat.h"

namespace Quarn::Content {
namespace {

using Engine::RectTransform;
using Engine::SceneObject;

Engine::Text& AddLabel(Engine::Scene& scene, SceneObject& parent, const char* name,
                       glm::vec2 anchor, glm::vec2 size, const std::string& text, float fontSize) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    auto& label = object.AddComponent<Engine::Text>();
    label.SetRichText(true);
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetWrap(true);
    label.raycastTarget = false;
    return label;
}

std::string Amount(std::int64_t value) {
    return Framework::NumberFormat::Format(value, "N0");
}

}  // namespace

void BuildLobbyScene(Engine::Scene& scene) {
    SceneObject& canvasObject = scene.CreateObject("LobbyCanvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = {1080.0f, 1920.0f};

    SceneObject& background = scene.CreateObject("Background", &canvasObject);
    background.AddComponent<RectTransform>().StretchToParent();
    background.AddComponent<Engine::Image>().SetColor(Engine::Color::FromBytes(28, 44, 36));

    AddLabel(scene, canvasObject, "Title", {0.5f, 0.8f}, {960.0f, 200.0f}, "<b>LOBBY</b>", 110);

    std::string player = "No save loaded";
    std::string currencies;
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        player = save->PlayerName.Value().value_or(std::string());
        currencies =
            fmt::format("Gold {}    Gems {}    Stamina {}", Amount(save->Currency_Gold.Value()),
                        Amount(save->Currency_Gem.Value()), Amount(save->CurrentStamina.Value()));
    }
    AddLabel(scene, canvasObject, "PlayerName", {0.5f, 0.62f}, {960.0f, 120.0f}, player, 64);
    AddLabel(scene, canvasObject, "Currencies", {0.5f, 0.54f}, {1000.0f, 100.0f}, currencies, 44);
}

}  // namespace Quarn::Content
