// ChallengePanel: the panel of one challenge, where the player picks a level and plays, sweeps
// or refills a ticket by advertisement.
#include "lobby/challenge/ChallengePanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/ChallengeName.h"
#include "lobby/DailyChallengeManager.h"

namespace Quarn::UI {

namespace {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

// Drives the panel for one challenge: SetChallenge fixes the level range from the save, the arrows
// move within it, and SetupUI redraws everything from the current id and level. SetChallenge has
// to run before the panel opens, because opening only redraws. Presses on start and sweep are sent
// over the bus, while the advertisement refill changes the save here. The tower and the daily
// challenges share the title, level and reward code but part ways at the skills, the ticket
// picture and the buttons.
bool IsTower(std::string_view id) {
    return id == Game::ChallengeName::Main;
}

// A null object is skipped, so callers can pass an unset reference's pointer without checking it
// first.
void SetShown(Engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Shows or hides a component through the object it sits on. Members that refer to a SceneObject
// directly are passed with .Get(), so that they pick the pointer overload above instead of this
// one.
template <class T>
void SetShown(const Engine::Ref<T>& component, bool shown) {
    if (T* target = component.Get()) {
        target->GetSceneObject().SetActive(shown);
    }
}

}  // namespace

void ChallengePanel::OnCreate() {
    // The handler is bound to this panel, so the subscription is kept in subscriptions_ and
    // dropped in OnDestroy.
    subscriptions_.Add(Bus::Subscribe<Bus::UpdateChallengeInfo>(
        *Event::Dispatcher::Instance(), this, &ChallengePanel::OnUpdateChallengeInfo));
}

void ChallengePanel::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void ChallengePanel::SetChallenge(const std::string& challengeId) {
    m_challengeId = challengeId;
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault(challengeId, 1) : 1;
    // The range ends one level past the best, capped by the challenge's own count. With a best of
    // 7 and 10 levels the panel opens on 8; with a best of 10 it stays on 10.
    const int maxLevel = Game::DailyChallengeManager::Instance()->GetMaxLevel(challengeId);
    // An unknown challenge has no levels; the panel still opens on level 1 with nothing to win.
    m_maxDifficulty = std::max(1, std::min(best + 1, maxLevel));
    m_currentDifficulty = m_maxDifficulty;
}

void ChallengePanel::OnOpenPanel() {
    SetupUI();
}

void ChallengePanel::OnNextDifficulty() {
    // m_maxDifficulty is at least 1, which keeps the clamp's bounds in order. At the top level,
    // say 8 of 8, the step to 9 is clamped back to 8 and the redraw changes nothing.
    m_currentDifficulty = std::clamp(m_currentDifficulty + 1, 1, m_maxDifficulty);
    SetupUI();
}

void ChallengePanel::OnPrevDifficulty() {
    m_currentDifficulty = std::clamp(m_currentDifficulty - 1, 1, m_maxDifficulty);
    SetupUI();
}

void ChallengePanel::onClickChallenge() {
    Bus::Send<Bus::StartChallenge>(m_challengeId, m_currentDifficulty);
}

void ChallengePanel::onClickSweep() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The sweep uses the best level in the save, not the level shown. SetupDailyButtons words the
    // button differently when the two differ.
    const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault(m_challengeId, 0) : 0;
    Bus::Send<Bus::SweepChallenge>(m_challengeId, best);
    Bus::Send<Bus::UpdateChallengeInfo>();
    SetupUI();
}

void ChallengePanel::onClickAd() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    Common::LoggedLong* tickets = save != nullptr ? save->Challenge_Ticket(m_challengeId) : nullptr;
    // Checked before anything is written, so a challenge without a ticket field does not lose one
    // of its refills.
    if (tickets == nullptr) {
        Engine::Log::Error("ChallengePanel: {} has no tickets to refill", m_challengeId);
        return;
    }
    tickets->Add(1, Log::ResourceReason::AD);
    // One refill is traded for one ticket: from 0 tickets and 2 refills the save goes to 1 ticket
    // and 1 refill. The redraw below then swaps the advertisement button for the start button,
    // since there is a ticket to spend.
    save->Challenge_AdRemainTimes.Set(
        m_challengeId, save->Challenge_AdRemainTimes.GetValueOrDefault(m_challengeId, 0) - 1);
    SetupUI();
    Bus::Send<Bus::UpdateChallengeInfo>();
}

void ChallengePanel::OnInfo() {
    Dialog::DialogManager::Instance()
        ->Show(QuarnLocalization::Get("Challenge_Info_Title"),
               QuarnLocalization::Get("Challenge_Info_Content"),
               [](Dialog::UIDialog* dialog) {
                   if (dialog != nullptr) {
                       dialog->ClosePanel();
                   }
               })
        .Detach();
}

