// Tests of the floating health numbers: texts, colours, summing per source and critical flag
// within the collapse time, hyper-critical numbers at once, the pause; and the display
// controllers' start and reset walk.
#include <gtest/gtest.h>

#include "RunUiFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "run/pools/HealthChangeManager.h"
#include "run/stats/DamageStatistic.h"
#include "run_ui/BaseUIController.h"
#include "run_ui/HealthChangeUI.h"
#include "run_ui/LifeChangeUIController.h"

namespace Quarn::Testing {
namespace {

using Game::DamageOrigin;

// A copy of a number's text and colour, which stays as it was when the pool reuses the number
// itself.
struct Shown {
    std::string text;
    Engine::Color color;
};

// Sets up what a number needs to appear: the pool, the templates for plain and hyper-critical
// hits, and a root to hang them on. Tests feed hits to the controller, run frames and read the
// result back from the root's children.
class FloatingNumbersTest : public RunUiFixture {
protected:
    FloatingNumbersTest() {
        // The run's pool of number texts and its damage statistics, as the run scene has them.
        Engine::SceneObject& pools = world_.CreateObject("Pools");
        pools.AddComponent<Game::HealthChangeManager>().Text3DRoot =
            &world_.CreateObject("Text3DRoot");
        statistics_ = Utility::DamageStatistic::Instance();  // the run scene's, built with the run
        Engine::SceneObject& enemy = world_.CreateObject("Enemy");
        controller_ = &enemy.AddComponent<UI::LifeChangeUIController>();
        controller_->playerTextTemplate = Content::FloatingNumberTemplate(false);
        controller_->hyperCritTemplate = Content::FloatingNumberTemplate(true);
        // Orange, so that the colour test can tell a critical hit from the source's own colour and
        // work out the blend of the two.
        controller_->critOriginColor = Engine::Color{1.0f, 0.5f, 0.0f, 1.0f};
        controller_->textRoot = &world_.CreateObject("Numbers");
    }

    /// The numbers showing now, in the order they were made.
    std::vector<Shown> Numbers() const {
        std::vector<Shown> shown;
        Engine::SceneObject& root = *controller_->textRoot;
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            Engine::SceneObject* child = root.GetChild(i);
            auto* number = child->GetComponent<UI::HealthChangeUI>();
            // A faded number stays under the root as an inactive child until the pool hands it out
            // again, so counting the children alone would include numbers no longer shown.
            if (number != nullptr && child->ActiveSelf()) {
                shown.push_back({number->Label->GetText(), number->Label->GetColor()});
            }
        }
        return shown;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Shown& s : Numbers()) {
            texts.push_back(s.text);
        }
        return texts;
    }

    UI::LifeChangeUIController* controller_ = nullptr;
    Utility::DamageStatistic* statistics_ = nullptr;
};

TEST_F(FloatingNumbersTest, TextsCarryUnitsSignsAndCriticalMarks) {
    struct Case {
        float value;
        bool crit;
        bool hyper;
        const char* text;
    };
    // 1230 is cut to one decimal of a thousand, 1.2k. A gain takes a plus and zero no sign. The
    // last case shows that the hyper flag alone gives two marks, even without the critical flag.
    for (Case c : {Case{-1230.0f, false, false, "-1.2k"}, Case{-1230.0f, true, false, "-1.2k!"},
                   Case{-1230.0f, true, true, "-1.2k!!"}, Case{50.0f, false, false, "+50"},
                   Case{0.0f, false, false, "0"}, Case{-10.0f, false, true, "-10!!"}}) {
        EXPECT_EQ(UI::LifeChangeUIController::GetStr(c.value, c.crit, c.hyper), c.text);
    }
}

