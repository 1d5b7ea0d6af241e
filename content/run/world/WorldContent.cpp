/*
 * Turns loaded area data into the run's playable world. Area assets are matched by name and
 * copied, and each copy is given its enemies, flags, bosses, character, drops and zones; the
 * result travels in a RunWorldSetup to BuildRunWorld, which wires the tree generator, the four
 * selectors and the world generator on one scene object. Areas refer to zones only by key, so a
 * key written while authoring needs a template registered under the same key when the world is
 * built. Templates and selectors are function-local statics, made on first use and shared by every
 * later world.
 */
#include "content/run/world/WorldContent.h"

#include "content/run/buffs/BuffContent.h"
#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_moves/MoveEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "content/run/items/ItemContent.h"
#include "content/run/npc/TrainingEvents.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "enemy_skills/spawners/BrotherSpawnManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/weapons/DragonProjectile.h"
#include "run/world/AreaBossSelector.h"
#include "run/world/AreaPortal.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/BaseAreaConfigSelector.h"
#include "run/world/BaseAreaTypeSelector.h"
#include "run/world/BossStageZone.h"
#include "run/world/EventConfigSelector.h"
#include "run/world/EventTypeSelector.h"
#include "run/world/GameEndObject.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Content {

namespace {

using Game::AreaInteractItem;
using Game::EnemySettingData;
using Game::EventInteractItem;
using Game::EventType;
using Quarn::Enemy::EnemyType;

// The single portal is exactly this wide; the stop zone, the wind zone and the end marker are
// twice it, 4.0, so they reach past both edges of the lane.
constexpr float kLaneWidth = 2.0f;

// A flat trigger slab across the lane, drawn in a colour.
void Slab(Engine::SceneObject& root, const glm::vec3& size, Engine::Color color) {
    // The collider keeps the full height while the drawn box is only 0.05 thick: a size of (2, 2,
    // 0.4) triggers up to the height of a body but looks like a plate on the ground.
    auto& volume = root.AddComponent<Engine::BoxCollider>();
    volume.SetSize(size);
    volume.SetTrigger(true);
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Box;
    shape.size = glm::vec3(size.x, 0.05f, size.z);
    shape.color = color;
}

// Over a portal, facing the running hero: the node's icon above the door text.
void DoorSign(Engine::SceneObject& root, Game::NextAreaTrigger& trigger) {
    // The sign is a child of the portal, and the text and icon are children of the sign, so the
    // whole group moves with the portal's root.
    Engine::SceneObject& sign = root.GetWorld().CreateObject("DoorSign", &root);
    sign.GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.2f, 0.0f));
    auto& canvas = sign.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    // At this scale the 240 by 140 sign measures 1.2 by 0.7 world units; font size and offsets
    // below are in canvas units, so changing the scale resizes them all together.
    canvas.worldUnitsPerUnit = 0.005f;
    sign.AddComponent<Engine::RectTransform>().SetSizeDelta({240.0f, 140.0f});
    Engine::SceneObject& text = root.GetWorld().CreateObject("DoorText", &sign);
    Engine::RectTransform& textRect = text.AddComponent<Engine::RectTransform>();
    textRect.SetSizeDelta({240.0f, 60.0f});
    // The text sits 30 units below the sign's middle and the icon 36 above it, which is 0.15 and
    // 0.18 in world units.
    textRect.SetAnchoredPosition({0.0f, -30.0f});
    auto& label = text.AddComponent<Engine::Text>();
    label.SetFontSize(34.0f);
    label.SetBold(true);
    label.SetWrap(false);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.raycastTarget = false;
    Engine::SceneObject& icon = root.GetWorld().CreateObject("DoorIcon", &sign);
    icon.AddComponent<Engine::RectTransform>().SetAnchoredPosition({0.0f, 36.0f});
    auto& image = icon.AddComponent<Engine::Image>();
    image.raycastTarget = false;
    // The trigger holds plain pointers to components on its own portal's children; it does not own
    // them, so removing the text or icon object means clearing these too.
    trigger.doorLabel = &label;
    trigger.iconRenderer = &image;
}

