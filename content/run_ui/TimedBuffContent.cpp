// TimedBuffContent: the timed buffs' effects on the hero and the buff triggers of the map.
#include "content/run_ui/TimedBuffContent.h"

#include <memory>
#include <string>

#include "content/ui/UiParts.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/GameManager.h"
#include "run/buffs/BuffTriggerDispatcher.h"
#include "run/buffs/TempBuffConfig.h"
#include "run/buffs/TempBuffEffectController.h"
#include "run/buffs/TempBuffEffectTextDisplayer.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"
#include "run/world/AreaContentCatalog.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/hud/LookAtCamera.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;

// Gives the timed buffs a visible glow on the hero and puts buff gates on the map. One table of
// ability keys yields both the registered glow templates and the entries of the shared effect
// config, joined by the same derived key. The gates take two steps that meet in the header's
// trigger keys: AuthorMapBuffTriggers writes a key and a z into the area data, and
// AddMapBuffTriggerTemplates stores the template that builds the gate under that key. A gate needs
// both steps for the same world.
struct EffectLook {
    const char* key;
    Color color;
    float size;
};

// A translucent glow round the hero per ability key.
constexpr EffectLook kEffects[] = {
    {"NormalAtk_CoolDownMultiplier", {1.0f, 0.85f, 0.3f, 0.35f}, 1.6f},
    {"Skill_CoolDownMultiplier", {0.4f, 0.7f, 1.0f, 0.35f}, 1.6f},
    {"DefMultiplier", {0.5f, 0.9f, 1.0f, 0.3f}, 1.9f},
    {"ReviveDefMultiplier", {1.0f, 1.0f, 1.0f, 0.4f}, 2.0f},
};

// Used for the config entry as well as for the registration in AddTimedBuffEffects, so the two
// strings match: "DefMultiplier" gives "TempBuffEffect_DefMultiplier".
std::string EffectKey(const char* abilityKey) {
    return std::string("TempBuffEffect_") + abilityKey;
}

// The config is made on the first call and then shared by every later caller. It is handed out as
// const, because a change through one holder would reach all the others.
std::shared_ptr<const Game::TempBuffConfig> EffectConfig() {
    static const auto config = [] {
        auto made = std::make_shared<Game::TempBuffConfig>();
        for (const EffectLook& look : kEffects) {
            made->buffEffectList.push_back({look.key, EffectKey(look.key)});
        }
        return made;
    }();
    return config;
}

// A slab across the lane that the hero runs through, with its label standing above it.
void BuildTrigger(SceneObject& root, const Color& color) {
    // The volume that notices the hero is 2 high, while the slab drawn below is only 0.05 thick.
    // As a trigger it reports the overlap without blocking the way.
    auto& volume = root.AddComponent<Engine::BoxCollider>();
    volume.SetSize({2.0f, 2.0f, 0.6f});
    volume.SetTrigger(true);
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Box;
    shape.size = {2.0f, 0.05f, 0.6f};
    shape.color = color;
}

Engine::Text& TriggerLabel(SceneObject& root) {
    SceneObject& holder = root.GetWorld().CreateObject("Label", &root);
    holder.GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    auto& rect = holder.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({400.0f, 80.0f});
    auto& canvas = holder.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    // Turns the label's 400 by 80 canvas units into 4 by 0.8 world units.
    canvas.worldUnitsPerUnit = 0.01f;
    holder.AddComponent<UI::LookAtCamera>();
    Engine::Text& text = Ui::Label(holder, "", 48.0f, Engine::TextAnchor::MiddleCenter, true);
    text.raycastTarget = false;
    return text;
}

Engine::ObjectTemplate TimedTrigger(const char* key, std::string abilityKey, float value,
                                    float seconds, Color color) {
    // The values are captured by copy because the builder runs later, once for each object made
    // from the template, when the arguments of this call are gone.
    return Engine::ObjectTemplate(key, [abilityKey, value, seconds, color](SceneObject& root) {
        BuildTrigger(root, color);
        auto& trigger = root.AddComponent<Game::TempBuffTriggerDispatcher>();
        trigger.buffData = {{abilityKey, value, seconds}};
        auto& label = root.AddComponent<Game::TempBuffEffectTextDisplayer>();
        // The displayer is joined to the dispatcher on the same root, whose buffData is already
        // filled, and to a label that starts out empty.
        label.buffDispatcher = &trigger;
        label.UIText = &TriggerLabel(root);
    });
}

