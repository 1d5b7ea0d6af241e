// Tests of the run's experience: levels from the running sums of the table, one weapon offer
// per level-up when three weapons can be drawn, and the top level past the table's end.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "DropTestScene.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Game {
namespace {

using Testing::DropTestScene;

/// Hears "StartSelectWeapon" and keeps what came with it.
class OfferListener : public Engine::Component {
public:
    void OnStart() override {
        subscriptions_.Add(Bus::Subscribe<Bus::StartSelectWeapon>(this, &OfferListener::OnOffer));
    }
    void OnDestroy() override { subscriptions_.Clear(); }
    void OnOffer(Event::EventArgs& args) {
        ++offers;
        const Bus::ScrollList* list = Bus::Payload<Bus::StartSelectWeapon, 0>(args);
        const Bus::ScrollTypeList* types = Bus::Payload<Bus::StartSelectWeapon, 1>(args);
        lastOfferSize = list != nullptr ? list->size() : 0;
        lastTypes = types != nullptr ? *types : Bus::ScrollTypeList{};
        lastCounts.clear();
        for (std::size_t i = 2; i < args.size(); ++i) {
            lastCounts.push_back(std::any_cast<int>(args[i]));
        }
    }
    int offers = 0;
    std::size_t lastOfferSize = 0;
    Bus::ScrollTypeList lastTypes;
    std::vector<int> lastCounts;

private:
    Quarn::Event::SubscriptionList subscriptions_;
};

class ExpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.exp->requireExpTable = {0, 10, 20};
        scene.exp->ComputePrefixSumExpList(scene.exp->requireExpTable);
        scene.exp->drawOffers = [this](int amount, const std::vector<ScrollType>& types) {
            asked.push_back(amount);
            askedTypes = types;
            std::vector<const ScrollData*> offer;
            for (int i = 0; i < available && i < amount; ++i) {
                offer.push_back(&weapons[static_cast<std::size_t>(i)]);
            }
            return offer;
        };
        listener = &scene.world.CreateObject("Listener").AddComponent<OfferListener>();
        scene.exp->OnUpdateLevelAndExp.Add([this](int level, float progress, int limit) {
            shown.push_back({level, progress, limit});
        });
        scene.driver.RunFrames(1);
    }

    struct Shown {
        int level;
        float progress;
        int limit;
        bool operator==(const Shown&) const = default;
    };

    DropTestScene scene;
    ScrollData weapons[3];
    int available = 3;
    std::vector<int> asked;
    std::vector<ScrollType> askedTypes;
    std::vector<Shown> shown;
    OfferListener* listener = nullptr;
};

TEST_F(ExpManagerTest, LevelsFollowTheRunningSumsOfTheTable) {
    struct Case {
        float total;
        int level;
        float progress;
        int limit;
    };
    const Case cases[] = {{0, 1, 0, 10}, {9, 1, 9, 10}, {10, 2, 0, 20}, {29, 2, 19, 20}};
    for (const Case& c : cases) {
        ExpManager& exp = *scene.exp;
        const ExpData data = exp.ComputeNewLevelAndExp(c.total - exp.CurTotalExp());
        EXPECT_EQ(data.level, c.level) << c.total;
        EXPECT_FLOAT_EQ(data.levelCurExp, c.progress) << c.total;
        EXPECT_EQ(data.levelExpLimit, c.limit) << c.total;
    }
}

TEST(ExpManagerStartTest, TheFirstLevelIsAnnouncedAtStartEvenWhenTheRunStartedFirst) {
    // The run manager starts the run in the scene's first frame, before this manager starts
    // (the scene here never raises the run's start at all): its own start announces level 1
    // with the first level's need, not the top level's empty need.
    DropTestScene scene;
    EXPECT_EQ(scene.exp->CurExpData().level, 1);
    EXPECT_EQ(scene.exp->CurExpData().levelExpLimit, 10);
    EXPECT_FLOAT_EQ(scene.exp->CurExpData().levelCurExp, 0.0f);
}

TEST_F(ExpManagerTest, PastTheEndOfTheTableTheTopLevelStays) {
    // 30 and more is beyond the last running sum: the hero stays at level 2, its bar full,
    // and reaching it is no level-up.
    scene.exp->GetExp.Invoke(25.0f);
    ASSERT_EQ(scene.exp->CurExpData().level, 2);
    const int offersBefore = listener->offers;
    scene.exp->GetExp.Invoke(100.0f);
    EXPECT_EQ(scene.exp->CurExpData().level, 2);
    EXPECT_FLOAT_EQ(scene.exp->CurExpData().levelCurExp, 20.0f);
    EXPECT_EQ(scene.exp->CurExpData().levelExpLimit, 20);
    EXPECT_EQ(listener->offers, offersBefore);

    // A table whose last requirement wraps its sum below zero ends at the level after it.
    ExpManager& exp = *scene.exp;
    exp.ComputePrefixSumExpList({0, 10, 20, 2147483647});
    EXPECT_EQ(exp.ComputeNewLevelAndExp(0.0f).level, 4);
}

TEST_F(ExpManagerTest, ALevelUpOffersThreeWeaponsOnceHoweverManyLevelsItRaises) {
    scene.exp->GetExp.Invoke(5.0f);
    EXPECT_EQ(listener->offers, 0) << "no level-up";
    EXPECT_EQ(shown.back(), (Shown{1, 5.0f, 10})) << "progress is still announced";

    scene.exp->requireExpTable = {0, 10, 20, 30, 40};
    scene.exp->ComputePrefixSumExpList(scene.exp->requireExpTable);
    scene.exp->GetExp.Invoke(30.0f);  // 35: from level 1 to level 3
    EXPECT_EQ(scene.exp->CurExpData().level, 3);
    EXPECT_EQ(listener->offers, 1);
    EXPECT_EQ(asked, std::vector<int>{3});
    EXPECT_EQ(askedTypes, (std::vector<ScrollType>{ScrollType::Arrow, ScrollType::Sword}));
    EXPECT_EQ(listener->lastOfferSize, 3u);
    EXPECT_EQ(listener->lastTypes, askedTypes);
    EXPECT_EQ(listener->lastCounts, (std::vector<int>{1, 1}));
}

TEST_F(ExpManagerTest, NoOfferWhenFewerThanThreeWeaponsCanBeDrawn) {
    available = 2;
    scene.exp->GetExp.Invoke(12.0f);
    EXPECT_EQ(scene.exp->CurExpData().level, 2);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(listener->offers, 0);
    available = 3;
    scene.exp->GetExp.Invoke(1.0f);
    EXPECT_EQ(listener->offers, 0) << "a missed offer does not wait for later";
}

TEST_F(ExpManagerTest, ResumedTotalShowsItsLevelWithoutAnOffer) {
    scene.exp->requireExpTable = {0, 100, 100, 100};
    scene.exp->ComputePrefixSumExpList(scene.exp->requireExpTable);
    scene.run->GameRestart();  // a new run starts with the new table
    EXPECT_EQ(shown.back(), (Shown{1, 0.0f, 100}));
    scene.exp->SetupExp(150.0f);
    EXPECT_EQ(shown.back(), (Shown{2, 50.0f, 100}));
    EXPECT_EQ(listener->offers, 0);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace Quarn::Game
