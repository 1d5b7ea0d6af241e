// TempBuffUIController: the row of icons of the hero's timed modifiers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "run/buffs/TempBuffManager.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class Canvas;
class SceneObject;
}  // namespace Engine
namespace Quarn::Game {
class PetConfig;
class TempBuffUIContainer;
}  // namespace Quarn::Game
namespace Quarn::Item {
class ItemSpriteConfig;
}

namespace Quarn::UI {

class TempBuffUIItem;

/// One icon per timed-modifier source of the run's TempBuffManager. The manager's additions and
/// removals of a frame are gathered and applied once per frame, removals first, so a refresh
/// (removal, then addition) keeps its icon and restarts its countdown. While the pause menu is
/// open the icons' own canvas draws above it.
class TempBuffUIController : public BaseUIController {
public:
    std::shared_ptr<const Game::TempBuffUIContainer> buffUISetting;
    Engine::Ref<Engine::SceneObject> uiRoot;
    Engine::ObjectTemplate itemTemplate;
    Engine::Ref<Engine::Canvas> m_Canvas;
    /// Rarity frames by rarity name, and the items' settings (none: no frames, no tooltips).
    const Item::ItemSpriteConfig* frameConfig = nullptr;
    const Item::ItemSpriteConfig* itemConfig = nullptr;
    /// The pets, whose rarity frames their buffs' icons and whose battle effect their tips tell.
    const Game::PetConfig* petConfig = nullptr;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void ShowBuffUI(const Game::TempBuffManager::TempBuffPtr& buff);
    void ClearBuffUI(const std::string& sourceName, const std::string& buffKey);
    void UpdateBuffUI();
    void EnableCanvasOrder(Quarn::Event::EventArgs& args);
    void DisableCanvasOrder(Quarn::Event::EventArgs& args);

    /// The icon shown for a source, or null.
    TempBuffUIItem* ItemOf(const std::string& source) const;
    std::size_t ActiveCount() const { return activeItemDict.size(); }

    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    TempBuffUIItem* TakeFromPool();
    void ReturnToPool(TempBuffUIItem& item);
    const std::string& FrameOf(const std::string& source);
    void Subscribe(bool add);

    std::map<std::string, Engine::Ref<TempBuffUIItem>> activeItemDict;
    std::vector<std::pair<std::string, Game::TempBuffManager::TempBuffPtr>> toAddList;
    std::vector<std::string> toRemoveList;
    std::map<std::string, std::string> iconCache;
    std::map<std::string, std::string> frameCache;
    std::vector<Engine::Ref<TempBuffUIItem>> pool_;
    Engine::Ref<Game::TempBuffManager> manager_;
    Quarn::Event::SubscriptionList bus_;
};

}  // namespace Quarn::UI
