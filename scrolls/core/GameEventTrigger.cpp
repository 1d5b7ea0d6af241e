// GameEventTrigger: a dropped pick-up that offers a choice of scrolls when the hero touches it.
#include "scrolls/core/GameEventTrigger.h"

#include <any>
#include <string_view>

#include "creatures/hero/BaseHero.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/playstate/PlayState.h"
#include "run/GameManager.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

namespace {

// The fixed first offer of the first level of the first chapter, in this order.
constexpr std::string_view kFirstOffer[] = {"LongRangeShot", "ArrowRareCDBoost", "ArrowDamageUp"};

// The result points into the row, so it lasts only as long as the table does; SetupCondition
// copies the chance out. Null means the kind has no chances of its own.
const ScrollChance* ChanceOfKind(const ScrollChanceData& row, Enemy::EnemyType type) {
    switch (type) {
        case Enemy::EnemyType::NormalBoss:
            return &row.NormalBoss;
        case Enemy::EnemyType::EliteBoss:
            return &row.EliteBoss;
        case Enemy::EnemyType::AncientBoss:
            return &row.AncientBoss;
        case Enemy::EnemyType::LevelBoss:
            return &row.LevelBoss;
        case Enemy::EnemyType::Chest:
            return &row.ChestEnemy;
        default:
            return nullptr;
    }
}

Bus::ScrollTypeList AllRarities() {
    return {ScrollType::Normal, ScrollType::Rare, ScrollType::Epic, ScrollType::Legendary};
}

}  // namespace

// Without a run or an app root the empty table is passed on, the search finds no row, and chances
// armed earlier stay as they are.
void GameEventTrigger::SetupCondition(Enemy::EnemyType enemyType, int level) {
    static const std::vector<ScrollChanceData> kNoRows;
    const GameManager* run = gameManager.Get();
    const Main::PlayState* app = run != nullptr ? run->App() : nullptr;
    SetupCondition(enemyType, level, app != nullptr ? app->ScrollChanceData() : kNoRows);
}

void GameEventTrigger::SetupCondition(Enemy::EnemyType enemyType, int level,
                                      const std::vector<ScrollChanceData>& rows) {
    for (const ScrollChanceData& row : rows) {
        // The first match wins, which is why the rows must be in Level order. With rows at 5, 10
        // and 20, level 7 takes the row of 10, and level 21 matches none.
        if (row.Level >= level) {
            const ScrollChance* chance = ChanceOfKind(row, enemyType);
            if (chance != nullptr) {
                m_currentScrollChance = *chance;
            } else {
                // A kind without chances also disarms those of an earlier call, so Offer falls
                // back to scrollTypes.
                m_currentScrollChance.reset();
            }
            return;
        }
    }
}

// Each chance is a slice of the range, taken off r in turn. With 0.5, 0.3, 0.15 and 0.05, a draw
// of 0.85 leaves 0.35 after Normal and about 0.05 after Rare, which is below 0.15, so the card is
// Epic. The strict comparison keeps a chance of 0 from being picked, even at r = 0.
std::optional<ScrollType> GameEventTrigger::RarityOf(const ScrollChance& chance, float r) {
    if (r - chance.Normal < 0.0f) {
        return ScrollType::Normal;
    }
    r -= chance.Normal;
    if (r - chance.Rare < 0.0f) {
        return ScrollType::Rare;
    }
    r -= chance.Rare;
    if (r - chance.Epic < 0.0f) {
        return ScrollType::Epic;
    }
    r -= chance.Epic;
    if (r - chance.Legendary < 0.0f) {
        return ScrollType::Legendary;
    }
    return std::nullopt;
}

void GameEventTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (isActivate || other.GetSceneObject().GetComponent<BaseHero>() == nullptr) {
        return;
    }
    ActivateEvent().Detach();
}

Engine::Task<void> GameEventTrigger::ActivateEvent() {
    // Set before the wait, so a second touch during a pause is turned away in OnTriggerEnter;
    // nothing sets it back.
    isActivate = true;
    Engine::World* world = &GetWorld();
    auto running = Engine::WaitUntil([world] { return world->GetTime().timeScale > 0.0f; });
    co_await running;
    Offer();
}

void GameEventTrigger::Offer() {
    ScrollManager* manager = ScrollManager::Instance();
    if (manager == nullptr) {
        return;
    }
    auto& bus = *Event::Dispatcher::Instance();
    // A weapon pick-up takes this path even when chances are armed.
    if (!m_currentScrollChance || IsTalentScroll) {
        Bus::ScrollList offer = manager->GetScrolls(eventNum, scrollTypes);
        // Nothing is sent for an empty draw, yet the pick-up stays used.
        if (offer.empty()) {
            return;
        }
        if (IsTalentScroll) {
            Bus::SendOn<Bus::StartSelectWeapon>(bus, offer, scrollTypes, activeTimes,
                                                selectWeaponTimes);
        } else {
            Bus::SendOn<Bus::StartSelectScroll>(bus, offer, scrollTypes);
        }
        return;
    }
    GameManager* run = gameManager.Get();
    // The level being played when the offer is drawn, not when the drop was armed.
    if (run != nullptr && run->CurMode() == Main::GameMode::Normal && run->GetCurrentLevel() == 1) {
        Bus::ScrollList offer;
        for (std::string_view name : kFirstOffer) {
            // A name without an entry is skipped, so this offer has at most three cards, whatever
            // eventNum says.
            if (const ScrollData* entry = manager->GetScroll(name)) {
                offer.push_back(entry);
            }
        }
        Bus::SendOn<Bus::StartSelectScroll>(bus, offer, AllRarities());
        return;
    }
    int counts[4] = {0, 0, 0, 0};  // Normal, Rare, Epic, Legendary
    for (int card = 0; card < eventNum; ++card) {
        if (std::optional<ScrollType> rarity =
                RarityOf(*m_currentScrollChance, manager->Random().Value())) {
            // The index relies on ScrollType running from Normal = 0 to Legendary = 3. A draw
            // beyond the chances counts for no rarity and leaves the offer a card shorter.
            ++counts[static_cast<int>(*rarity)];
        }
    }
    Bus::ScrollList offer;
    int carried = 0;
    // Going from Legendary down lets a shortfall pass to the next lower rarity. With counts of 2
    // Normal and 1 Legendary and no Legendary to draw, Epic is asked for 1 instead; what Normal
    // cannot supply is dropped.
    for (int rarity = 3; rarity >= 0; --rarity) {
        int ask = counts[rarity] + carried;
        Bus::ScrollList drawn = manager->GetScrolls(ask, {static_cast<ScrollType>(rarity)});
        carried = ask - static_cast<int>(drawn.size());
        offer.insert(offer.end(), drawn.begin(), drawn.end());
    }
    Bus::SendOn<Bus::StartSelectScroll>(bus, offer, AllRarities());
    m_currentScrollChance.reset();
}

}  // namespace Quarn::Game
