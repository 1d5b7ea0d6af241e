#include "creatures/skills/SkillCounters.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/feedback/FrameManager.h"

namespace Quarn::Skill {

namespace {

// The hero of the skill's run, whose events report every counter's progress; null outside a
// run.
Game::BaseHero* RunHero(const BaseSkill* skill) {
    Game::GameManager* run = skill != nullptr ? skill->Run() : nullptr;
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

// Looks up the hero of the run unless the tick holds it already.
void KnowHero(SkillTimeCounter::FrameTick& tick, Game::GameManager* run) {
    if (tick.heroKnown && tick.heroRun == run) {
        return;
    }
    Game::BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    tick.heroRun = run;
    tick.hero = hero;
    tick.heroKnown = true;
    tick.heroQuiet =
        hero == nullptr || (hero->OnUpdateSkillCDTime.Empty() && hero->OnSkillCDTimeReady.Empty());
}

}  // namespace

SkillTimeCounter::SkillTimeCounter(BaseSkill& skill, float target)
    : SkillBaseCounter(skill, SkillCDType::Time) {
    if (Game::FrameManager* ticker = Game::FrameManager::Instance()) {
        ticker_ = ticker;
        ticker->AddCounter(*this);
    }
    // SetTargetValue announces the target but also fills curValue with it, so the zero has to come
    // after: a new skill with target 5 goes to 5, then to 0, and starts ready.
    SetTargetValue(target);
    curValue = 0.0f;
}

SkillTimeCounter::~SkillTimeCounter() {
    SkillTimeCounter::Detach();
}

void SkillTimeCounter::Detach() {
    alive_.reset();
    // A second call finds ticker_ null and removes nothing, so the destructor may follow an
    // explicit Detach.
    if (Game::FrameManager* ticker = ticker_.Get()) {
        ticker->RemoveCounter(*this);
    }
    ticker_ = nullptr;
}

void SkillTimeCounter::SetTargetValue(float target) {
    // Starts a full countdown as well as changing its length: a call with 8 while 2 seconds remain
    // leaves 8 to wait.
    curValue = target;
    targetValue = target;
    if (Game::BaseHero* hero = RunHero(skill)) {
        hero->OnSetSkillCDTime.Invoke(skill, target);
    }
}

void SkillTimeCounter::TickHeard(FrameTick& tick, float c) {
    // A few hundred counters tick each frame and most events have no listener: an empty one is
    // skipped before its dispatch takes hold of its handler list. A listener may change
    // anything, so after one has run the hero is looked up afresh.
    if (!skill->OnCDUpdate.Empty()) {
        tick.heroKnown = false;
        skill->OnCDUpdate.Invoke(c);
    }
    KnowHero(tick, skill->Run());
    Game::BaseHero* hero = tick.hero;
    if (hero != nullptr && !hero->OnUpdateSkillCDTime.Empty()) {
        tick.heroKnown = false;
        hero->OnUpdateSkillCDTime.Invoke(skill, c);
    }
    if (c <= 0.0f) {
        curValue = 0.0f;
        if (!skill->OnCDFinish.Empty()) {
            tick.heroKnown = false;
            skill->OnCDFinish.Invoke();
        }
        if (hero != nullptr && !hero->OnSkillCDTimeReady.Empty()) {
            tick.heroKnown = false;
            hero->OnSkillCDTimeReady.Invoke(skill);
        }
    }
}

inline void SkillTimeCounter::Tick(FrameTick& tick) {
    const float c = curValue - tick.time.deltaTime;
    curValue = c;
    // Most counters have nobody hearing them. The tick of one asks its events whether they
    // have a listener (the hero's were asked with the hero, and stay as they were until a
    // listener runs); where one has, the full tick takes over from the start, as nothing has
    // run that it would see differently.
    const BaseSkill& own = *skill;
    if (own.OnCDUpdate.Empty()) {
        KnowHero(tick, own.Run());
        if (tick.heroQuiet) {
            if (!(c <= 0.0f)) {
                return;
            }
            if (own.OnCDFinish.Empty()) {
                curValue = 0.0f;
                return;
            }
        }
    }
    TickHeard(tick, c);
}

void SkillTimeCounter::TickEach(const std::vector<SkillTimeCounter*>& slots, size_t count,
                                FrameTick& tick) {
    // Beside the tick it makes, so that the tick is built into the walk: a call per counter
    // cost as much as the tick of a counter whose events nobody hears.
    for (size_t i = 0; i < count; ++i) {
        if (SkillTimeCounter* counter = slots[i]) {
            counter->Tick(tick);
        }
    }
}

SkillEnemyCounter::SkillEnemyCounter(BaseSkill& skill, float target)
    : SkillBaseCounter(skill, SkillCDType::KillEnemy) {
    if (Game::GameManager* run = skill.Run()) {
        run_ = run;
        // The handler tests its own weak_ptr copy before it touches this; reading the member
        // alive_ instead would already access a destroyed counter.
        token_ = run->OnEnemyDeath.Add(
            [this, alive = std::weak_ptr<bool>(alive_)](Game::BaseEnemy* enemy) {
                if (!alive.expired()) {
                    OnEnemyDeath(enemy);
                }
            });
    }
    SetTargetValue(target);
    // SetTargetValue has just zeroed the kills, so the target is written back to start ready: with
    // target 10 the count goes to 0, then 10, and the hero is told the 10 separately.
    curValue = target;
    if (Game::BaseHero* hero = RunHero(&skill)) {
        hero->OnUpdateSkillEnemyCount.Invoke(&skill, static_cast<int>(curValue));
    }
}

SkillEnemyCounter::~SkillEnemyCounter() {
    SkillEnemyCounter::Detach();
}

void SkillEnemyCounter::Detach() {
    alive_.reset();
    if (Game::GameManager* run = run_.Get()) {
        run->OnEnemyDeath.Remove(token_);
    }
    run_ = nullptr;
}

void SkillEnemyCounter::SetTargetValue(float target) {
    curValue = 0.0f;
    targetValue = target;
    if (Game::BaseHero* hero = RunHero(skill)) {
        hero->OnSetSkillEnemyCount.Invoke(skill, target);
    }
}

void SkillEnemyCounter::OnEnemyDeath(Game::BaseEnemy*) {
    curValue += 1.0f;
    Game::BaseHero* hero = RunHero(skill);
    // The kill above counts even without a hero; only the announcements are skipped.
    if (hero == nullptr) {
        return;
    }
    hero->OnUpdateSkillEnemyCount.Invoke(skill, static_cast<int>(curValue));
    if (curValue >= targetValue) {
        hero->OnSkillEnemyCountReady.Invoke(skill);
    }
}

SkillCDManager::SkillCDManager(BaseSkill& skill, const std::vector<CoolDownData>& cdDatas) {
    for (const CoolDownData& data : cdDatas) {
        if (data.coolDownType == SkillCDType::Time) {
            counters_.push_back(std::make_unique<SkillTimeCounter>(skill, data.coolDownCount));
        } else if (data.coolDownType == SkillCDType::KillEnemy) {
            counters_.push_back(std::make_unique<SkillEnemyCounter>(skill, data.coolDownCount));
        }
    }
}

SkillBaseCounter* SkillCDManager::First(SkillCDType type) const {
    // The search follows list order, so a second counter of the same kind is out of reach of the
    // setters and getters, though IsReady still waits for it.
    for (const auto& counter : counters_) {
        if (counter->CdType() == type) {
            return counter.get();
        }
    }
    return nullptr;
}

void SkillCDManager::SetFullCDTime(float cdValue) {
    if (SkillBaseCounter* counter = First(SkillCDType::Time)) {
        counter->SetTargetValue(cdValue);
    }
}

void SkillCDManager::SetKillAmount(int amount) {
    if (SkillBaseCounter* counter = First(SkillCDType::KillEnemy)) {
        counter->SetTargetValue(static_cast<float>(amount));
    }
}

void SkillCDManager::SetFullCD(float cdTime, int killAmount) {
    SetFullCDTime(cdTime);
    SetKillAmount(killAmount);
}

void SkillCDManager::SetCurCDTime(float cdValue) {
    // Moves only the remaining time and sends no hero event: after a full time of 8, setting 2
    // here reads as 2 of 8.
    if (SkillBaseCounter* counter = First(SkillCDType::Time)) {
        counter->SetCurValue(cdValue);
    }
}

float SkillCDManager::GetCurCDTime() const {
    const SkillBaseCounter* counter = First(SkillCDType::Time);
    return counter != nullptr ? counter->CurValue() : 0.0f;
}

float SkillCDManager::GetFullCDTime() const {
    const SkillBaseCounter* counter = First(SkillCDType::Time);
    return counter != nullptr ? counter->TargetValue() : 0.0f;
}

bool SkillCDManager::IsReady() const {
    // A skill with no counters falls through the loop and is always ready.
    for (const auto& counter : counters_) {
        if (!counter->IsReady()) {
            return false;
        }
    }
    return true;
}

void SkillCDManager::Detach() {
    // The counters stay in the list, so their last values can still be read after they stop
    // ticking.
    for (const auto& counter : counters_) {
        counter->Detach();
    }
}

void SkillCDManager::Reset() {
    for (const auto& counter : counters_) {
        counter->Reset();
    }
}

}  // namespace Quarn::Skill