void ChallengePanel::OnUpdateChallengeInfo(Event::EventArgs& /*args*/) {
    // A closed panel needs no work, because OnOpenPanel redraws it. The redraw keeps the level
    // range as it was; only SetChallenge computes it again.
    if (IsOpen()) {
        SetupUI();
    }
}

const std::vector<Game::StringIntPair>& ChallengePanel::LevelSkills() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<Game::StringIntPair> kNone;
    if (app == nullptr) {
        return kNone;
    }
    const auto& table = app->SubChallengeSetting();
    const auto rows = table.find(m_challengeId);
    // Levels count from 1 and rows from 0, so level 3 reads rows[2]. The lower bound is tested
    // first, which keeps the cast to an unsigned type from turning a negative level into a huge
    // one.
    if (rows == table.end() || m_currentDifficulty < 1 ||
        static_cast<std::size_t>(m_currentDifficulty) > rows->second.size()) {
        return kNone;
    }
    return rows->second[static_cast<std::size_t>(m_currentDifficulty - 1)].Skills;
}

Main::PlayState::RewardList ChallengePanel::Rewards() const {
    // The tower's rewards come from a static function and need no app; a daily challenge needs
    // both a known mode and the app, and gives an empty list without them.
    if (IsTower(m_challengeId)) {
        return Main::PlayState::GetMainChallengeReward(m_currentDifficulty);
    }
    const std::optional<Main::GameMode> mode = Game::DailyChallengeManager::ModeOf(m_challengeId);
    if (!mode || app == nullptr) {
        return {};
    }
    return app->GetDailyChallengeReward(*mode, m_currentDifficulty);
}

void ChallengePanel::SetupUI() {
    SetupSkills();
    const Main::PlayState::RewardList rewards = Rewards();
    SetupPictures();
    if (Engine::Text* title = m_title.Get()) {
        title->SetText(QuarnLocalization::Get("Challenge_" + m_challengeId));
    }
    if (Engine::Text* difficulty = m_difficultyText.Get()) {
        difficulty->SetText(std::to_string(m_currentDifficulty));
    }
    SetupRewards(rewards);
    if (IsTower(m_challengeId)) {
        SetupTowerButtons();
    } else {
        SetupDailyButtons();
    }
    // The arrows disappear at the ends of the range. When the range is the single level 1, both
    // are hidden.
    SetShown(m_nextBtn.Get(), m_currentDifficulty < m_maxDifficulty);
    SetShown(m_prevBtn.Get(), m_currentDifficulty > 1);
}

