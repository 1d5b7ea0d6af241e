// UIWeaponPanel: the in-run codex of the bow and sword weapon scrolls.
#include "run_ui/codex/UIWeaponPanel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/config/ScrollHelper.h"
#include "framework/text/QuarnLocalization.h"
#include "run_ui/ScrollTexts.h"
#include "run_ui/codex/UIWeaponDescEntry.h"
#include "run_ui/codex/WeaponScrollItem.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

// Lists the Arrow and Sword scrolls of a catalogue in two columns and shows the name and level
// texts of the one pressed. Opening runs Setup, which reads each type's list into
// scrollTypeToDataDict once, then makes or refreshes one entry per scroll. An entry's press comes
// back to OnSelectScroll as a type and an index, and from there SetupDesc fills the lines and
// UpdateSelectItem moves the outline. Index i must mean the same scroll in the data list and in
// the column's entries. The lists hold raw pointers, so the scroll data has to outlive its use
// here.
const Game::BaseLevelScroll* LevelScrollOf(const Game::ScrollData& scroll) {
    return dynamic_cast<const Game::BaseLevelScroll*>(scroll.Config.get());
}

// Written and real line breaks alike become commas: a level's text takes one line.
std::string OnOneLine(std::string text) {
    // The search is for two characters, a backslash and an n, and each pair shrinks to one comma.
    // Searching on from the same position is enough, because a comma cannot start another match.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, ",");
    }
    for (char& c : text) {
        c = c == '\n' ? ',' : c;
    }
    return text;
}

}  // namespace

// A catalogue set on the panel wins over the manager's. The result is null when there is neither,
// and callers must check for that.
const Game::ScrollContainer* UIWeaponPanel::Catalogue() const {
    if (catalogue != nullptr) {
        return catalogue;
    }
    const Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    return scrolls != nullptr ? scrolls->Catalogue() : nullptr;
}

// The cast yields null for a config that is absent or is no level scroll, and both read as level
// 0.
int UIWeaponPanel::CurrentLevelOf(const Game::ScrollData& scrollData) {
    const Game::BaseLevelScroll* chain = LevelScrollOf(scrollData);
    return chain != nullptr ? chain->curLevel : 0;
}

void UIWeaponPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    Setup();
}

void UIWeaponPanel::Setup() {
    SetupScroll(Game::ScrollType::Arrow, arrowItems, arrowRoot.Get());
    SetupScroll(Game::ScrollType::Sword, swordItems, swordRoot.Get());
}

void UIWeaponPanel::SetupScroll(Game::ScrollType scrollType,
                                std::vector<Engine::Ref<WeaponScrollItem>>& items,
                                Engine::SceneObject* root) {
    // The test is for the key, not for a filled list, so a type with no scrolls is not read again.
    // Without a catalogue nothing is stored, and the next opening tries once more.
    if (!scrollTypeToDataDict.contains(scrollType)) {
        const Game::ScrollContainer* scrolls = Catalogue();
        if (scrolls == nullptr) {
            Engine::Log::Error("UIWeaponPanel: no scroll catalogue to list");
            return;
        }
        scrollTypeToDataDict[scrollType] = scrolls->GetScrollsByType({scrollType});
    }
    const std::vector<const Game::ScrollData*>& list = scrollTypeToDataDict[scrollType];
    for (size_t i = 0; i < list.size(); ++i) {
        // Entries are made only past the end of the column, so a second opening reuses the first
        // one's. This also keeps each new entry at one callback, since SetOnClick adds to the
        // presses instead of replacing them.
        if (i >= items.size()) {
            Engine::SceneObject* object = weaponItemTemplate && root != nullptr
                                              ? weaponItemTemplate->Instantiate(GetWorld(), root)
                                              : nullptr;
            auto* entry = object != nullptr ? object->GetComponent<WeaponScrollItem>() : nullptr;
            if (entry == nullptr) {
                Engine::Log::Error("UIWeaponPanel: the entry template makes no entry");
                // Leaving here also skips the scrolls after this one. The entries already set up
                // stay in place.
                return;
            }
            // The callback carries a Ref that it can test when the press comes, which a bare this
            // would not allow. It keeps the index rather than the scroll, and OnSelectScroll
            // checks that index against the list again.
            Engine::Ref<UIWeaponPanel> self(this);
            const int index = static_cast<int>(i);
            entry->SetOnClick([self, scrollType, index] {
                if (self) {
                    self->OnSelectScroll(scrollType, index);
                }
            });
            items.emplace_back(entry);
        }
        const Game::ScrollData& scroll = *list[i];
        // Runs for old and new entries alike, which is how a level gained since the last opening
        // reaches the stars.
        if (WeaponScrollItem* entry = items[i].Get()) {
            entry->Setup(ScrollDisplayName(scroll),
                         Game::ScrollHelper::GetScrollTextColor(scroll.GetScrollType()),
                         scroll.Icon, CurrentLevelOf(scroll));
        }
    }
}

