// ChapterQuestEntry: one row of the chapter quest panel.
#include "economy/chapterquest/ChapterQuestEntry.h"

#include "engine/ui/Text.h"
#include "framework/items/UIItem.h"

namespace Quarn::UI {

// Fills one quest row and keeps its item and id, so that a later click can pass both to the
// callback stored by the other SetUp.
void ChapterQuestEntry::SetUp(const Common::QuarnItem& item, const std::string& content, int state,
                              const std::string& id) {
    if (Common::UIItem* view = uiItem.Get()) {
        view->Setup(item);
    }
    if (title) {
        title->SetText(content);
    }
    if (takeRewardBtn) {
        // State 2 shows the button and state 0 the mask; with another value, such as 1, both are
        // hidden.
        takeRewardBtn->SetActive(state == 2);
    }
    if (completedMask) {
        completedMask->SetActive(state == 0);
    }
    questID = id;
    rewardItem = item;
}

void ChapterQuestEntry::SetUp(
    std::function<void(const Common::QuarnItem&, const std::string&)> onTake) {
    callback = std::move(onTake);
}

void ChapterQuestEntry::OnClickTakeReward() {
    if (callback) {
        callback(rewardItem, questID);
    }
}

}  // namespace Quarn::UI
