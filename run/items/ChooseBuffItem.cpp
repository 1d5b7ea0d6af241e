// ChooseBuffItem: a pickup that offers a choice of buffs instead of giving one.
#include "run/items/ChooseBuffItem.h"

#include <utility>

#include "framework/events/BusEvents.h"
#include "framework/text/QuarnLocalization.h"
#include "run/buffs/BuffEvents.h"

// Keeps an offer of buffs and hands it over on the bus when picked up: each Setup here stores the
// list and writes the label, and GivePlayerBuff sends whatever was stored last.
void ChooseBuffItem::WriteChoiceLabel() {
    itemLabel = Quarn::Localization::QuarnLocalization::Get("Item_ChooseAbility");
}

void ChooseBuffItem::Setup(const std::vector<Quarn::Game::BuffData>& buffs, int cost,
                           RefreshBuffs onRefresh) {
    WriteChoiceLabel();
    m_currentBuffs = buffs;
    refreshCost = cost;
    onRefreshBuff = std::move(onRefresh);
}

// Leaves refreshCost and onRefreshBuff untouched, so a re-drawn offer keeps the price and the
// function of an earlier full Setup.
void ChooseBuffItem::Setup(const std::vector<Quarn::Game::BuffData>& buffs) {
    WriteChoiceLabel();
    m_currentBuffs = buffs;
    Quarn::Bus::Send<Quarn::Bus::RefreshChooseBuff>(m_currentBuffs);
}

void ChooseBuffItem::GivePlayerBuff() {
    Quarn::Bus::Send<Quarn::Bus::StartChooseBuff>(m_currentBuffs, refreshCost, onRefreshBuff);
}