// The builder runs when a portal is made, long after this call has returned, so it captures the
// width by value.
Engine::ObjectTemplate PortalTemplate(const std::string& key, float width) {
    return Engine::ObjectTemplate(key, [width](Engine::SceneObject& root) {
        Slab(root, glm::vec3(width, 2.0f, 0.4f), Engine::Color::White());
        auto& collider = root.AddComponent<Game::PortalCollider>();
        auto& trigger = root.AddComponent<Game::NextAreaTrigger>();
        trigger.portalCollider = &collider;
        // Looks up the renderer that Slab added to the same root, so Slab has to run before this
        // line.
        trigger.bgSprite = root.GetComponent<Engine::ShapeRenderer>();
        DoorSign(root, trigger);
    });
}

// The map icons the portals show of the areas they lead to.
std::shared_ptr<const Game::AreaNodeTypeIconSelector> PortalIcons() {
    // Built on the first call and shared from then on; the returned pointer is const because every
    // portal group reads the same object.
    static const auto icons = [] {
        auto made = std::make_shared<Game::AreaNodeTypeIconSelector>();
        // Keyed by event type. Both BossNormal and BossElite show the small boss, and a type
        // without an entry, such as Angel, has no icon here.
        made->icons = {{EventType::BossNormal, "enemy/boss_small"},
                       {EventType::BossElite, "enemy/boss_small"},
                       {EventType::BossLevel, "enemy/boss_big"},
                       {EventType::MassiveEnemy, "enemy/enemy_normal"},
                       {EventType::ChestEnemy, "icons/scroll_random_rare"},
                       {EventType::Merchant, "icons/gold"}};
        return made;
    }();
    return icons;
}

std::shared_ptr<const Game::AreaPortalSelector> PortalSelector() {
    static const auto selector = [] {
        auto made = std::make_shared<Game::AreaPortalSelector>();
        // A lone portal takes the whole lane, 2.0 wide, so the hero cannot steer around it within
        // the lane.
        made->singlePortal = PortalTemplate("Portal_Single", kLaneWidth);
        // Narrow enough that the hero (0.45 in radius) in front of one never touches the next.
        made->branchPortal = PortalTemplate("Portal_Branch", 0.3f);
        const std::pair<EventType, Engine::Color> colours[] = {
            {EventType::BossNormal, {0.9f, 0.3f, 0.3f, 1.0f}},
            {EventType::BossLevel, {0.7f, 0.1f, 0.5f, 1.0f}},
            {EventType::MassiveEnemy, {0.9f, 0.6f, 0.2f, 1.0f}},
            {EventType::ChestEnemy, {0.95f, 0.85f, 0.2f, 1.0f}},
            {EventType::Merchant, {0.3f, 0.8f, 0.4f, 1.0f}},
            {EventType::Devil, {0.4f, 0.1f, 0.6f, 1.0f}},
            {EventType::Angel, {0.9f, 0.95f, 1.0f, 1.0f}},
            {EventType::BlackSmith, {0.5f, 0.5f, 0.6f, 1.0f}},
        };
        for (const auto& [type, colour] : colours) {
            // Each row becomes one entry, in table order; a new portal colour needs only a new row
            // above.
            made->portalDataList.push_back({type, colour});
        }
        return made;
    }();
    return selector;
}

// The path's enemies at those z, each drawn from the box (x drawn across the lane).
Game::StageEnemyData PathEnemies(std::initializer_list<float> zs,
                                 std::vector<std::shared_ptr<Creature::Enemy::EnemyConfig>> box) {
    Game::StageEnemyData enemies;
    for (float z : zs) {
        // Only z is filled in. The setting names no configuration, which is why the box below has
        // to offer at least one.
        EnemySettingData setting;
        setting.PosZ = z;
        enemies.enemySettingData.push_back(setting);
    }
    enemies.randomEnemyBox = std::move(box);
    return enemies;
}

