// ItemContent: the run's pickups as placeholder shapes, and the managers that drop them.
#include "content/run/items/ItemContent.h"

#include "content/run/buffs/BuffContent.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystems.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/config/DropItemConfig.h"
#include "framework/tables/TableLoader.h"
#include "framework/vocab/ScrollType.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/buffs/BuffCategoryConfig.h"
#include "run/exp/ExpManager.h"
#include "run/items/BuffItem.h"
#include "run/items/DropExpItem.h"
#include "run/items/GoldItem.h"
#include "run/revive/ReviveManager.h"
#include "scrolls/core/GameEventTrigger.h"

namespace Quarn::Content {

namespace {

// Prepares what a run needs to drop pickups. BuildItemDrops is the entry: it creates one object
// whose registries component registers the pickup templates, then adds an item manager that is
// given those registries and a drop configuration. The configuration names pickups by template
// key, so its strings and the registered keys have to agree. Both configuration loaders look for a
// JSON file in the world's data folder and return a usable fallback instead of null.
void AddShape(Engine::SceneObject& object, Engine::ShapeRenderer::Shape shape, float size,
              Engine::Color color) {
    auto& renderer = object.AddComponent<Engine::ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = glm::vec3(size);
    renderer.color = color;
    // Lifts the shape by half its size so that it stands on the object's origin: a box of 0.6 is
    // raised by 0.3 and spans 0 to 0.6.
    renderer.offset = glm::vec3(0.0f, size * 0.5f, 0.0f);
}

// The sphere stays centred on the object's origin, not on the lifted shape. As a trigger it
// reports contact without blocking the hero.
void AddTrigger(Engine::SceneObject& object, float radius) {
    auto& trigger = object.AddComponent<Engine::SphereCollider>();
    trigger.SetRadius(radius);
    trigger.SetTrigger(true);
}

// A pickup that drops nothing but shows where it lies.
void PlainItem(Engine::SceneObject& object) {
    AddShape(object, Engine::ShapeRenderer::Shape::Box, 0.4f, Engine::Color{0.6f, 0.6f, 0.7f, 1});
}

// The strings here are the keys that RegisterItemTemplates uses. A key renamed in one place must
// be renamed in the other, or the drop finds no template.
Item::DropItemConfig BuiltInConfig() {
    Item::DropItemConfig config;
    config.items = {kBuffChestDrop, "TalentScrollChest", kScrollDrop,
                    "Item_Magnet",  "Item_HealthPotion", "Item_Bomb"};
    config.gold = "Drop_Gold";
    config.exp = "Drop_Exp";
    return config;
}

}  // namespace

// The builders capture nothing, so the registry can keep them after this call and run them
// whenever a pickup object is made.
void RegisterItemTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("Drop_Gold", [](Engine::SceneObject& coin) {
        AddShape(coin, Engine::ShapeRenderer::Shape::Sphere, 0.22f,
                 Engine::Color{1.0f, 0.8f, 0.1f, 1.0f});
        AddTrigger(coin, 0.3f);
        coin.AddComponent<Game::GoldItem>();
    });
    templates.Register("Drop_Exp", [](Engine::SceneObject& orb) {
        AddShape(orb, Engine::ShapeRenderer::Shape::Sphere, 0.26f,
                 Engine::Color{0.2f, 0.9f, 0.4f, 1.0f});
        AddTrigger(orb, 0.3f);
        orb.AddComponent<Game::DropExpItem>();
    });
    templates.Register(kBuffChestDrop, [](Engine::SceneObject& chest) {
        AddShape(chest, Engine::ShapeRenderer::Shape::Box, 0.6f,
                 Engine::Color{0.25f, 0.45f, 1.0f, 1.0f});
        AddTrigger(chest, 0.5f);
        // The buff it holds, in the entry's colour, floating over the chest.
        chest.AddComponent<Game::BuffItem>().labelText = &FloatingLabel(chest);
    });
    // The talent chest at the start of a run: a weapon choice, like a level-up's.
    templates.Register("TalentScrollChest", [](Engine::SceneObject& chest) {
        AddShape(chest, Engine::ShapeRenderer::Shape::Box, 0.6f,
                 Engine::Color{0.8f, 0.3f, 0.9f, 1.0f});
        AddTrigger(chest, 0.6f);
        // The talent chest and the scroll drop share this component. The talent flag and the list
        // of types set them apart: this one offers Arrow and Sword, the scroll drop leaves the
        // flag alone and lists four rarities.
        auto& offer = chest.AddComponent<Game::GameEventTrigger>();
        offer.IsTalentScroll = true;
        offer.scrollTypes = {Game::ScrollType::Arrow, Game::ScrollType::Sword};
    });
    // What bosses and chests leave: a scroll choice by the chances of the killed one's kind.
    templates.Register(kScrollDrop, [](Engine::SceneObject& chest) {
        AddShape(chest, Engine::ShapeRenderer::Shape::Box, 0.5f,
                 Engine::Color{0.95f, 0.85f, 0.35f, 1.0f});
        AddTrigger(chest, 0.6f);
        chest.AddComponent<Game::GameEventTrigger>().scrollTypes = {
            Game::ScrollType::Normal, Game::ScrollType::Rare, Game::ScrollType::Epic,
            Game::ScrollType::Legendary};
    });
    // These three get a shape but no trigger and no item component, so they are visible and cannot
    // be collected. They are registered so that the names in the drop configuration resolve.
    for (const char* name : {"Item_Magnet", "Item_HealthPotion", "Item_Bomb"}) {
        templates.Register(name, PlainItem);
    }
}

