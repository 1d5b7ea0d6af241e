// The draw results the store's chest list and the pet screen send on the app's bus: the three
// values of the declared event (buy again, buy more, the items), read by a listener during the
// dispatch as the lobby's panel hub reads them, and counted by the quest manager.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "economy/QuestManager.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/events/BusEvent.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/GameSave.h"
#include "framework/values/Decimal.h"
#include "lobby/UIEnhancePet.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"

namespace Quarn::Testing {
namespace {

using Setting = const BuyButton::BuyButtonSetting*;

// The two-value shape the events once had no longer builds their payload.
static_assert(!Bus::PayloadOf<Bus::DrawCard, Setting, Bus::ItemList>);
static_assert(!Bus::PayloadOf<Bus::DrawPet, Setting, Bus::ItemList>);
static_assert(Bus::PayloadOf<Bus::DrawPet, Setting, std::nullptr_t, Bus::ItemList>);

/// What one draw result carried, copied during the dispatch (the settings live only then).
struct Heard {
    int results = 0;
    std::optional<Framework::Decimal> againPrice;
    std::optional<Framework::Decimal> morePrice;
    Bus::ItemList items;
};

class DrawResultListener {
public:
    template <class E>
    void Hear() {
        subscriptions_.Add(Bus::Subscribe<E>(this, &DrawResultListener::On<E>));
    }
    Heard heard;

private:
    template <class E>
    void On(Event::EventArgs& args) {
        ++heard.results;
        const Setting* again = Bus::Payload<E, 0>(args);
        const Setting* more = Bus::Payload<E, 1>(args);
        const Bus::ItemList* items = Bus::Payload<E, 2>(args);
        ASSERT_EQ(args.size(), 3u);
        ASSERT_NE(again, nullptr) << "the buy-again element is not a setting";
        ASSERT_NE(more, nullptr) << "the buy-more element is not a setting";
        ASSERT_NE(items, nullptr) << "the items are not an item list";
        if (*again != nullptr) {
            heard.againPrice = (*again)->currencyPrice;
        }
        if (*more != nullptr) {
            heard.morePrice = (*more)->currencyPrice;
        }
        heard.items = *items;
    }
    Event::SubscriptionList subscriptions_;
};

class DrawResultEventTest;

/// A chest gives one item per draw (a surplus scroll turned into dust keeps its place); the pet
/// draw gives each kind of pet once, with the number drawn.
int Entries(const Bus::ItemList& items) {
    return static_cast<int>(items.size());
}
int Amounts(const Bus::ItemList& items) {
    Framework::Decimal sum;
    for (const auto& item : items) {
        sum = sum + item->ItemAmount();
    }
    return sum.ToInt32();
}

struct DrawCase {
    const char* name;
    void (DrawResultEventTest::*draw)(DrawResultListener&);
    int againPrice;
    int morePrice;
    int (*drawn)(const Bus::ItemList&);
    int draws;
    const char* questGoal;  // the daily quest goal the draw advances
};

/// The case by its name in the test's output.
void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawResultEventTest : public DrawsSceneFixture,
                            public ::testing::WithParamInterface<DrawCase> {
public:
    /// Whether the quest counter hears the draw, started as the login's data step starts it.
    bool countQuests = false;
    void StartQuestCounter() {
        if (countQuests) {
            QuarnQuest::QuestManager::Instance()->Init(*Main::MainManager::Instance());
        }
    }
    /// Ten scrolls from the store's chest, paid with tickets.
    void DrawTenScrolls(DrawResultListener& listener) {
        EnterLobby(
            [](Common::GameSave& save) { save.Currency_ScrollTicket_Normal.Set(10, "Test"); });
        StartQuestCounter();
        listener.Hear<Bus::DrawCard>();
        Bus::Send<Bus::GoStore>();
        driver->RunFrames(10);
        Store::ScrollChestDraw::DrawRandom().Seed(9);
        Buy("BuyTen");
    }
    /// Thirty-five pets from the pet screen, paid with coins.
    void DrawThirtyFivePets(DrawResultListener& listener) {
        EnterLobby([](Common::GameSave& save) { save.Currency_PetGachaCoin.Set(30, "Test"); });
        StartQuestCounter();
        listener.Hear<Bus::DrawPet>();
        PetScreen();
        Lobby::UIEnhancePet::DrawRandom().Seed(42);
        Buy("DrawPet35");
    }
};

TEST_P(DrawResultEventTest, TheDrawSendsBuyAgainBuyMoreAndItsItems) {
    const DrawCase& c = GetParam();
    DrawResultListener listener;
    (this->*c.draw)(listener);
    EXPECT_EQ(listener.heard.results, 1);
    EXPECT_EQ(listener.heard.againPrice, Framework::Decimal(c.againPrice));
    EXPECT_EQ(listener.heard.morePrice, Framework::Decimal(c.morePrice));
    EXPECT_EQ(c.drawn(listener.heard.items), c.draws);
}

TEST_P(DrawResultEventTest, TheQuestCounterCountsTheDeclaredResultByItsEntries) {
    const DrawCase& c = GetParam();
    DrawResultListener listener;
    countQuests = true;
    (this->*c.draw)(listener);
    ASSERT_EQ(listener.heard.results, 1);
    const int counted = QuarnQuest::QuestManager::Instance()->GetQuestCurrentGoal(c.questGoal);
    EXPECT_EQ(counted, Entries(listener.heard.items)) << "one per entry of the sent list";
    EXPECT_GT(counted, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DrawResultEventTest,
    ::testing::Values(DrawCase{"ScrollChestTen", &DrawResultEventTest::DrawTenScrolls, 10, 100,
                               Entries, 10, "Scroll_Draw"},
                      DrawCase{"PetsThirtyFive", &DrawResultEventTest::DrawThirtyFivePets, 30, 300,
                               Amounts, 35, "Pet_Draw"}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarn::Testing