void ChallengePanel::SetupSkills() {
    Engine::SceneObject* root = m_skillRoot.Get();
    if (IsTower(m_challengeId)) {
        SetShown(root, false);
    } else {
        // All labels are emptied first, since a level may have fewer skills than the one shown
        // before and would otherwise leave old names behind.
        for (const auto& label : m_skill) {
            if (label.Get() != nullptr) {
                label->SetText("");
            }
        }
        const std::vector<Game::StringIntPair>& skills = LevelSkills();
        // Bounded by both lists: skills beyond the number of labels are not shown, and labels
        // beyond the number of skills stay empty.
        for (std::size_t i = 0; i < skills.size() && i < m_skill.size(); ++i) {
            if (Engine::Text* label = m_skill[i].Get()) {
                label->SetText(
                    QuarnLocalization::Get("Scroll_" + skills[i].Key + "_Name") +
                    Framework::TextFormat::Format(QuarnLocalization::Get("Challenge_Skill_Level"),
                                                  {skills[i].Value}));
            }
        }
        SetShown(root, true);
    }
    // Runs after the texts and the visibility are final, because both can change the space the
    // skill block takes in its parent. The tower needs it too, as its hidden block may have been
    // visible for the previous challenge.
    if (root != nullptr && root->Parent() != nullptr) {
        if (auto* rect = root->Parent()->GetComponent<Engine::RectTransform>()) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

void ChallengePanel::SetupPictures() {
    const auto picture = m_challengePictures.find(m_challengeId);
    // An id without a mode is logged and loses both pictures, but the rest of the panel is still
    // set up.
    const bool known = Game::DailyChallengeManager::ModeOf(m_challengeId).has_value();
    if (!known) {
        Engine::Log::Error("ChallengePanel.SetupUI: Invalid challengeId {}", m_challengeId);
    }
    if (Engine::Image* icon = m_challengeIcon.Get()) {
        icon->GetSceneObject().SetActive(known);
        if (known && picture != m_challengePictures.end()) {
            icon->SetSprite(picture->second);
        }
    }
    const auto ticket = m_ticketPictures.find(m_challengeId);
    if (Engine::Image* icon = m_ticketIcon.Get()) {
        // The tower is not played with tickets, so its ticket icon is hidden even though the
        // challenge is known.
        const bool daily = known && !IsTower(m_challengeId);
        icon->GetSceneObject().SetActive(daily);
        if (daily && ticket != m_ticketPictures.end()) {
            icon->SetSprite(ticket->second);
        }
    }
}

void ChallengePanel::SetupRewards(const Main::PlayState::RewardList& rewards) {
    Engine::SceneObject* root = m_rewardRoot.Get();
    if (root == nullptr) {
        return;
    }
    // The panel is reused, so the views of the previous level go before new ones are made. Each is
    // hidden before Destroy, so it stops showing whenever its destruction takes effect.
    for (Engine::SceneObject* child : root->Children()) {
        child->SetActive(false);
        child->Destroy();
    }
    if (!m_itemFactory) {
        return;
    }
    for (const auto& item : rewards) {
        // Missing entries and amounts of zero or less get no view.
        if (item == nullptr || !(item->ItemAmount() > Framework::Decimal(0))) {
            continue;
        }
        if (Common::UIItem* view = m_itemFactory(*root)) {
            view->Setup(*item);
        }
    }
}

void ChallengePanel::SetupTowerButtons() {
    SetShown(m_challengeBtn, true);
    SetShown(m_fastClearBtn, false);
    SetShown(m_adBtn, false);
    SetShown(m_remainGroup.Get(), false);
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // A tower never cleared counts as 0, so level 1 can be started. With a best of 7, level 8 gets
    // the green start button and level 7 the gray one, which has no action.
    const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault(m_challengeId, 0) : 0;
    if (BuyButton::UIBuyButton* button = m_challengeBtn.Get()) {
        if (best < m_currentDifficulty) {
            button->Setup(BuyButtonSetting(
                QuarnLocalization::Get("Common_Challenge"), [this] { onClickChallenge(); },
                ButtonColor::Green));
        } else {
            // A cleared tower level cannot be played again.
            button->Setup(BuyButtonSetting(QuarnLocalization::Get("Challenge_Passed"), nullptr,
                                           ButtonColor::Gray));
        }
    }
}

void ChallengePanel::SetupDailyButtons() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    // A challenge without a ticket field counts as having 0 tickets.
    const Common::LoggedLong* ticketField = save->Challenge_Ticket(m_challengeId);
    const long long tickets = ticketField != nullptr ? ticketField->Value() : 0;
    const int refill = save->Challenge_RefillTicket.GetValueOrDefault(m_challengeId, 0);
    const int adLeft = save->Challenge_AdRemainTimes.GetValueOrDefault(m_challengeId, 0);
    const int adTotal = save->Challenge_RefillAdTimes.GetValueOrDefault(m_challengeId, 0);
    SetShown(m_remainGroup.Get(), true);
    if (Engine::Text* remain = m_remainTimesText.Get()) {
        remain->SetText(fmt::format("{} / {}", tickets, refill));
    }
    // The advertisement button replaces the start button only when tickets are gone and refills
    // are left: 0 tickets with 2 refills offers the refill. With 0 tickets and 0 refills the start
    // button stays, and the challenge manager's own ticket check decides what a press does.
    if (tickets > 0 || adLeft <= 0) {
        SetShown(m_adBtn, false);
        SetShown(m_challengeBtn, true);
        if (BuyButton::UIBuyButton* button = m_challengeBtn.Get()) {
            button->Setup(BuyButtonSetting(
                QuarnLocalization::Get("Common_Challenge"), [this] { onClickChallenge(); },
                ButtonColor::Green));
        }
        // A sweep needs a cleared level, so a missing score (-1) and a score of 0 both hide the
        // button.
        const int best = save->StageBestScore.GetValueOrDefault(m_challengeId, -1);
        SetShown(m_fastClearBtn, best > 0);
        if (BuyButton::UIBuyButton* sweep = m_fastClearBtn.Get(); sweep != nullptr && best > 0) {
            // With a best of 4, showing level 5 gives the "previous" wording, since the sweep
            // would run level 4; stepping back to level 4 gives the plain one.
            const char* key = best < m_currentDifficulty ? "Common_SweepPrevios" : "Common_Sweep";
            sweep->Setup(BuyButtonSetting(
                QuarnLocalization::Get(key), [this] { onClickSweep(); }, ButtonColor::Yellow));
        }
        return;
    }
    SetShown(m_challengeBtn, false);
    SetShown(m_fastClearBtn, false);
    SetShown(m_adBtn, true);
    if (BuyButton::UIBuyButton* button = m_adBtn.Get()) {
        // The label carries the ticket's name and "x1", the amount onClickAd adds, followed by the
        // refills left out of the total, such as "(2/3)".
        button->Setup(BuyButtonSetting(
            true, [this] { onClickAd(); }, ButtonColor::Green,
            QuarnLocalization::Get("Currency_ChallengeTicket_" + m_challengeId) + "x1",
            fmt::format("({}/{})", adLeft, adTotal)));
    }
}

}  // namespace Quarn::UI
