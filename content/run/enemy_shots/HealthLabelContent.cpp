// HealthLabelContent: the health label that the authored enemies carry, and its icon set.
#include "content/run/enemy_shots/HealthLabelContent.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/ui/EnemyIconSet.h"
#include "creatures/enemy/ui/HealthUIController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Quarn::Content {

namespace {

// Builds the world-space health label over an enemy body and supplies the single icon set that the
// labels share. AddHealthLabel creates a panel under the body, gives it an icon child and a text
// child, and adds the controller last, once the parts it points to exist. A layout group sets the
// children in a row and a fitter sizes the panel around them. The enemy then receives the
// controller's address, so both sit in the same object tree.
constexpr float kIconSize = 32.0f;
constexpr float kFontSize = 28.0f;

// The RectTransform goes on at once because AddHealthLabel later fetches the panel's own with
// GetComponent and hands it to the controller.
Engine::SceneObject& UiChild(Engine::SceneObject& parent, const char* name) {
    Engine::SceneObject& child = parent.GetWorld().CreateObject(name, &parent);
    child.AddComponent<Engine::RectTransform>();
    return child;
}

}  // namespace

// The set is made on the first call and kept in a static, so later calls return the same pointer
// and labels can hold it without copying.
std::shared_ptr<const Quarn::Enemy::EnemyIconSet> EnemyIconAsset() {
    static const auto icons = [] {
        auto made = std::make_shared<Quarn::Enemy::EnemyIconSet>();
        made->normalEnemyIcon = "enemy/enemy_normal";
        made->smallBossIcon = "enemy/boss_small";
        made->bigBossIcon = "enemy/boss_big";
        return made;
    }();
    return icons;
}

Creature::HealthUIController& AddHealthLabel(Engine::SceneObject& root, Game::BaseEnemy& enemy,
                                             float height) {
    Engine::SceneObject& panel = UiChild(root, "HealthLabel");
    panel.GetTransform().SetLocalPosition(glm::vec3(0.0f, height, 0.0f));
    auto& canvas = panel.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    // One canvas unit is 0.01 world units, so the 32-unit icon stands 0.32 high in the world and
    // the 6-unit gap beside it is 0.06.
    canvas.worldUnitsPerUnit = 0.01f;
    auto& row = panel.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 6.0f;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    // The panel follows the preferred size of its row: 32 for the icon, 6 for the gap, plus the
    // text's width. A longer health text therefore widens the panel.
    auto& fit = panel.AddComponent<Engine::ContentSizeFitter>();
    fit.horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    fit.verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;

    Engine::SceneObject& iconObject = UiChild(panel, "TypeIcon");
    auto& icon = iconObject.AddComponent<Engine::Image>();
    icon.raycastTarget = false;
    auto& size = iconObject.AddComponent<Engine::LayoutElement>();
    size.preferredWidth = kIconSize;
    size.preferredHeight = kIconSize;

    Engine::SceneObject& textObject = UiChild(panel, "Health");
    auto& text = textObject.AddComponent<Engine::Text>();
    text.SetFontSize(kFontSize);
    text.SetBold(true);
    // Without wrapping the health stays on one line, and its full width counts towards the row.
    text.SetWrap(false);
    text.SetAlignment(Engine::TextAnchor::MiddleLeft);
    text.raycastTarget = false;

    auto& label = panel.AddComponent<Creature::HealthUIController>();
    label.healthTMP = &text;
    label.enemyIcon = &icon;
    label.root = panel.GetComponent<Engine::RectTransform>();
    label.enemyIconSO = EnemyIconAsset();
    enemy.hpUIController = &label;
    return label;
}

}  // namespace Quarn::Content