std::shared_ptr<const Game::AreaBossSelector> Bosses() {
    static const auto selector = [] {
        auto made = std::make_shared<Game::AreaBossSelector>();
        // The list has a single candidate, so whatever way the selector picks, it can only yield
        // the warlord.
        made->bossDataBase = {EnemyConfigAssets().warlord};
        return made;
    }();
    return selector;
}

// One flag gate where a path opens, before its first enemy; the other paths have none.
void AuthorFlags(AreaInteractItem& area) {
    // Cleared first, so a flag amount that came with the loaded asset does not survive on paths
    // outside the list below.
    area.flagList.totalFlagAmount = 0;
    if (area.name == "Area_Forest_Normal" || area.name == "Area_Forest_Mix" ||
        area.name == "Area_Tower_Approach") {
        // At 5 the gate comes before the first enemies AuthorBase sets on these paths, which stand
        // at 10, 10 and 15.
        area.flagList.flagStartPos = 5.0f;
        area.flagList.totalFlagAmount = 1;
    }
}

// The character an event area stands for, halfway along it.
void AuthorCharacter(EventInteractItem& area) {
    static const std::pair<std::string_view, std::string_view> characters[] = {
        {"Event_Angel", "Angel"},
        {"Event_Devil", "Devil"},
        {"Event_Merchant", "Merchant"},
        {"Event_BlackSmith", "BlackSmith"},
    };
    // The area names are distinct, so at most one row matches; an area matching none keeps the
    // selector and position it was loaded with.
    for (const auto& [areaName, npcId] : characters) {
        if (area.name == areaName) {
            auto selector = std::make_shared<Game::AreaNPCSelector>();
            // NPCConfigFor gives null for an id it does not know, so the ids in the table must
            // stay among its four. The configuration is shared, while the selector around it is
            // made anew for this area.
            selector->m_NPCConfig = {NPCConfigFor(npcId)};
            area.npcSelector = std::move(selector);
            // An area 30 long puts its character at z 15, in the middle of the lane.
            area.npcCreatePos = glm::vec3(0.0f, 0.0f, area.totalLength * 0.5f);
        }
    }
}

// Buff chests (the brutes of the paths and of the crowd events drop them too) lie at the end of
// the plain path and of the elite path.
// Wind zones bend the arrows between the wide path's first enemies and across the mixed path.
void AuthorDropsAndWind(AreaInteractItem& area) {
    if (area.name == "Area_Forest_Wide") {
        // Between the enemies at 14 and 20. The zone is appended, so zones already in the area
        // stay.
        area.areaZoneItems.push_back({{17.0f}, kWindZoneKey});
    } else if (area.name == "Area_Forest_Normal") {
        // Past the last enemy of the plain path, which AuthorBase puts at 42; the elite path's
        // chest at 47 likewise follows its last at 36. Moving those enemies means checking these
        // numbers.
        area.dropItems.push_back({48.0f, kBuffChestDrop});
    } else if (area.name == "Area_Forest_Elite") {
        area.dropItems.push_back({47.0f, kBuffChestDrop});
    } else if (area.name == "Area_Forest_Mix") {
        // Halfway between the enemies at 20 and 30.
        area.areaZoneItems.push_back({{25.0f}, kWindZoneKey});
    }
}

// Buff plates in the lane's middle on the longer paths, between their enemies.
void AuthorBuffTriggers(AreaInteractItem& area) {
    if (area.name == "Area_Forest_Wide") {
        // Between the enemies at 20 and 26, and 6 beyond the wind zone at 17, so the two triggers
        // do not overlap.
        area.areaZoneItems.push_back({{23.0f}, kHasteTriggerKey});
    } else if (area.name == "Area_Forest_Elite") {
        // Halfway between the brutes at 12 and 24.
        area.areaZoneItems.push_back({{18.0f}, kVigourTriggerKey});
    }
}