// The sum is kept per source and critical flag: three plain arrow hits make -30, the dragon's -5
// stays apart, and the critical arrow hit keeps its own -10!. The fourth arrow hit comes after the
// others and still joins the first sum.
TEST_F(FloatingNumbersTest, HitsOfOneSourceAreSummedPerCriticalFlagWithinTheCollapseTime) {
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, false, false);
    Frame();
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, false, false);
    controller_->ShowLifeChange(DamageOrigin::Dragon, -5.0f, false, false);
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, true, false);
    Frame();
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, false, false);
    EXPECT_TRUE(Numbers().empty()) << "nothing shows before the collapse time";
    Frames(8);  // 10 frames: past 0.15 s of game time
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-30", "-5", "-10!"}))
        << "one number per (source, critical), in the order the pairs first came";
    // With the sums shown the window is closed, so the next hit opens a new one instead of adding
    // to -30.
    EXPECT_FALSE(controller_->IsChecking());

    controller_->ShowLifeChange(DamageOrigin::Arrow, 25.0f, false, false);
    Frames(10);
    // The three earlier numbers are still visible beside the new one; ten more frames are not
    // enough for them to fade.
    EXPECT_EQ(Texts().size(), 4u) << "a later window starts its own sum";
    EXPECT_EQ(Texts().back(), "+25");
}

TEST_F(FloatingNumbersTest, ABodyGoingBackToItsPoolShowsItsPendingSumsAtOnceAndOnlyOnce) {
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, false, false);
    controller_->ShowLifeChange(DamageOrigin::Arrow, -90.0f, false, false);  // the killing blow
    Frame();
    // Deactivating the body has to flush the sum, -10 + -90 = -100, since its collapse time would
    // not run out while it is inactive. The numbers hang on a separate root and stay visible.
    controller_->GetSceneObject().SetActive(false);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-100"}) << "the killing blow's sum shows";
    EXPECT_FALSE(controller_->IsChecking());
    controller_->GetSceneObject().SetActive(true);  // its next life
    controller_->ShowLifeChange(DamageOrigin::Arrow, -7.0f, false, false);
    Frames(10);
    // A sum that was shown but not cleared would appear here as a second -100 or as -107.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-100", "-7"}))
        << "the next life sums on its own, and the last life's sum shows once";
}

TEST_F(FloatingNumbersTest, AHyperCriticalHitShowsAtOnceInMagentaAndIsNeverSummed) {
    controller_->ShowLifeChange(DamageOrigin::Arrow, -50.0f, true, true);
    controller_->ShowLifeChange(DamageOrigin::Arrow, -50.0f, true, true);
    // Read without running a frame: these numbers skip the collapse window. Two equal hits must
    // stay two numbers, not one of -100.
    const std::vector<Shown> shown = Numbers();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "-50!!");
    EXPECT_EQ(shown[0].color.r, 1.0f);
    EXPECT_EQ(shown[0].color.g, 0.0f);
    EXPECT_EQ(shown[0].color.b, 1.0f);
    EXPECT_EQ(shown[0].color.a, 1.0f);
}

TEST_F(FloatingNumbersTest, ThePauseHoldsTheSumUntilTheGameResumes) {
    controller_->ShowLifeChange(DamageOrigin::Arrow, -10.0f, false, false);
    world_.GetTime().timeScale = 0.0f;
    // Thirty frames are about 0.5 s of real time, over three times the collapse time, but none of
    // it counts at a time scale of 0.
    Frames(30);
    EXPECT_TRUE(Numbers().empty());
    world_.GetTime().timeScale = 1.0f;
    Frames(10);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-10"});
}

TEST_F(FloatingNumbersTest, ColoursFollowTheCriticalFlagOrTheSourceTableWhenStatisticsShow) {
    UI::DamageColorManager table;
    table.damageColors.push_back({DamageOrigin::Arrow, Engine::Color{0.0f, 0.0f, 1.0f, 1.0f}});
    controller_->colorManager = &table;
    const Engine::Color plain = controller_->GetColor(DamageOrigin::Arrow, false, false);
    // The table has a blue row for arrows, yet with the statistics closed the controller's own
    // colour is used.
    EXPECT_EQ(plain.r, controller_->originColor.r);
    EXPECT_EQ(controller_->GetColor(DamageOrigin::Arrow, true, false).r, 1.0f);

    statistics_->SetOpen(true);
    EXPECT_EQ(controller_->GetColor(DamageOrigin::Arrow, false, false).b, 1.0f);
    // Green tells the two apart: the arrow's blue row has 0 there, white has 1.
    EXPECT_EQ(controller_->GetColor(DamageOrigin::Dragon, false, false).g, 1.0f)
        << "a source without a row takes the default white";
    // The blend of blue (0, 0, 1) and the critical orange (1, 0.5, 0) is (0.5, 0.25, 0.5).
    const Engine::Color crit = controller_->GetColor(DamageOrigin::Arrow, true, false);
    EXPECT_FLOAT_EQ(crit.r, 0.5f) << "halfway towards the critical colour";
    EXPECT_FLOAT_EQ(crit.g, 0.25f);
    EXPECT_FLOAT_EQ(crit.b, 0.5f);
}

