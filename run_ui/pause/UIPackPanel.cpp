// UIPackPanel: the in-run codex of every scroll, with the ones owned in this run marked.
#include "run_ui/pause/UIPackPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/config/ScrollHelper.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

// Fills a grid with one entry per listed scroll and shows the details of the one pressed. Opening
// runs Setup, which makes missing entries, builds m_allScrolls once and binds entry i to
// m_allScrolls[i]; a press brings that index to OnSelectScroll. Position is the only tie between
// entries and scrolls, so neither side may be reordered alone. Ownership is asked from the scroll
// manager each time and not stored.
std::string WithLineBreaks(std::string text) {
    // Two characters, a backslash and an n, shrink to one line break, so at + 1 is the first
    // unread position: a hit at 3 replaces characters 3 and 4, and the search goes on at 4.
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

}  // namespace

void UIPackPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    Setup();
}

std::string UIPackPanel::GetScrollDesc(const Game::ScrollData& scrollData) {
    const auto* level = dynamic_cast<const Game::BaseLevelScroll*>(scrollData.Config.get());
    if (level == nullptr) {
        return ScrollLevelDescription(scrollData);
    }
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires. With a
    // top level of 5, level 0 reads the text of level 1 and level 7 that of level 5; a top level
    // of 0 always gives 1.
    const int shown = std::clamp(level->curLevel, 1, std::max(1, level->maxLevel));
    return WithLineBreaks(Localization::QuarnLocalization::Get("Scroll_" + scrollData.Name + "Lv" +
                                                               std::to_string(shown) + "_Desc"));
}

void UIPackPanel::Setup() {
    if (m_DebugGetScrollBtn) {
        m_DebugGetScrollBtn->Destroy();
        m_DebugGetScrollBtn = nullptr;
    }
    Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    const Game::ScrollContainer* catalogue = scrolls != nullptr ? scrolls->Catalogue() : nullptr;
    Engine::SceneObject* root = scrollItemRoot.Get();
    if (catalogue == nullptr || root == nullptr) {
        return;
    }
    const std::vector<const Game::ScrollData*> list =
        catalogue->GetScrollsExcludeType(excludeScrollTypes);
    // Entries are kept for later openings and only added when too few. A failed Instantiate must
    // end the loop, because the child count would not grow.
    while (root->ChildCount() < list.size() && scrollItemTemplate.IsValid()) {
        // The count before the new entry is added is the position it will take, and so the index
        // its press reports.
        const int index = static_cast<int>(root->ChildCount());
        Engine::SceneObject* made = scrollItemTemplate.Instantiate(root->GetWorld(), root);
        if (made == nullptr) {
            break;
        }
        if (auto* item = made->GetComponent<Common::UIItem>()) {
            Engine::Ref<UIPackPanel> self(this);
            item->Setup([self, index] {
                if (self) {
                    self->OnSelectScroll(index);
                }
            });
        }
    }
    if (!sorted_) {
        sorted_ = true;
        m_allScrolls = list;
        // The stable sort keeps the catalogue's order among scrolls of one kind.
        std::stable_sort(m_allScrolls.begin(), m_allScrolls.end(),
                         [](const Game::ScrollData* a, const Game::ScrollData* b) {
                             return a->GetScrollType() < b->GetScrollType();
                         });
    }
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        Engine::SceneObject* child = root->GetChild(i);
        const Game::ScrollData* data = i < m_allScrolls.size() ? m_allScrolls[i] : nullptr;
        auto* item = child->GetComponent<Common::UIItem>();
        // Entries beyond the end of the list are hidden, not destroyed.
        child->SetActive(data != nullptr && item != nullptr);
        if (data != nullptr && item != nullptr) {
            item->Setup(*data, scrolls->GetValidScrollAmount(data->Config.get()) > 0);
        }
    }
}

void UIPackPanel::OnSelectScroll(int selectIdx) {
    if (selectIdx < 0 || static_cast<std::size_t>(selectIdx) >= m_allScrolls.size()) {
        return;
    }
    currentSelectIdx = selectIdx;
    const Game::ScrollData& scroll = *m_allScrolls[static_cast<std::size_t>(selectIdx)];
    if (scrollNameText) {
        scrollNameText->SetText(ScrollDisplayName(scroll));
        scrollNameText->SetColor(Game::ScrollHelper::GetScrollTextColor(scroll.GetScrollType()));
    }
    if (scrollDescText) {
        scrollDescText->SetText(GetScrollDesc(scroll));
    }
    if (m_uiItemDetail) {
        Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
        m_uiItemDetail->GetSceneObject().SetActive(true);
        m_uiItemDetail->Setup(
            scroll, scrolls != nullptr && scrolls->GetValidScrollAmount(scroll.Config.get()) > 0);
    }
}

void UIPackPanel::ClearSelection() {
    if (m_uiItemDetail) {
        m_uiItemDetail->GetSceneObject().SetActive(false);
    }
    if (scrollNameText) {
        scrollNameText->SetText("");
    }
    if (scrollDescText) {
        scrollDescText->SetText("");
    }
}

void UIPackPanel::CloseScrollDetailPanel() {
    // The entries are only switched off; Setup switches them on again at the next opening.
    if (Engine::SceneObject* root = scrollItemRoot.Get()) {
        for (std::size_t i = 0; i < root->ChildCount(); ++i) {
            root->GetChild(i)->SetActive(false);
        }
    }
    ClearSelection();
    ClosePanel();
}

}  // namespace Quarn::UI
