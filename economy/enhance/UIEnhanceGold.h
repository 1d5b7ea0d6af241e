// UIEnhanceGold: the gold enhancement page: one purchase raises one ability drawn by weight.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/values/Decimal.h"

namespace Engine {
class Image;
class Random;
class Text;
class Toggle;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
class EnhanceGoldConfig;
}

namespace Quarn::Lobby {

class EnhanceGoldItem;
class EnhanceGoldPanel;

/// The price of a purchase grows with the number made so far (the total level). The buy
/// button takes the gold before the purchase runs, so the button is offered only while some
/// ability can still be raised; a purchase that finds none after all gives the gold back.
class UIEnhanceGold : public Engine::Component {
public:
    std::vector<Engine::Ref<EnhanceGoldItem>> m_items;
    Engine::Ref<Engine::Text> m_upgradeTimes;
    Engine::Ref<BuyButton::UIBuyButton> m_upgradeBtn;
    Engine::Ref<Engine::SceneObject> m_masteryBtn;
    Engine::Ref<Engine::Image> m_highlight;
    Engine::Ref<Engine::Toggle> m_fastAnim;
    Engine::Ref<EnhanceGoldPanel> m_upgradePanel;
    /// The gold price shown on the button, which is what a running purchase has paid.
    Framework::Decimal price;

    /// The table (default: the configuration assets'); none reads as an empty table.
    static void SetConfig(const Game::EnhanceGoldConfig* config);
    static const Game::EnhanceGoldConfig* Config();
    /// The source of the weighted draw and the highlight's shuffle (seed it in tests).
    static Engine::Random& DrawRandom();

    /// The sum of every row's maxLevel, computed once per process.
    static int GetMaxLevel();
    /// Forgets the computed sum (a test that swaps tables).
    static void ResetMaxLevel();
    /// The total level: the purchases made so far.
    static int GetUpgradeLevel();
    /// The gold price of the next purchase at total level currentLevel.
    static Framework::Decimal GetUpgradeGold(int currentLevel);
    /// The lobby effect of one new level of the ability: talent points, idle cap, idle bonus.
    static void GiveReward(const std::string& abilityKey);

    void UpdateUI();
    /// The purchase button's action, run after the gold was taken.
    void onClickUpgrade();
    /// The running purchase, if any (tests await it).
    Engine::Task<void>* RunningPurchase() { return purchase_ ? &*purchase_ : nullptr; }
    bool FastAnim() const;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

private:
    static Engine::Task<void> onClickUpgradeTask(UIEnhanceGold* self);
    static Engine::Task<void> UpgradeAnim(UIEnhanceGold* self, std::vector<int> candidate,
                                          int finalDest);
    void MoveHighlightTo(int index);

    static inline std::optional<int> m_maxLv;
    std::optional<Engine::Task<void>> purchase_;
};

}  // namespace Quarn::Lobby
