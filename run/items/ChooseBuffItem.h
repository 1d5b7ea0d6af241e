// ChooseBuffItem: a pickup that offers a choice of buffs instead of giving one.
#pragma once

#include <functional>
#include <vector>

#include "run/buffs/BuffData.h"
#include "run/items/BuffItem.h"

/// A buff pickup whose contact opens a choice: it applies nothing itself but sends
/// "StartChooseBuff" with its offer, the price of a re-draw and the function that re-draws, and
/// is then removed like every buff pickup. Its label is the localized "Item_ChooseAbility",
/// written by Setup; the per-frame buff label of a plain pickup never overwrites it.
class ChooseBuffItem : public Quarn::Game::BuffItem {
public:
    /// Gives a fresh offer (the choice's re-draw).
    using RefreshBuffs = std::function<std::vector<Quarn::Game::BuffData>()>;

    /// Takes the offer, the re-draw's price and the re-draw, and writes the label.
    void Setup(const std::vector<Quarn::Game::BuffData>& buffs, int cost, RefreshBuffs onRefresh);
    /// Takes the offer, writes the label and announces the new offer with "RefreshChooseBuff".
    void Setup(const std::vector<Quarn::Game::BuffData>& buffs);
    using BuffItem::Setup;

    /// Sends "StartChooseBuff" with the offer, the re-draw's price and the re-draw.
    void GivePlayerBuff() override;

    const std::vector<Quarn::Game::BuffData>& CurrentBuffs() const { return m_currentBuffs; }
    int RefreshCost() const { return refreshCost; }
    const RefreshBuffs& OnRefreshBuff() const { return onRefreshBuff; }

protected:
    void RefreshLabel() override {}

private:
    void WriteChoiceLabel();

    std::vector<Quarn::Game::BuffData> m_currentBuffs;
    int refreshCost = 0;
    RefreshBuffs onRefreshBuff;
};
