// SpeedButtonContent: the run screen's game-speed button.
#include "content/run/SpeedButtonContent.h"

#include "content/run_ui/RunPanelTemplates.h"
#include "content/ui/UiParts.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "run/speed/SpeedUpBtnController.h"

namespace Quarn::Content {

namespace {

using Engine::SceneObject;

// One level's caption over the button; the controller shows one at a time.
SceneObject& LevelCaption(SceneObject& button, const char* name, const char* text) {
    SceneObject& caption = Ui::Child(button, name);
    Ui::Rect(caption).StretchToParent();
    Ui::Label(caption, text, 44.0f, Engine::TextAnchor::MiddleCenter, true);
    return caption;
}

}  // namespace

Game::SpeedUpBtnController& BuildSpeedButton(Engine::Scene& scene) {
    SceneObject& canvasObject = scene.CreateObject("RunSpeedCanvas");
    canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kRunPanelCanvasSortingOrder - 1;
    // Under the right-hand column of map, codex and scrolls, where neither the experience bar
    // nor those buttons cover it.
    SceneObject& button =
        Ui::Placed(canvasObject, "SpeedUpBtn", {-110.0f, -680.0f}, {160.0f, 100.0f});
    Engine::RectTransform& rect = Ui::Rect(button);
    rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetAnchoredPosition({-110.0f, -680.0f});
    Ui::Plate(button, Engine::Color::FromBytes(40, 46, 62));
    auto& press = button.AddComponent<Engine::Button>();

    auto& speed = button.AddComponent<Game::SpeedUpBtnController>();
    speed.originIcon = &LevelCaption(button, "Speed1", "x1");
    speed.firstLevelIcon = &LevelCaption(button, "Speed2", "x1.5");
    speed.secondLevelIcon = &LevelCaption(button, "Speed3", "x2");
    speed.thirdLevelIcon = &LevelCaption(button, "Speed4", "x5");
    Engine::Ref<Game::SpeedUpBtnController> self(&speed);
    press.onClick.Add([self] {
        if (self) {
            self->OnClickBtn();
        }
    });
    return speed;
}

}  // namespace Quarn::Content
