// GameEventTrigger: a dropped pick-up that offers a choice of scrolls when the hero touches it.
#pragma once

#include <optional>
#include <vector>

#include "creatures/enemy/EnemyType.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/tables/ScrollChanceConfig.h"
#include "framework/vocab/ScrollType.h"
#include "run/RunForward.h"

namespace Quarn::Game {

struct ScrollData;

/// The component of a scroll pick-up dropped by a killed boss or chest. The run arms it with
/// the scroll chances of the enemy's kind at the current level; the hero's first touch draws an
/// offer, by rarity when chances are armed, else from scrollTypes, once the game runs (a pause
/// holds the offer back), and asks the run interface to show it ("StartSelectScroll", or
/// "StartSelectWeapon" for a weapon pick-up). The pick-up is used once.
///
/// An offer that comes up shorter than eventNum is still shown with the cards it has: the
/// player gets what could be drawn rather than nothing for a pick-up they touched.
class GameEventTrigger : public Engine::Component {
public:
    /// The run whose mode picks the first offer, handed in by whoever places the pickup.
    Engine::Ref<GameManager> gameManager;
    /// Offer a weapon choice (the level-up style) instead of a scroll choice.
    bool IsTalentScroll = false;
    /// The kinds offered without armed chances, and handed to the weapon choice.
    std::vector<ScrollType> scrollTypes;
    /// Cards offered.
    int eventNum = 3;
    /// Handed to the weapon choice.
    int activeTimes = 1;
    int selectWeaponTimes = 1;

    /// Arms the chances of the first row whose Level is at least level, for the enemy's kind
    /// (bosses and chests; other kinds arm nothing); without such a row nothing changes. The
    /// rows are the scroll-chance table of the app root of the run handed in (gameManager),
    /// none without one.
    void SetupCondition(Enemy::EnemyType enemyType, int level);
    /// The same with the rows given (in Level order).
    void SetupCondition(Enemy::EnemyType enemyType, int level,
                        const std::vector<ScrollChanceData>& rows);
    /// Whether the hero has touched it.
    bool IsActivate() const { return isActivate; }
    /// The armed chances, if any.
    const std::optional<ScrollChance>& CurrentScrollChance() const { return m_currentScrollChance; }

    /// Marks the pick-up used, waits while the game is paused, then draws and sends the offer.
    Engine::Task<void> ActivateEvent();
    /// The rarity of one card for a draw r in [0, 1], or none when r is beyond the chances.
    static std::optional<ScrollType> RarityOf(const ScrollChance& chance, float r);

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Offer();

    std::optional<ScrollChance> m_currentScrollChance;
    bool isActivate = false;
};

}  // namespace Quarn::Game
