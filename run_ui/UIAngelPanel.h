// UIAngelPanel: the angel's reward wheel.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Button;
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::UI {

class RouletteItem;

/// The angel met at a level offers one spin of a wheel filled with the angel table's rows of
/// that level: the wheel turns for 3 s to a slot drawn by weight and grants its prize (healing,
/// run gold, epic scroll tickets, or a random scroll of a rarity shown by the reward panels).
/// A re-roll slot won on the first spin grants its prize and re-arms the wheel for one more
/// free spin; after the last spin the run's advertisement allowance per meeting gives further
/// spins. The leave button shows after each last spin. Opening writes the save.
///
/// A level with no row shows an empty wheel with only the leave button; rows beyond the wheel's
/// slots are left off it (console error), so a prize is never drawn that no slot shows.
class UIAngelPanel : public UIInGamePanel {
public:
    /// Degrees between two slots, and the whole turns every spin makes first.
    static constexpr float kSlotDegrees = 45.0f;
    static constexpr float kTurnDegrees = 1440.0f;
    /// The turn's length and the wait before the prize, both in real seconds.
    static constexpr float kSpinSeconds = 3.0f;
    static constexpr float kResultSeconds = 3.6f;

    int m_angelLV = 0;
    std::vector<Engine::Ref<Engine::RectTransform>> m_rouletteRotates;
    std::vector<Engine::Ref<RouletteItem>> m_rouletteItems;
    Engine::Ref<Engine::Button> m_spinButton;
    bool m_canReroll = false;
    float totalWeight = 0.0f;
    std::vector<Game::AngelItemData> itemChances;
    Engine::Ref<BuyButton::UIBuyButton> AdRollBtn;
    Engine::Ref<Engine::SceneObject> endBtn;
    /// The angel table's rows, all levels (set by the template; none: an empty wheel).
    std::function<const std::vector<Game::AngelItemData>&()> angelTable;

    using UIPanel::OpenPanel;
    /// Keeps the level and opens the panel.
    void OpenPanel(int lv);

    /// Fills the wheel with the level's rows; canReroll makes the re-roll slots live.
    void Setup(bool canReroll);
    /// Spins to a slot drawn by weight; nothing while a spin is on or the wheel is empty.
    void Spin(bool isAD);
    /// The free spin (the spin button's action).
    void OnClickSpin() { Spin(false); }
    /// The advertisement spin's reward: hides its button and spins.
    void OnClickADRoll();
    void SetEnd();
    /// Grants the row's prize and shows it (a scroll through its reveal, which adds it).
    void GiveReward(const Game::AngelItemData& itemChance);
    /// Grants a health, gold or ticket prize without showing it; what the item panel would
    /// show (none for a scroll, or when nothing could be granted).
    std::optional<Common::QuarnItem> GrantPrize(const Game::AngelItemData& itemChance);
    void HideRerollLabel();

    /// The slot the wheel stops at for a draw r in [0, totalWeight] (0 when none qualifies).
    int TargetOf(float r) const;
    /// Whether a spin is turning or waiting for its prize.
    bool IsSpinning() const { return spinning_; }
    /// The slot of the last spin, -1 before any.
    int LastTarget() const { return lastTarget_; }

protected:
    void OnOpenPanel() override;
    void AfterOpenPanel() override;
    void AfterClosePanel() override;

private:
    Engine::Task<void> RunSpin(int target, bool isAD);
    void OnResult(int target, bool isAD);

    bool spinning_ = false;
    int lastTarget_ = -1;
    /// The turning spin's granted prize, shown when the wheel stops.
    std::optional<Common::QuarnItem> shownAtStop_;
    Engine::Task<void> spinTask_;
};

}  // namespace Quarn::UI
