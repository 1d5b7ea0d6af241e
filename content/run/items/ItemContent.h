// ItemContent: the run's pickups as placeholder shapes, and the managers that drop them.
#pragma once

#include <memory>

#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Component.h"

namespace Engine {
class Scene;
class World;
}  // namespace Engine

namespace Quarn::Item {
class DropItemConfig;
}  // namespace Quarn::Item

namespace Quarn::Game {
class BuffCategoryConfig;
class GameManager;
class ItemManager;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// The scroll pick-up that bosses and chest enemies leave.
inline constexpr const char* kScrollDrop = "ScrollChest";
/// The buff chest: one random buff of the run's enemy-buff table.
inline constexpr const char* kBuffChestDrop = "RandomBuffChest";

/// Registers the pickup templates: the coin "Drop_Gold", the orb "Drop_Exp", the buff chest
/// "RandomBuffChest", the talent chest "TalentScrollChest" (a weapon choice), the scroll
/// pick-up kScrollDrop and the plain items the drop configuration names ("Item_Magnet",
/// "Item_HealthPotion", "Item_Bomb").
void RegisterItemTemplates(Engine::TemplateRegistry& templates);

/// The drop configuration of data/config/drop_item.json in the world's data folder; the
/// templates registered above when the file is missing or unreadable (with a console error).
std::shared_ptr<const Item::DropItemConfig> LoadDropItemConfig(Engine::World& world);

/// The bonus tables of the flag gates and buff chests, from data/config/buff_category.json in
/// the world's data folder; empty tables (gates and chests give nothing) when the file is
/// missing or unreadable, with a console error.
std::shared_ptr<const Game::BuffCategoryConfig> LoadBuffCategoryConfig(Engine::World& world);

/// Keeps the run scene's pickup templates and the pool registry of its drops for as long as
/// the scene lives.
class ItemRegistries : public Engine::Component {
public:
    ItemRegistries();
    Engine::TemplateRegistry& Templates() { return *templates_; }
    Engine::ObjectPoolRegistry& Pools() { return *pools_; }

private:
    std::unique_ptr<Engine::TemplateRegistry> templates_;
    std::unique_ptr<Engine::ObjectPoolRegistry> pools_;
};

/// Adds the item manager of run (handed to the run manager, whose kills then drop), its
/// experience and its revive managers, with the pickup templates and their pool; each is
/// handed the run. Nothing (with a console error) without a run.
Game::ItemManager* BuildItemDrops(Engine::Scene& scene, Game::GameManager* run);

}  // namespace Quarn::Content
