// ChapterQuestPanel: the lobby's chapter quest panel, one chapter at a time.
#include "economy/chapterquest/ChapterQuestPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/ChapterQuestConfigs.h"
#include "economy/chapterquest/ChapterQuestEntry.h"
#include "economy/chapterquest/ChapterQuestManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::UI {
namespace {

using Game::ChapterQuestManager;
using Localization::QuarnLocalization;
using Main::GameMode;

// The patterns come from the localisation tables, so they are only checked when formatting runs. A
// pattern that asks for more arguments than it gets, such as "{} of {}" filled with one value,
// throws and is shown unfilled, so a bad translation does not stop the panel from drawing.
std::string Fill(const std::string& format, const auto&... args) {
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error&) {
        return format;
    }
}

}  // namespace

// Gives a writable reference even from a const method, which is why detached_ is mutable. All
// reads and writes of the shown chapter in this class go through it, so the two places it can live
// never mix.
Main::GameMode& ChapterQuestPanel::curMode() const {
    // Kept by the app root, where the lobby's chapter badges read it; a panel made without a
    // root (a tool, a test of the panel alone) keeps its own.
    return app != nullptr ? app->CurChapterQuestMode : detached_;
}

// The order of this list is the order in which the arrows move. Without a resources manager or a
// setting it is empty, which makes Position return -1, turns both arrows off and makes MoveTo
// ignore every index.
std::vector<Main::GameMode> ChapterQuestPanel::Modes() {
    const Main::GameModeSetting* setting =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->GameModeSetting()
                                         : nullptr;
    return setting != nullptr ? setting->GetAllGameMode() : std::vector<GameMode>{};
}

void ChapterQuestPanel::OnStart() {
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        curMode() = static_cast<GameMode>(save->LastChooseDifficulty.Value());
    }
    if (Engine::Button* next = nextChapterButton.Get()) {
        next->onClick.Add(this, &ChapterQuestPanel::OnClickNextChapter);
    }
    if (Engine::Button* previous = previousChapterButton.Get()) {
        previous->onClick.Add(this, &ChapterQuestPanel::OnClickPreviousChapter);
    }
    // The subscription and the two click handlers above are tied to this panel, so whatever is
    // added here needs its counterpart in OnDestroy.
    subscriptions_.Add(Bus::Subscribe<Bus::ChangeMode>(this, &ChapterQuestPanel::ChangeMode));
}

void ChapterQuestPanel::OnDestroy() {
    subscriptions_.Clear();
    if (Engine::Button* next = nextChapterButton.Get()) {
        next->onClick.Remove(this, &ChapterQuestPanel::OnClickNextChapter);
    }
    if (Engine::Button* previous = previousChapterButton.Get()) {
        previous->onClick.Remove(this, &ChapterQuestPanel::OnClickPreviousChapter);
    }
    UIPanel::OnDestroy();
}

// Each opening goes back to the chapter in the save, since browsing with the arrows changes
// curMode but not the save. The chapter is set before the red dot events go out, because the
// badges they refresh read it.
void ChapterQuestPanel::OnOpenPanel() {
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        curMode() = static_cast<GameMode>(save->LastChooseDifficulty.Value());
    }
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuestLeft"));
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuestRight"));
    UpdateQuestEntry();
}

// The payload is untyped. The pointer form of any_cast gives null for an argument of another type
// instead of throwing, so an empty or foreign event leaves the chapter as it was. Only the chapter
// is stored; rows, title and arrows follow at the next UpdateQuestEntry.
void ChapterQuestPanel::ChangeMode(Event::EventArgs& args) {
    const auto* mode = args.empty() ? nullptr : std::any_cast<GameMode>(&args[0]);
    if (mode != nullptr) {
        curMode() = *mode;
    }
}

std::vector<Game::ChapterQuestData> ChapterQuestPanel::GetChapterQuestData() const {
    std::vector<Game::ChapterQuestData> rows;
    const std::string name = ToString(curMode());
    for (const Game::ChapterQuestData& row : QuarnQuest::ChapterQuestConfigs::Rows()) {
        if (row.mode == name) {
            rows.push_back(row);
        }
    }
    // A higher state value sorts first, and the stable sort keeps the table's order among equals:
    // rows A, B, C with states 1, 2, 2 come out as B, C, A. States are looked up again for every
    // comparison, so nothing may change them while the sort runs.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return ChapterQuestManager::GetQuestState(
                   ChapterQuestManager::GetChapterQuestId(a.mode, a.conditions)) >
               ChapterQuestManager::GetQuestState(
                   ChapterQuestManager::GetChapterQuestId(b.mode, b.conditions));
    });
    return rows;
}