TEST_F(FloatingNumbersTest, FadedNumbersGoBackToThePoolAndReplayTheirOwnTweens) {
    controller_->ShowLifeChange(DamageOrigin::Arrow, -1.0f, true, true);
    Engine::SceneObject& numbers = *controller_->textRoot;
    ASSERT_EQ(numbers.ChildCount(), 1u);
    Engine::SceneObject& number = *numbers.GetChild(0);
    // Remembers the size after 12 frames of growth. The reused number must reach the same size
    // after the same count of frames.
    Frames(12);
    const float grown = number.GetTransform().LocalScale().x;
    EXPECT_GT(grown, 0.5f) << "it grows from a quarter";
    Frames(60);  // faded and back in the pool
    EXPECT_TRUE(Numbers().empty());

    controller_->ShowLifeChange(DamageOrigin::Arrow, -2.0f, true, true);
    // The pooled number stayed under the root, so a count of 1 means it was reused and no second
    // one was built.
    EXPECT_EQ(numbers.ChildCount(), 1u) << "the pooled number was taken again";
    // Checked before a frame runs: the scale must go back to a quarter on reuse, or the number
    // would flash at its old size first.
    EXPECT_FLOAT_EQ(number.GetTransform().LocalScale().x, 0.25f) << "its animation starts over";
    Frames(12);
    EXPECT_NEAR(number.GetTransform().LocalScale().x, grown, 1e-4f)
        << "the kept tweens replay the same growth";
    EXPECT_EQ(Texts(), std::vector<std::string>{"-2!!"});
}

TEST_F(FloatingNumbersTest, WithoutThePoolNothingShowsAndATemplateWithoutANumberIsReported) {
    // This template builds an object with a rectangle but no HealthChangeUI, so the controller
    // gets an instance it cannot fill and logs an error instead.
    controller_->playerTextTemplate = Engine::ObjectTemplate(
        "Bare", [](Engine::SceneObject& root) { root.AddComponent<Engine::RectTransform>(); });
    Engine::LogCapture log;
    controller_->ShowLifeChange(DamageOrigin::Arrow, -3.0f, false, false);
    Frames(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "HealthChangeUI == null ???"));

    Game::HealthChangeManager::Instance()->GetSceneObject().Destroy();
    Frame();
    controller_->ShowLifeChange(DamageOrigin::Arrow, -4.0f, true, true);
    // The one child is the bare object from the first half. The hyper-critical template is still a
    // good one, so it is the absent pool that stops a second child from appearing.
    EXPECT_EQ(controller_->textRoot->ChildCount(), 1u) << "no number without the run's pool";
}

// A display controller that notes its calls.
class NotingController : public UI::BaseUIController {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Init(Game::GameManager&) override { journal->push_back(name + ".Init"); }
    void OnReset() override { journal->push_back(name + ".OnReset"); }
};

TEST_F(FloatingNumbersTest, TheDisplayIsStartedAndResetListFirstThenUnderTheHero) {
    std::vector<std::string> journal;
    auto add = [&journal](Engine::SceneObject& object, const char* name) {
        auto& controller = object.AddComponent<NotingController>();
        controller.journal = &journal;
        controller.name = name;
        return &controller;
    };
    manager_->controllers.emplace_back(add(world_.CreateObject("Hud"), "hud"));
    Engine::SceneObject& hero = world_.CreateObject("Hero");
    Engine::SceneObject& hidden = world_.CreateObject("Hidden", &hero);
    add(hidden, "hero");
    hidden.SetActive(false);
    // The hero node is set before Init, since the manager finds the hero's controllers by
    // searching under it; the "hero" one is not in the manager's own list.
    run_->m_HeroNode = &hero;
    manager_->Init(*run_);
    manager_->OnReset(*run_);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"hud.Init", "hero.Init", "hud.OnReset", "hero.OnReset"}))
        << "inactive controllers under the hero are included";
}

}  // namespace
}  // namespace Quarn::Testing