Engine::ObjectTemplate LastingTrigger(const char* key, std::string abilityKey, float value,
                                      Color color) {
    return Engine::ObjectTemplate(key, [abilityKey, value, color](SceneObject& root) {
        BuildTrigger(root, color);
        auto& trigger = root.AddComponent<Game::BuffTriggerDispatcher>();
        trigger.buffData = {{abilityKey, value}};
        // A lasting gain reads as a timed one's label does.
        TriggerLabel(root).SetText(
            Game::TempBuffEffectTextDisplayer::GetBuffText(abilityKey, value));
    });
}

}  // namespace

void AddTimedBuffEffects(SceneObject& heroNode, Game::GameManager& run,
                         Engine::TemplateRegistry* templates) {
    // Without a registry the glows are not registered, but the controller below is still made and
    // gets the null pointer.
    if (templates != nullptr) {
        for (const EffectLook& look : kEffects) {
            const std::string key = EffectKey(look.key);
            // A registry that already served an earlier run scene holds these keys, so they are
            // left as they are and not registered twice.
            if (templates->Contains(key)) {
                continue;
            }
            templates->Register(key, [look](SceneObject& root) {
                auto& glow = root.AddComponent<Engine::ShapeRenderer>();
                glow.shape = Engine::ShapeRenderer::Shape::Sphere;
                glow.size = glm::vec3(look.size);
                glow.color = look.color;
                root.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
            });
        }
    }
    SceneObject& holder = heroNode.GetWorld().CreateObject("TempBuffEffectController", &heroNode);
    auto& effects = holder.AddComponent<Game::TempBuffEffectController>();
    effects.gameManager = &run;
    effects.config = EffectConfig();
    effects.tempBuffRoot = &holder;
    effects.templates = templates;
}

void AuthorMapBuffTriggers(Game::AreaContentCatalog& areas) {
    struct Placement {
        const char* area;
        const char* trigger;
        float z;
    };
    static constexpr Placement kPlacements[] = {
        {"Area_Forest_Normal", kAttackSpeedTriggerKey, 22.0f},
        {"Area_Forest_Wide", kShieldTriggerKey, 24.0f},
        {"Area_Forest_Mix", kStrengthTriggerKey, 25.0f},
        {"Area_Forest_Elite", kAttackSpeedTriggerKey, 18.0f},
    };
    // The entry is taken by reference, since an area that gets a trigger is replaced in the list
    // itself.
    for (auto& area : areas.baseAreas) {
        if (area == nullptr) {
            continue;
        }
        std::shared_ptr<Game::AreaInteractItem> authored;
        for (const Placement& placement : kPlacements) {
            if (area->name != placement.area) {
                continue;
            }
            // The area is copied at its first matching placement, so the shared original stays
            // unchanged for other holders. A second placement for the same area would be added to
            // that same copy.
            if (authored == nullptr) {
                authored = std::make_shared<Game::AreaInteractItem>(*area);
            }
            authored->areaZoneItems.push_back({{placement.z}, placement.trigger});
        }
        if (authored != nullptr) {
            // Compared before the list entry is overwritten, because afterwards the fallback would
            // no longer equal it. This keeps the fallback and the list on the same authored area.
            const bool fallback = areas.baseFallback == area;
            area = authored;
            if (fallback) {
                areas.baseFallback = authored;
            }
        }
    }
}

void AddMapBuffTriggerTemplates(Game::WorldGenerator& world) {
    // Shots 25% faster for 8 s; a quarter less damage taken for 10 s; +10 bow damage for good.
    world.zoneTemplates[kAttackSpeedTriggerKey] =
        TimedTrigger(kAttackSpeedTriggerKey, "NormalAtk_CoolDownMultiplier", 0.75f, 8.0f,
                     Color{1.0f, 0.8f, 0.25f, 0.8f});
    // The key is given twice on purpose: once as the template's own name and once as the map entry
    // that the areas' zone items refer to.
    world.zoneTemplates[kShieldTriggerKey] = TimedTrigger(kShieldTriggerKey, "DefMultiplier", 0.75f,
                                                          10.0f, Color{0.4f, 0.85f, 1.0f, 0.8f});
    world.zoneTemplates[kStrengthTriggerKey] = LastingTrigger(
        kStrengthTriggerKey, "NormalAtk_ExtraDmg", 10.0f, Color{0.95f, 0.4f, 0.3f, 0.8f});
}

}  // namespace Quarn::Content