// Builds one line per condition. "PassLevel_30" is cut at its first underscore into the type
// PassLevel and the number 30, and the text comes from the key "ChapterQuest_PassLevel_Title".
std::string ChapterQuestPanel::GetTitle(const std::string& mode,
                                        const std::vector<std::string>& conditions) {
    std::string title;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::size_t cut = conditions[i].find('_');
        // Without an underscore cut is npos, so the whole condition becomes the type and n stays
        // -1.
        const std::string type = conditions[i].substr(0, cut);
        int n = -1;
        if (cut != std::string::npos) {
            try {
                // stoi throws both for text that does not start with a number and for one too
                // large for an int; either way the title shows -1 instead of failing.
                n = std::stoi(conditions[i].substr(cut + 1));
            } catch (const std::exception&) {
                n = -1;
            }
        }
        const std::string format = QuarnLocalization::Get("ChapterQuest_" + type + "_Title");
        // PassLevel texts receive the chapter name first and the number second, while the other
        // types receive just the number. A new type that needs the chapter name has to be added to
        // this choice.
        title +=
            (i == 0 ? "" : "\n") +
            (type == "PassLevel" ? Fill(format, QuarnLocalization::Get("ChapterMode_" + mode), n)
                                 : Fill(format, n));
    }
    return title;
}

// Rebuilds the rows from nothing instead of updating them, since a claim or a change of chapter
// can alter both their number and their order.
void ChapterQuestPanel::UpdateQuestEntry() {
    if (Engine::SceneObject* root = entryRoot.Get(); root != nullptr && entryTemplate) {
        for (Engine::SceneObject* child : root->Children()) {
            child->SetActive(false);
            child->Destroy();
        }
        for (const Game::ChapterQuestData& row : GetChapterQuestData()) {
            ChapterQuestEntry* entry = entryTemplate(*root);
            if (entry == nullptr) {
                continue;
            }
            // This id ties the row to its saved state: it is used to read the state here and comes
            // back through the callback, where TakeReward checks and updates the same quest.
            const std::string id = ChapterQuestManager::GetChapterQuestId(row.mode, row.conditions);
            entry->SetUp(Common::QuarnItem(row.rewardId, Framework::Decimal(row.rewardAmount)),
                         GetTitle(row.mode, row.conditions), ChapterQuestManager::GetQuestState(id),
                         id);
            entry->callback = [this](const Common::QuarnItem& item, const std::string& questID) {
                TakeReward(item, questID);
            };
        }
    }
    // Title and arrows are refreshed even when the panel has no row root or template.
    UpdateTitle();
    UpdateChapterButton();
}

void ChapterQuestPanel::UpdateTitle() {
    if (chapterTitle) {
        chapterTitle->SetText(fmt::format(
            "{}. {}", Main::PlayState::ModeToChapterIdx(curMode()),
            QuarnLocalization::Get(fmt::format("ChapterMode_{}", ToString(curMode())))));
    }
}

// Zero-based place of the shown chapter in the mode list, or -1 when the list lacks it.
int ChapterQuestPanel::Position() const {
    const std::vector<GameMode> modes = Modes();
    const auto found = std::find(modes.begin(), modes.end(), curMode());
    return found == modes.end() ? -1 : static_cast<int>(found - modes.begin());
}

// Uses the same bounds as MoveTo, so an enabled arrow has a chapter to go to. With three chapters,
// position 0 enables only next (1 is in range, -1 is not) and position 2 only previous. Position
// -1 enables next, which leads to index 0.
void ChapterQuestPanel::UpdateChapterButton() {
    const int count = static_cast<int>(Modes().size());
    const int i = Position();
    if (Engine::Button* next = nextChapterButton.Get()) {
        next->SetInteractable(i + 1 >= 0 && i + 1 < count);
    }
    if (Engine::Button* previous = previousChapterButton.Get()) {
        previous->SetInteractable(i - 1 >= 0 && i - 1 < count);
    }
}

// An index past either end is ignored, so the chapters do not wrap around. The check is made on
// the signed value, before the cast that would turn -1 into a huge index.
void ChapterQuestPanel::MoveTo(int index) {
    const std::vector<GameMode> modes = Modes();
    if (index < 0 || index >= static_cast<int>(modes.size())) {
        return;
    }
    // Has to come before the calls below: the rows, title and arrows are all drawn from curMode,
    // and the badges read it too.
    curMode() = modes[static_cast<std::size_t>(index)];
    UpdateQuestEntry();
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuestLeft"));
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuestRight"));
}

void ChapterQuestPanel::OnClickNextChapter() {
    MoveTo(Position() + 1);
}

void ChapterQuestPanel::OnClickPreviousChapter() {
    const int i = Position();
    if (i >= 0) {
        MoveTo(i - 1);
    }
}

void ChapterQuestPanel::TakeReward(const Common::QuarnItem& item, const std::string& questID) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The take button shows only for claimable rows; a second press in the same frame finds
    // the quest claimed and pays nothing.
    if (save == nullptr || ChapterQuestManager::GetQuestState(questID) !=
                               static_cast<int>(ChapterQuestManager::QuestState::CanReceive)) {
        return;
    }
    // The save takes shared items, so it gets its own copy and the caller's item stays untouched.
    save->GetItems({std::make_shared<Common::QuarnItem>(item)}, Log::ResourceReason::ChapterQuest);
    Dialog::DialogManager::Instance()->Show(
        QuarnLocalization::Get("QuestReward_Title"), "",
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        std::vector<Common::QuarnItem>{item});
    // Marked as received before the red dot event and the redraw, because both depend on the
    // stored state: the redraw sorts by it, and moves this row down among the claimed ones.
    ChapterQuestManager::SetChapterQuestState(
        questID, static_cast<int>(ChapterQuestManager::QuestState::Received));
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuest"));
    UpdateQuestEntry();
}

}  // namespace Quarn::UI
