// The enemies of a run, as the run scene makes them, show their statuses as badges over their
// bodies: the kind's icon at one size, the value beside it, side by side, gone when they end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/status/ConditionIconController.h"
#include "run_ui/hud/LookAtCamera.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn {
namespace {

class StatusBadgesInRunTest : public Testing::RunWiringFixture {
protected:
    static const Game::ConditionIconController* BadgeOf(const Game::AbnormalStatusManager& set,
                                                        EnemyCondition kind) {
        for (const auto& badge : set.BusyIcons()) {
            if (badge && badge->Condition() == kind) {
                return badge.Get();
            }
        }
        return nullptr;
    }
};

TEST_F(StatusBadgesInRunTest, AnEnemyShowsEachStatusAsABadgeOverItsBody) {
    StartRun();
    MakeHeroStrong();
    Engine::Ref<Game::BaseEnemy> defended;
    Engine::Ref<Game::BaseEnemy> plain;
    Run().OnGenerateEnemy.Add(
        [&](Game::BaseEnemy* enemy) { (enemy->Defense() > 0.0f ? defended : plain) = enemy; });
    ASSERT_TRUE(Walk([&] { return defended && plain; }, 20000));

    // An armoured enemy carries its defence from its spawn, and shows it.
    const Game::AbnormalStatusManager* armour = defended->castedStatusManager.Get();
    ASSERT_NE(armour, nullptr);
    const Game::ConditionIconController* defence = BadgeOf(*armour, EnemyCondition::Defense_Value);
    ASSERT_NE(defence, nullptr) << "the defence shows as a badge";
    EXPECT_TRUE(defence->GetSceneObject().ActiveInHierarchy());
    ASSERT_TRUE(defence->icon);
    EXPECT_EQ(defence->icon->SpriteKey(), "status/defense_value");
    ASSERT_TRUE(defence->badgeLabel);
    EXPECT_EQ(defence->badgeLabel->GetText(),
              Game::AbnormalStatusManager::NewStatusText(defended->Defense()));

    // A plain enemy struck by thunder and marked by a scroll shows both, side by side, each
    // icon at the one badge size, above its health label.
    Game::BaseEnemy& enemy = *plain;
    Game::AbnormalStatusManager& statuses = *enemy.castedStatusManager;
    ASSERT_TRUE(statuses.BusyIcons().empty());
    enemy.AddCastedStatus(Game::AbnormalStatusData(EnemyCondition::Thunder, 0.5f, 5.0f));
    enemy.AddCastedStatus(Game::AbnormalStatusData(EnemyCondition::Scroll_Target, 3.0f, 0.25f));
    const Game::ConditionIconController* thunder = BadgeOf(statuses, EnemyCondition::Thunder);
    const Game::ConditionIconController* mark = BadgeOf(statuses, EnemyCondition::Scroll_Target);
    ASSERT_NE(thunder, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(thunder->badgeLabel->GetText(), ".5");
    EXPECT_EQ(mark->badgeLabel->GetText(), "3");
    EXPECT_EQ(thunder->icon->SpriteKey(), "status/thunder");
    EXPECT_EQ(mark->icon->SpriteKey(), "status/scroll_target");
    EXPECT_FLOAT_EQ(thunder->icon->GetTransform().LocalScale().x,
                    thunder->idealSize / static_cast<float>(thunder->Icon().size.x));
    const glm::vec3 a = thunder->GetTransform().LocalPosition();
    const glm::vec3 b = mark->GetTransform().LocalPosition();
    EXPECT_NE(a.x, b.x) << "two badges do not cover each other";
    EXPECT_FLOAT_EQ(a.x, -b.x) << "the row is centred over the body";
    const auto* body = enemy.GetSceneObject().GetComponent<Engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(a.y, body->Size().y) << "over the body";
    // A world-space panel that faces the player.
    const auto* canvas = thunder->GetSceneObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, Engine::CanvasRenderMode::WorldSpace);
    EXPECT_NE(thunder->GetSceneObject().GetComponent<UI::LookAtCamera>(), nullptr);

    // A merged status shows its new whole value; an ended one leaves the row to the rest.
    enemy.AddCastedStatus(Game::AbnormalStatusData(EnemyCondition::Thunder, 1234.6f, 5.0f));
    EXPECT_EQ(thunder->badgeLabel->GetText(), "1,235");
    // Three checks of the countdown (its timing is the status set's own test).
    for (int check = 0; check < 3; ++check) {
        statuses.TickStatuses();
    }
    EXPECT_EQ(BadgeOf(statuses, EnemyCondition::Scroll_Target), nullptr);
    EXPECT_FALSE(mark->GetSceneObject().ActiveSelf()) << "the ended badge is hidden for reuse";
    ASSERT_EQ(statuses.BusyIcons().size(), 1u);
    EXPECT_FLOAT_EQ(thunder->GetTransform().LocalPosition().x, 0.0f) << "alone, it is centred";
}

}  // namespace
}  // namespace Quarn