void UIWeaponPanel::OnSelectScroll(Game::ScrollType scrollType, int selectIdx) {
    const auto found = scrollTypeToDataDict.find(scrollType);
    // All checks come before the selection is written, so a type not yet listed or an index
    // outside the list leaves the earlier selection and its texts as they were.
    if (found == scrollTypeToDataDict.end() || selectIdx < 0 ||
        static_cast<size_t>(selectIdx) >= found->second.size()) {
        return;
    }
    currentSelectType = scrollType;
    currentSelectIdx = selectIdx;
    const Game::ScrollData& scroll = *found->second[static_cast<size_t>(selectIdx)];
    if (scrollNameText) {
        scrollNameText->SetText(ScrollDisplayName(scroll));
        scrollNameText->SetColor(Game::ScrollHelper::GetScrollTextColor(scroll.GetScrollType()));
    }
    // SetupDesc works from the scroll passed in, while UpdateSelectItem reads currentSelectType
    // and currentSelectIdx, so both fields must be set by now.
    SetupDesc(scroll);
    UpdateSelectItem();
}

// Element i holds the text of level i + 1. For a scroll named X with maxLevel 3 the keys run from
// Scroll_XLv1_Desc to Scroll_XLv3_Desc. A scroll without levels gives a single element.
std::vector<std::string> UIWeaponPanel::GetScrollDesc(const Game::ScrollData& scrollData) {
    const Game::BaseLevelScroll* chain = LevelScrollOf(scrollData);
    if (chain == nullptr) {
        return {ScrollLevelDescription(scrollData)};
    }
    std::vector<std::string> texts;
    for (int level = 1; level <= chain->maxLevel; ++level) {
        texts.push_back(OnOneLine(Localization::QuarnLocalization::Get(
            fmt::format("Scroll_{}Lv{}_Desc", scrollData.Name, level))));
    }
    return texts;
}

void UIWeaponPanel::SetupDesc(const Game::ScrollData& scrollData) {
    const int curLevel = CurrentLevelOf(scrollData);
    const std::vector<std::string> texts = GetScrollDesc(scrollData);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Lines are shared by all scrolls and the list only grows, up to the longest description
        // shown so far.
        if (i >= descEntryList.size()) {
            Engine::SceneObject* object =
                descEntryTemplate && entryRoot
                    ? descEntryTemplate->Instantiate(GetWorld(), entryRoot.Get())
                    : nullptr;
            auto* entry = object != nullptr ? object->GetComponent<UIWeaponDescEntry>() : nullptr;
            if (entry == nullptr) {
                Engine::Log::Error("UIWeaponPanel: the description template makes no line");
                return;
            }
            descEntryList.emplace_back(entry);
        }
        if (UIWeaponDescEntry* entry = descEntryList[i].Get()) {
            const int level = static_cast<int>(i) + 1;
            entry->Setup(level, GetDescColor(level, curLevel), texts[i]);
            // A line hidden by an earlier, shorter description has to be switched on again.
            entry->GetSceneObject().SetActive(true);
        }
    }
    // Hides what a longer description left over: after five levels, a scroll with three hides the
    // lines at index 3 and 4.
    for (size_t i = texts.size(); i < descEntryList.size(); ++i) {
        if (descEntryList[i]) {
            descEntryList[i]->GetSceneObject().SetActive(false);
        }
    }
}

void UIWeaponPanel::UpdateSelectItem() {
    // Both columns are walked in full so that the entry pressed before loses its outline, even
    // when it stands in the other column. The starting index of -1 matches no entry.
    for (auto* column : {&arrowItems, &swordItems}) {
        const Game::ScrollType type =
            column == &arrowItems ? Game::ScrollType::Arrow : Game::ScrollType::Sword;
        for (size_t i = 0; i < column->size(); ++i) {
            if (WeaponScrollItem* entry = (*column)[i].Get()) {
                entry->MarkAsSelect(type == currentSelectType &&
                                    static_cast<int>(i) == currentSelectIdx);
            }
        }
    }
}

Engine::Color UIWeaponPanel::GetDescColor(int indexLevel, int curLevel) const {
    if (curLevel < indexLevel) {
        return beyondLevelDescColor;
    }
    return curLevel == indexLevel ? curLevelDescColor : behindLevelDescColor;
}

void UIWeaponPanel::ClearSelection() {
    if (scrollNameText) {
        scrollNameText->SetText("");
    }
}

void UIWeaponPanel::CloseScrollDetailPanel() {
    ClearSelection();
    ClosePanel();
}

}  // namespace Quarn::UI
