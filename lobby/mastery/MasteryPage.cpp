// MasteryPage: the weapon mastery page of the enhancement screen and its node grid.
#include "lobby/mastery/MasteryPage.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/LoopGridView.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "lobby/mastery/MasteryEvents.h"

namespace Quarn::Lobby {

// Runs the weapon mastery page: entries that show and change the active weapon type, and a panel
// that lays out the mastery nodes in a grid. The active type lives in the current save; activating
// an entry writes it there and then sends ActivateMastery, on which each started entry reads the
// save again. The grid is set up at the first opening that has a grid view, and asks the table for
// the node at each row and column, using an empty cell where there is none.
std::string RankNumeral(int value) {
    static constexpr std::array<const char*, 10> kNumerals = {"I",  "II",  "III",  "IV", "V",
                                                              "VI", "VII", "VIII", "IX", "X"};
    return value >= 1 && value <= 10 ? kNumerals[static_cast<std::size_t>(value - 1)] : "?";
}

void UIEnhanceMastery::OnClickBasic() {
    Bus::Send<Bus::GoBasicEnhance>();
}

void EnhanceMasteryCategoryItem::OnStart() {
    subscriptions_.Add(
        Bus::Subscribe<Bus::ActivateMastery>(this, &EnhanceMasteryCategoryItem::UpdateActivate));
    // The event tells only of changes, so the state at the start is read from the save here.
    Event::EventArgs none;
    UpdateActivate(none);
}

void EnhanceMasteryCategoryItem::OnDestroy() {
    // The subscription was made with this object's pointer, so it must end before the object does.
    subscriptions_.Clear();
}

void EnhanceMasteryCategoryItem::UpdateActivate(Event::EventArgs&) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The event's argument is ignored and the save decides, so one handler serves both the entry
    // gaining the activation and the one losing it. Without a save no entry is active and the
    // activate button shows.
    const bool active =
        save != nullptr && save->Mastery_ActivateWeapon.Value().value_or("") == m_weaponType;
    if (Engine::SceneObject* shown = m_activated.Get()) {
        shown->SetActive(active);
    }
    if (Engine::SceneObject* button = m_activateButton.Get()) {
        button->SetActive(!active);
    }
}

void EnhanceMasteryCategoryItem::Setup(int lv) {
    if (Engine::Text* level = m_levelTxt.Get()) {
        level->SetText(RankNumeral(lv));
    }
    Event::EventArgs none;
    UpdateActivate(none);
}

void EnhanceMasteryCategoryItem::OnActivatedClicked() {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        // The save is written before the event goes out, because UpdateActivate compares against
        // the save; in the other order a listener called during the send would still see the
        // previous type.
        save->Mastery_ActivateWeapon.SetValue(m_weaponType);
    }
    Bus::Send<Bus::ActivateMastery>(m_weaponType);
}

void EnhanceMasteryCategoryItem::OnItemClicked() {
    Bus::Send<Bus::OpenMasteryPanel>(m_weaponType);
}

void EnhanceMasteryItem::Setup(const Game::GoldUpgradeLevelRow* data) {
    // Only the pointer is kept, so the table row must outlive its use here. A null row is stored
    // too, but leaves the labels as they were.
    m_currentData = data;
    if (data == nullptr) {
        return;
    }
    if (Engine::Text* level = m_levelTxt.Get()) {
        level->SetText(fmt::format("{} / {}", 1, data->MaxLevel));
    }
    if (Engine::Image* frame = m_progressFrame.Get()) {
        // A node authored without a maximum shows as full rather than dividing by zero.
        frame->SetFillAmount(data->MaxLevel > 0 ? 1.0f / static_cast<float>(data->MaxLevel) : 1.0f);
    }
    if (Engine::SceneObject* badge = m_badge.Get()) {
        // Set in both directions, so an item set up again for a node of another layer does not
        // keep the badge of the earlier one.
        badge->SetActive(data->Layer == 0);
    }
    if (data->Layer == 0) {
        if (Engine::Text* badgeText = m_badgeTxt.Get()) {
            badgeText->SetText(RankNumeral(data->Rank));
        }
    }
    if (Engine::Text* name = m_nameTxt.Get()) {
        name->SetText(data->ID);
    }
}

void MasteryPanel::Open(const std::string&) {
    // The grid is prepared before the panel opens. The opening task is detached, so this returns
    // without waiting for it.
    InitLoopGrid();
    OpenPanel().Detach();
}

void MasteryPanel::InitLoopGrid() {
    Engine::LoopGridView* grid = m_loopGridView.Get();
    if (grid == nullptr || gridReady_) {
        return;
    }
    // Later openings stop at this flag, so the grid is initialized and its content placed only
    // once. While the grid view is missing the flag stays false and the next opening tries again.
    gridReady_ = true;
    Engine::Ref<MasteryPanel> self = this;
    grid->Initialize(
        kCellCount,
        [self](Engine::LoopGridView& view, int index, int row,
               int column) -> Engine::LoopListItem* {
            MasteryPanel* live = self.Get();
            return live != nullptr ? live->OnGetItemByRowColumn(view, index, row, column) : nullptr;
        });
    auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>();
    Engine::SceneObject* content = m_contentRoot.Get();
    if (rect == nullptr || content == nullptr) {
        return;
    }
    const float width = rect->Size().x;
    // Three columns have two gaps between them. With cells 200 wide, a spacing of 20 and a panel
    // of 800, 640 are needed and the content moves to x = 80, leaving equal margins; a panel that
    // is no wider than needed keeps the content where it was.
    const float needed = 3.0f * grid->cellSize.x + 2.0f * grid->spacing.x;
    if (width > needed) {
        auto* contentRect = content->GetComponent<Engine::RectTransform>();
        if (contentRect != nullptr) {
            const glm::vec2 at = contentRect->AnchoredPosition();
            contentRect->SetAnchoredPosition({(width - needed) / 2.0f, at.y});
        }
    }
}

Engine::LoopListItem* MasteryPanel::OnGetItemByRowColumn(Engine::LoopGridView& grid, int, int row,
                                                         int column) {
    const Game::GoldUpgradeLevelRow* data =
        config != nullptr ? config->GetConfig(row, column) : nullptr;
    if (data == nullptr) {
        // A position without a node still gets a cell, because the cell count is fixed and the
        // nodes after it must keep their columns. With no config, every position ends here.
        return grid.NewListViewItem("EmptyItem");
    }
    Engine::LoopListItem* cell = grid.NewListViewItem("MasteryItem");
    if (cell == nullptr) {
        return nullptr;
    }
    if (auto* item = cell->GetSceneObject().GetComponent<EnhanceMasteryItem>()) {
        item->Setup(data);
    }
    // The name holds the grid position and then the node's own place: row 4, column 1 with rank 2,
    // layer 1, pos 0 becomes "r4c1_2-1-0".
    cell->GetSceneObject().SetName(
        fmt::format("r{}c{}_{}-{}-{}", row, column, data->Rank, data->Layer, data->Pos));
    return cell;
}

}  // namespace Quarn::Lobby
