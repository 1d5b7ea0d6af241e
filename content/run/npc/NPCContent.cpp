// NPCContent: the placeholder characters of the event areas.
#include "content/run/npc/NPCContent.h"

#include <utility>

#include "creatures/npc/NPCSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "run/npc/NPCAngelTrigger.h"
#include "run/npc/NPCDevilTrigger.h"
#include "run/npc/NPCMerchantTrigger.h"

namespace Quarn::Content {
namespace {

// The characters of the story chapters meet the hero at the first level of their tables; the
// blacksmith offers three weapon scrolls.
constexpr int kCharacterLevel = 1;
constexpr int kBlackSmithOffer = 3;

// A standing figure with a volume a little wider than the lane's half, so the hero cannot
// slip past it.
template <class Trigger>
Trigger& BuildCharacter(Engine::SceneObject& root, const Engine::Color& color, const char* title) {
    auto& body = root.AddComponent<Engine::ShapeRenderer>();
    body.size = {0.6f, 1.4f, 0.6f};
    body.offset = {0.0f, 0.2f, 0.0f};
    body.color = color;
    auto& volume = root.AddComponent<Engine::BoxCollider>();
    volume.SetSize({1.8f, 2.0f, 0.8f});
    volume.SetTrigger(true);
    auto& trigger = root.AddComponent<Trigger>();
    trigger.titleStr = title;
    return trigger;
}

}  // namespace

void RegisterNPCTemplates(Engine::TemplateRegistry& templates,
                          Game::NPCBlackSmithTrigger::ScrollDraw drawWeapons) {
    templates.Register(kAngelTemplate, [](Engine::SceneObject& root) {
        BuildCharacter<Game::NPCAngelTrigger>(root, {0.95f, 0.92f, 0.7f, 1.0f}, "Game_Angel")
            .level = kCharacterLevel;
    });
    templates.Register(kDevilTemplate, [](Engine::SceneObject& root) {
        BuildCharacter<Game::NPCDevilTrigger>(root, {0.7f, 0.1f, 0.15f, 1.0f}, "Game_Devil").level =
            kCharacterLevel;
    });
    templates.Register(kMerchantTemplate, [](Engine::SceneObject& root) {
        BuildCharacter<Game::NPCMerchantTrigger>(root, {0.85f, 0.65f, 0.2f, 1.0f}, "Game_Merchant")
            .level = kCharacterLevel;
    });
    templates.Register(kBlackSmithTemplate,
                       [draw = std::move(drawWeapons)](Engine::SceneObject& root) {
                           auto& trigger = BuildCharacter<Game::NPCBlackSmithTrigger>(
                               root, {0.35f, 0.35f, 0.4f, 1.0f}, "Game_Blacksmith");
                           trigger.GetScrolls = draw;
                           trigger.accquireAmount = kBlackSmithOffer;
                       });
}

Creature::NPC::NPCSpawnManager& BuildNPCSpawnManager(Engine::Scene& scene,
                                                     Engine::TemplateRegistry& templates) {
    auto& spawner =
        scene.CreateObject("NPCSpawnManager").AddComponent<Creature::NPC::NPCSpawnManager>();
    spawner.templates = &templates;
    return spawner;
}

}  // namespace Quarn::Content