// A world without a data folder is an accepted case and gets the built-in drops silently. With a
// folder, a failed load logs an error first and then gives the same drops.
std::shared_ptr<const Item::DropItemConfig> LoadDropItemConfig(Engine::World& world) {
    const Engine::DataFolder* data = world.Systems().Find<Engine::DataFolder>();
    if (data == nullptr) {
        return std::make_shared<const Item::DropItemConfig>(BuiltInConfig());
    }
    if (auto config = Game::TableLoader::LoadFile<const Item::DropItemConfig>(data->Sub("config") /
                                                                              "drop_item.json")) {
        return config;
    }
    Engine::Log::Error("ItemContent: the built-in drops serve");
    return std::make_shared<const Item::DropItemConfig>(BuiltInConfig());
}

std::shared_ptr<const Game::BuffCategoryConfig> LoadBuffCategoryConfig(Engine::World& world) {
    const Engine::DataFolder* data = world.Systems().Find<Engine::DataFolder>();
    if (data != nullptr) {
        if (auto config = Game::TableLoader::LoadFile<const Game::BuffCategoryConfig>(
                data->Sub("config") / "buff_category.json")) {
            return config;
        }
    }
    Engine::Log::Error("ItemContent: no bonus tables; flag gates and buff chests give nothing");
    return std::make_shared<const Game::BuffCategoryConfig>();
}

// The initialisers already ask for the world, so the component must be attached to its object
// while it is being constructed. The pools are declared after the templates and are therefore
// destroyed before them.
ItemRegistries::ItemRegistries()
    : templates_(std::make_unique<Engine::TemplateRegistry>(GetSceneObject().GetWorld())),
      pools_(std::make_unique<Engine::ObjectPoolRegistry>(GetSceneObject().GetWorld())) {
    // Registering in the constructor means the keys are in place before BuildItemDrops hands the
    // registry to the item manager.
    RegisterItemTemplates(*templates_);
}

// The run is checked before anything is created, so a null run leaves the scene unchanged. The
// returned manager belongs to the scene.
Game::ItemManager* BuildItemDrops(Engine::Scene& scene, Game::GameManager* run) {
    if (run == nullptr) {
        Engine::Log::Error("ItemContent: the item drops need the run manager in their scene");
        return nullptr;
    }
    Engine::SceneObject& root = scene.CreateObject("Items");
    // Added before the manager because the manager is given the addresses of both registries.
    // Sharing one object keeps the registries and their user together.
    auto& registries = root.AddComponent<ItemRegistries>();
    auto& items = root.AddComponent<Game::ItemManager>();
    items.m_itemSetting = LoadDropItemConfig(root.GetWorld());
    items.templates = &registries.Templates();
    items.pools = &registries.Pools();
    items.m_ItemRoot = Engine::Ref<Engine::SceneObject>(&root);
    items.gameManager = run;
    // The link runs both ways. The run receives the manager after its configuration, registries
    // and root are set, so it never sees one that is half wired.
    run->m_ItemManager = Engine::Ref<Game::ItemManager>(&items);
    scene.CreateObject("ExpManager").AddComponent<Game::ExpManager>().gameManager = run;
    scene.CreateObject("ReviveManager").AddComponent<Game::ReviveManager>().gameManager = run;
    return &items;
}

}  // namespace Quarn::Content