// Fills one path area. The enemy list is assigned whole, replacing what was loaded, so the
// authoring calls at the end have to follow it: enemies they appended earlier would be lost. A
// path whose name is not listed keeps its loaded enemies and still goes through those calls.
void AuthorBase(AreaInteractItem& area) {
    const EnemyConfigs& e = EnemyConfigAssets();
    AuthorFlags(area);
    AuthorBuffTriggers(area);
    if (area.name == "Area_Forest_Normal") {
        area.enemyList = PathEnemies({10, 18, 26, 34, 42}, {e.slime, e.archer});
    } else if (area.name == "Area_Forest_Wide") {
        // The slime is in the box twice, so a draw giving each entry an equal chance would pick it
        // two times in three.
        area.enemyList = PathEnemies({8, 14, 20, 26, 32, 38, 44}, {e.slime, e.slime, e.archer});
    } else if (area.name == "Area_Forest_Mix") {
        area.enemyList = PathEnemies({10, 20, 30, 40}, {e.archer, e.brute});
    } else if (area.name == "Area_Forest_Elite") {
        area.enemyList = PathEnemies({12, 24, 36}, {e.brute});
    } else if (area.name == "Area_Tower_Approach") {
        area.enemyList = PathEnemies({15, 30}, {e.slime});
    }
    AuthorDropsAndWind(area);
    AuthorEnemyShots(area);
    AuthorHazardEnemies(area);
    AuthorControllerEnemies(area);
    AuthorMoveEnemies(area);
}

// Fills one event area. The name decides which branch applies, and an unlisted name leaves the
// loaded enemies, boss and creator as they are.
void AuthorEvent(EventInteractItem& area) {
    const EnemyConfigs& e = EnemyConfigAssets();
    AuthorCharacter(area);
    // Captures the area by reference, which holds because it is called only within this function.
    const auto boss = [&area](EnemyType type) {
        area.enemyType = type;
        area.bossSelector = Bosses();
        // The boss stands in the middle of the lane, 6 units into its area.
        area.createPos = glm::vec3(0.0f, 0.0f, 6.0f);
        // A fallen boss leaves a scroll choice (the chapter's last boss leaves nothing).
        area.dropItemID = kScrollDrop;
        // Only a big boss's death lets the hero run on, so only a big boss gets a stop zone;
        // the hero meets a small boss on the run.
        if (Quarn::Enemy::IsBigBossType(type)) {
            // Only the key is stored; BuildRunWorld registers the zone's template under the same
            // constant.
            area.bossZone = kBossStageZoneKey;
        }
    };
    if (area.name == "Event_BossNormal" || area.name == "Event_DailyChallenge") {
        // A boss that holds the way: the hero stops at its zone until it falls.
        boss(EnemyType::AncientBoss);
    } else if (area.name == "Event_BossLevel") {
        boss(EnemyType::LevelBoss);
    } else if (area.name == "Event_TowerBoss") {
        boss(EnemyType::Challenge);
    } else if (area.name == "Event_MassiveEnemy") {
        // A crowd to fight through: its brutes drop buff chests, the chapters' only ones from
        // enemies while the mixed and elite paths lie beyond the shipped chapters' layers.
        auto creator = std::make_shared<Game::MassiveEnemyDataCreator>();
        // The creator shares the configurations with the paths, and enemy pools are keyed by
        // configuration, so crowd and path enemies of one kind use one pool.
        creator->enemyConfigs = {e.slime, e.archer, e.brute};
        area.eventDataCreator = creator;
    } else if (area.name == "Event_ChestEnemy") {
        auto creator = std::make_shared<Game::ChestEnemyDataCreator>();
        creator->chestEnemyConfig = e.chest;
        area.eventDataCreator = creator;
    }
    // Runs last, so it finds the boss settings made above already in place and can change them.
    AuthorControllerBosses(area);
}

// Gives an authored copy of an asset and leaves the loaded one untouched, so the same catalogue
// can be authored again from its original state. Null stays null.
template <class Asset, class Author>
std::shared_ptr<const Asset> Authored(const std::shared_ptr<const Asset>& loaded, Author author) {
    if (loaded == nullptr) {
        return nullptr;
    }
    // The copy is one level deep: what the asset holds through shared pointers is still shared
    // with the loaded one. An author function should therefore put a new object in such a member,
    // as AuthorCharacter does, and not edit the old one.
    Asset copy = *loaded;
    author(copy);
    return std::make_shared<const Asset>(std::move(copy));
}

