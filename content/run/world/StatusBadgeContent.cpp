// StatusBadgeContent: the badges that show an enemy's timed statuses, and their icons.
#include "content/run/world/StatusBadgeContent.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/status/ConditionIconController.h"
#include "run/status/ConditionSpriteContainer.h"
#include "run_ui/hud/LookAtCamera.h"

namespace Quarn::Content {

namespace {

// The icons are authored at this pixel size; the badge shows them at the ideal width.
constexpr int kIconPixels = 64;
// In canvas units, which the badge's canvas scales by 0.01: 110 by 40 becomes 1.1 by 0.4 world
// units.
constexpr float kBadgeWidth = 110.0f;
constexpr float kBadgeHeight = 40.0f;

Engine::Sprite IconSprite(const std::string& key) {
    return Engine::Sprite{key, 0, {kIconPixels, kIconPixels}, false};
}

// Adds the RectTransform right away, so BuildBadge can dereference it without a null check.
Engine::SceneObject& UiChild(Engine::SceneObject& parent, const char* name) {
    Engine::SceneObject& child = parent.GetWorld().CreateObject(name, &parent);
    child.AddComponent<Engine::RectTransform>();
    return child;
}

// Builds one badge: a panel with an icon at the left and the value in the remaining width. The
// controller goes on last because it needs pointers to the finished icon and text.
void BuildBadge(Engine::SceneObject& root) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({kBadgeWidth, kBadgeHeight});
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    canvas.worldUnitsPerUnit = 0.01f;
    root.AddComponent<UI::LookAtCamera>();

    Engine::SceneObject& iconObject = UiChild(root, "Icon");
    auto& iconRect = *iconObject.GetComponent<Engine::RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so the icon keeps to that edge
    // when its size changes.
    iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    iconRect.SetPivot({0.0f, 0.5f});
    iconRect.SetSizeDelta({static_cast<float>(kIconPixels), static_cast<float>(kIconPixels)});
    auto& icon = iconObject.AddComponent<Engine::Image>();
    icon.raycastTarget = false;

    Engine::SceneObject& textObject = UiChild(root, "Value");
    auto& textRect = *textObject.GetComponent<Engine::RectTransform>();
    // The anchors stretch the text over the whole badge, which makes the size below a difference
    // from the parent: 110 - 40 leaves 70 units. With the pivot at the left and a shift of 40, it
    // runs from 40 to 110, clear of an icon at its ideal width of 32.
    textRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect.SetPivot({0.0f, 0.5f});
    textRect.SetSizeDelta({-40.0f, 0.0f});
    textRect.SetAnchoredPosition({40.0f, 0.0f});
    auto& text = textObject.AddComponent<Engine::Text>();
    text.SetFontSize(26.0f);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetAlignment(Engine::TextAnchor::MiddleLeft);
    text.raycastTarget = false;

    auto& badge = root.AddComponent<Game::ConditionIconController>();
    badge.icon = &icon;
    badge.badgeLabel = &text;
    badge.idealSize = 32.0f;
}

}  // namespace

const Game::ConditionSpriteContainer& ConditionSprites() {
    // Built once on first use; later calls return the same container.
    static const Game::ConditionSpriteContainer sprites = [] {
        Game::ConditionSpriteContainer made;
        // The list is written out by hand, so a new status kind needs an entry here to get an icon
        // of its own.
        const EnemyCondition kinds[] = {
            EnemyCondition::ArmorBroken,   EnemyCondition::SwordEnhanced,
            EnemyCondition::ArrowEnhanced, EnemyCondition::Thunder,
            EnemyCondition::Unstable,      EnemyCondition::Defense_Rate,
            EnemyCondition::Defense_Value, EnemyCondition::Scroll_Target,
            EnemyCondition::Thunder_Arrow, EnemyCondition::Thunder_Sword,
            EnemyCondition::Multi_Arrow,   EnemyCondition::Multi_Sword,
        };
        for (EnemyCondition kind : kinds) {
            std::string key = "status/";
            for (const char* c = EnemyConditionName(kind); *c != '\0'; ++c) {
                // Lowers A to Z only and keeps underscores, so a kind named "Thunder_Arrow" gives
                // the key "status/thunder_arrow". Working on the letters directly keeps the keys
                // independent of the locale.
                key += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
            }
            made.icons.emplace_back(kind, IconSprite(key));
        }
        made.defaultIcon = IconSprite("status/unknown");
        return made;
    }();
    return sprites;
}

const Engine::ObjectTemplate& ConditionBadgeTemplate() {
    // The template is made once, while BuildBadge runs for each badge created from it, so badges
    // share no components.
    static const Engine::ObjectTemplate badge("ConditionIcon", &BuildBadge);
    return badge;
}

// Only stores what the status set needs to build badges; no badge is created here. The height
// counts from the enemy's root, so the caller has to include the body's own height.
void AddStatusBadges(Game::AbnormalStatusManager& statuses, float height) {
    statuses.spriteContainer = ConditionSprites();
    statuses.iconPrefab = ConditionBadgeTemplate();
    statuses.iconHeight = height;
}

}  // namespace Quarn::Content
