// SelectScrollItem: the offer card of one scroll; TalentScrollItem adds weapon level marks.
#include "run_ui/SelectScrollItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ScrollHelper.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

namespace {

Game::ScrollType TypeOf(const Game::ScrollData& scroll) {
    return scroll.Config ? scroll.Config->ScrollType : Game::ScrollType::Normal;
}

void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& marks, bool show) {
    for (const auto& mark : marks) {
        if (mark) {
            mark->SetActive(show);
        }
    }
}

}  // namespace

void SelectScrollItem::Setup(const Game::ScrollData& scrollData) {
    SetOnSelect(false);
    const Game::ScrollType type = TypeOf(scrollData);
    const Engine::Color color = Game::ScrollHelper::GetScrollTextColor(type);
    if (itemName) {
        itemName->SetText(ScrollDisplayName(scrollData));
        itemName->SetColor(color);
    }
    if (itemDescription) {
        itemDescription->SetText(GetScrollStrDesc(scrollData));
    }
    if (itemBG) {
        // A dark card tinted by the kind stands in for the kind's card art.
        itemBG->SetColor(Engine::Color{color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, 1.0f});
    }
}

void SelectScrollItem::Setup(std::function<void()> onSelect) {
    if (selectBtn) {
        selectBtn->onClick.Add(std::move(onSelect));
    }
}

void SelectScrollItem::SetBtnShow(bool isShow) {
    if (selectBtn) {
        selectBtn->SetEnabled(isShow);
    }
}

void SelectScrollItem::SetOnSelect(bool isSelect) {
    if (selectOutline) {
        selectOutline->SetActive(isSelect);
    }
}

void TalentScrollItem::Setup(const Game::ScrollData& scrollData, int curLevel, int maxLevel,
                             const std::string& scrollName, const std::string& scrollDesc,
                             int activeTimes) {
    SelectScrollItem::Setup(scrollData);
    canActiveTimes = activeTimes;
    if (itemName) {
        itemName->SetText(scrollName);
    }
    if (itemDescription) {
        itemDescription->SetText(scrollDesc);
    }
    UpdateLevelIcon(curLevel, maxLevel);
    SetOnSelect(false);
}

void TalentScrollItem::HideLevelIcons() {
    ShowAll(reachLevelIcon, false);
    ShowAll(nextLevelIcon, false);
    ShowAll(emptyLevelIcon, false);
}

void TalentScrollItem::UpdateLevelIcon(int curLevel, int maxLevel) {
    ShowAll(reachLevelIcon, false);
    ShowAll(nextLevelIcon, false);
    ShowAll(emptyLevelIcon, true);
    for (int i = 0; i < curLevel && i < static_cast<int>(reachLevelIcon.size()); ++i) {
        if (reachLevelIcon[static_cast<size_t>(i)]) {
            reachLevelIcon[static_cast<size_t>(i)]->SetActive(true);
        }
    }
    for (int i = 0; i < canActiveTimes && curLevel + i < maxLevel &&
                    i < static_cast<int>(nextLevelIcon.size());
         ++i) {
        if (nextLevelIcon[static_cast<size_t>(i)]) {
            nextLevelIcon[static_cast<size_t>(i)]->SetActive(true);
        }
    }
}

}  // namespace Quarn::UI