// Finds the authored counterpart of a fallback area. Authoring makes new objects, so the loaded
// pointer would lead to the version without content, and the name is the only link left. The first
// asset of that name wins; without a fallback or a match the result is null.
template <class Asset>
std::shared_ptr<const Asset> Same(const std::vector<std::shared_ptr<const Asset>>& list,
                                  const std::shared_ptr<const Asset>& fallback) {
    for (const auto& asset : list) {
        if (fallback != nullptr && asset->name == fallback->name) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace

const Engine::ObjectTemplate& PortalGroupTemplate() {
    static const Engine::ObjectTemplate group("PortalGroup", [](Engine::SceneObject& root) {
        auto& group = root.AddComponent<Game::AreaTriggerGroupManager>();
        // The builder runs for each group made, but the selectors it hands over are the same
        // shared objects every time.
        group.portalSelector = PortalSelector();
        group.iconSelector = PortalIcons();
    });
    return group;
}

const Engine::ObjectTemplate& BossStageZoneTemplate() {
    static const Engine::ObjectTemplate zone(kBossStageZoneKey, [](Engine::SceneObject& root) {
        // Reaches from -2 to 2 across a lane that ends at -1 and 1, so a hero at the lane's edge
        // still enters it.
        Slab(root, glm::vec3(kLaneWidth * 2.0f, 2.0f, 0.5f), Engine::Color{0.8f, 0.2f, 0.2f, 0.5f});
        root.AddComponent<Game::BossStageZone>();
    });
    return zone;
}

const Engine::ObjectTemplate& WindZoneTemplate() {
    static const Engine::ObjectTemplate zone(kWindZoneKey, [](Engine::SceneObject& root) {
        Slab(root, glm::vec3(kLaneWidth * 2.0f, 2.0f, 1.0f),
             Engine::Color{0.7f, 0.9f, 1.0f, 0.35f});
        // A side wind: an arrow aimed at a target ahead drifts toward +x for half a second.
        auto& wind = root.AddComponent<Game::WindArea>();
        wind.windForce = glm::vec3(0.8f, 0.0f, 0.0f);
        wind.endValueTime = 0.5f;
    });
    return zone;
}

const Engine::ObjectTemplate& GameEndObjectTemplate() {
    static const Engine::ObjectTemplate end("GameEndObject", [](Engine::SceneObject& root) {
        Slab(root, glm::vec3(kLaneWidth * 2.0f, 2.0f, 0.5f), Engine::Color{1.0f, 0.9f, 0.3f, 1.0f});
        root.AddComponent<Game::GameEndObject>();
    });
    return end;
}

// Builds a new catalogue with both lists in their loaded order. The fallbacks come last because
// they are looked up in the finished lists; done earlier, the search would find nothing.
Game::AreaContentCatalog WithAuthoredContent(const Game::AreaContentCatalog& loaded) {
    Game::AreaContentCatalog catalog;
    for (const auto& area : loaded.baseAreas) {
        catalog.baseAreas.push_back(Authored(area, AuthorBase));
    }
    for (const auto& area : loaded.eventAreas) {
        catalog.eventAreas.push_back(Authored(area, AuthorEvent));
    }
    catalog.baseFallback = Same(catalog.baseAreas, loaded.baseFallback);
    catalog.eventFallback = Same(catalog.eventAreas, loaded.eventFallback);
    return catalog;
}

// Fills in only the areas and the random source; the run, the app, the spawner and any table
// overrides are left for the caller to set before BuildRunWorld.
RunWorldSetup GameRunWorldSetup(const std::filesystem::path& dataFolder) {
    RunWorldSetup setup;
    setup.areas = WithAuthoredContent(Game::AreaContentCatalog::LoadFolder(dataFolder));
    // A plain pointer to the run's shared source, which the setup does not own.
    setup.random = &Game::RunRandom::Source();
    return setup;
}

Game::WorldGenerator& BuildRunWorld(Engine::Scene& scene, const RunWorldSetup& setup) {
    // A caller that already has a spawner passes it and no second one is added; otherwise the
    // scene gets its own, tied to the same run. The brother spawner below is added in both cases.
    if (setup.spawner == nullptr) {
        scene.CreateObject("MonsterSpawnManager")
            .AddComponent<Game::MonsterSpawnManager>()
            .gameManager = setup.run;
    }
    auto& brothers =
        scene.CreateObject("BrotherSpawnManager").AddComponent<Game::BrotherSpawnManager>();
    brothers.broConfig = ControllerEnemyAssets().brother;
    brothers.gameManager = setup.run;
    Engine::SceneObject& map = scene.CreateObject("World");
    auto& tree = map.AddComponent<Game::AreaTreeGenerator>();
    tree.app = setup.app;
    auto& eventTypes = map.AddComponent<Game::EventTypeSelector>();
    auto& baseTypes = map.AddComponent<Game::BaseAreaTypeSelector>();
    auto& eventConfigs = map.AddComponent<Game::EventConfigSelector>();
    auto& baseConfigs = map.AddComponent<Game::BaseAreaConfigSelector>();
    // Areas and fallback come from the same catalogue, so the fallback handed over here is the
    // authored copy and not the loaded asset.
    eventConfigs.areas = setup.areas.eventAreas;
    eventConfigs.tempConfig = setup.areas.eventFallback;
    baseConfigs.areas = setup.areas.baseAreas;
    baseConfigs.tempConfig = setup.areas.baseFallback;
    // The element type is spelled out because the four addresses have different types, and a bare
    // list could not settle on the common base pointer.
    for (Game::AreaSelectorBase* selector : std::initializer_list<Game::AreaSelectorBase*>{
             &eventTypes, &baseTypes, &eventConfigs, &baseConfigs}) {
        // Tables given in the setup win; without them the app's are used, so a caller can try
        // other numbers without touching the app's data.
        selector->UseTables(setup.settingTables ? *setup.settingTables
                                                : Game::AreaSettingTables::Of(setup.app));
        if (setup.random != nullptr) {
            // The selectors and the generator are handed one and the same source, so they share a
            // single sequence: an extra draw in one shifts what the others get after it.
            selector->UseRandom(*setup.random);
        }
    }
    auto& world = map.AddComponent<Game::WorldGenerator>();
    world.gameManager = setup.run;
    world.mapGenerator = &tree;
    world.eventTypeSelector = &eventTypes;
    world.baseAreaTypeSelector = &baseTypes;
    world.eventConfigSelector = &eventConfigs;
    world.baseAreaConfigSelector = &baseConfigs;
    world.mapRoot = &map;
    world.portalGroupTemplate = PortalGroupTemplate();
    world.gameEndObject = GameEndObjectTemplate();
    // These keys must be the constants the authoring steps write into the areas. A new kind of
    // zone needs both its key in an area and a line here.
    world.zoneTemplates.emplace(kBossStageZoneKey, BossStageZoneTemplate());
    world.zoneTemplates.emplace(kWindZoneKey, WindZoneTemplate());
    // Takes the generator itself, so it can only run once the component exists.
    BuildMoveHazards(scene, setup.run, world);
    world.zoneTemplates.emplace(kHasteTriggerKey, HasteTriggerTemplate());
    world.zoneTemplates.emplace(kVigourTriggerKey, VigourTriggerTemplate());
    // Made with the type's own initial values; nothing in the setup changes them.
    world.bossZoneSetting = std::make_shared<const Game::BossStageZoneSetting>();
    world.UseStrengthTables(setup.strengthTables ? *setup.strengthTables
                                                 : Game::AreaStrengthTables::Of(setup.app));
    if (setup.random != nullptr) {
        world.UseRandom(*setup.random);
    }
    return world;
}

}  // namespace Quarn::Content
