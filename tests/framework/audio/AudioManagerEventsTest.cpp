#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/services/Preferences.h"
#include "run/GameManager.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/FlySword.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/BossFight.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Testing {
namespace {

using Audio::AudioManager;

// --- mute preferences ------------------------------------------------------------------------

class AudioMuteTest : public AudioFixture {};

TEST_F(AudioMuteTest, StoredSwitchesAreAppliedAtStart) {
    struct Case {
        int sound;
        int music;
        bool soundMuted;
        bool musicMuted;
        bool isMute;
    };
    // The sound switch governs three one-shot sources and the music switch the fourth. IsMute
    // needs both: 1/0 gives false and 1/1 gives true.
    const std::vector<Case> cases = {
        {0, 0, false, false, false}, {1, 0, true, false, false}, {0, 1, false, true, false},
        {1, 1, true, true, true},    {2, 1, false, true, false},  // only 1 means muted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.music));
        // The manager reads the switches when it starts, so they have to be stored before Build.
        preferences->SetInt("SoundMute", c.sound);
        preferences->SetInt("MusicMute", c.music);
        Build();
        EXPECT_EQ(manager->IsSoundMute(), c.soundMuted);
        EXPECT_EQ(manager->IsMusicMute(), c.musicMuted);
        EXPECT_EQ(manager->IsMute(), c.isMute);
        EXPECT_EQ(NonStop().Mute(), c.soundMuted);
        EXPECT_EQ(Pitched().Mute(), c.soundMuted);
        EXPECT_EQ(GameClock().Mute(), c.soundMuted);
        EXPECT_EQ(Music().Mute(), c.musicMuted);
        // The frame lets the destruction take effect; without it the next pass would build a
        // second manager beside the old one.
        object->Destroy();
        Frame();
    }
}

TEST_F(AudioMuteTest, ChangesAreWrittenToTheStoreAndMutedSoundsRunSilently) {
    Build();
    struct Step {
        const char* name;
        std::function<void(AudioManager&)> set;
        int sound;
        int music;
    };
    // The steps build on each other: music off expects 1 and 1 because the sound is still off from
    // the step before. SetMute writes both switches, and the last step leaves everything muted for
    // the check that follows the loop.
    const std::vector<Step> steps = {
        {"sound off", [](AudioManager& m) { m.SetSoundMute(true); }, 1, 0},
        {"music off", [](AudioManager& m) { m.SetMusicMute(true); }, 1, 1},
        {"both on", [](AudioManager& m) { m.SetMute(false); }, 0, 0},
        {"both off", [](AudioManager& m) { m.SetMute(true); }, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.set(*manager);
        // Read back from the file, as the next app run would, once the writer has committed.
        ASSERT_TRUE(preferences->Flush());
        // A second store on the same file shows what was really written, not what the first one
        // holds in memory. The default of -1 tells a switch that was never stored from a stored 0.
        const Engine::Preferences reread(preferences->File());
        EXPECT_EQ(reread.GetInt("SoundMute", -1), step.sound);
        EXPECT_EQ(reread.GetInt("MusicMute", -1), step.music);
    }
    manager->PlayBtnClickSound();
    ASSERT_NE(LastVoice(), nullptr) << "a muted source still plays";
    EXPECT_FLOAT_EQ(LastVoice()->settings.volume, 0.0f);
    // No new sound is played here, so the same voice going from volume 0 to 1 shows that unmuting
    // reaches a voice already running.
    manager->SetSoundMute(false);
    EXPECT_FLOAT_EQ(LastVoice()->settings.volume, 1.0f) << "unmuting is heard at once";
}

// --- bus sounds ------------------------------------------------------------------------------

class AudioBusSoundTest : public AudioFixture {
protected:
    void SetUp() override { Build(); }
};

TEST_F(AudioBusSoundTest, RunAndPanelEventsPlayTheirJinglesOnTheRealClock) {
    struct Case {
        const char* event;
        const char* clip;
    };
    // No frame runs between the rows, yet the first dispatch of each one sounds, so a cool-down
    // holds back its own clip and not the others.
    const std::vector<Case> cases = {
        {"StartSelectScroll", "sfx/selectScroll"},
        {"StartSelectWeapon", "sfx/selectWeapon"},
        {"GameOver", "sfx/gameOver"},
        {"Victory", "sfx/victory"},
        {"TriggerNextArea", "sfx/chooseNode"},
        {"MeetAngel", "sfx/angel"},
        {"MeetDevil", "sfx/devil"},
        {"MeetBlackSmith", "sfx/blackSmith"},
        {"MeetMerchant", "sfx/merchant"},
        {"GetAndShowScroll", "sfx/randomScrollGet"},
    };
    world.GetTime().timeScale = 0.0f;  // panels pause the game; the jingles still sound
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const size_t before = NonStop().OneShotCount();
        Bus().Dispatch(c.event, Event::EventArgs{false});
        EXPECT_EQ(LastClip(), c.clip);
        EXPECT_EQ(NonStop().OneShotCount(), before + 1);
        // Sent again with no time passed, so it is swallowed: if the count was 3 before the row,
        // the first dispatch makes it 4 and this one leaves it there.
        Bus().Dispatch(c.event, Event::EventArgs{false});
        EXPECT_EQ(NonStop().OneShotCount(), before + 1) << "inside its cool-down";
    }
}

TEST_F(AudioBusSoundTest, ADestroyedManagerLeavesNoHandlerOnTheBus) {
    const size_t before = Bus().HandlerCount("GameOver");
    // Both handlers belong to the manager, as the count falls from 2 to 0 when it goes. The
    // EnterLobby dispatch at the end would reach the destroyed manager if that handler had stayed
    // behind.
    ASSERT_EQ(before, 2u);
    object->Destroy();
    Frame();
    EXPECT_EQ(Bus().HandlerCount("GameOver"), 0u);
    EXPECT_NO_THROW(Bus().Dispatch("EnterLobby"));
}

// --- run sound hooks -------------------------------------------------------------------------

class AudioRunHookTest : public AudioFixture {
protected:
    void SetUp() override {
        Build();
        managers.emplace(world);
        run = &managers->Run();
        // The tests place their own hero, or none: the run spawns none of its own.
        run->m_heroConfig = nullptr;
        spawner = run->m_MonsterSpawnManager.Get();
        ASSERT_NE(spawner, nullptr) << "the run scene's enemy spawner";
        // The run's own start-up sends "GameStart"; each case starts from a run that has ended,
        // with the jingle of that end played out.
        Frame();
        Bus().Dispatch("GameOver", Event::EventArgs{false});
        Seconds(2.0);
    }
    void TearDown() override { managers.reset(); }
    /// Steps well past every cool-down and until the one-shots played so far have ended, so that
    /// an action that takes frames (a walk into a trigger) is told by the clock it sounds on.
    void Rest() {
        Frames(4);
        for (int i = 0; i < 200 && (GameClock().OneShotCount() > 0 || NonStop().OneShotCount() > 0);
             ++i) {
            Frame();
        }
    }
    /// What played, as "<clip> on <path>", or "nothing".
    std::string Heard(const std::function<void()>& action) {
        const size_t game = GameClock().OneShotCount();
        const size_t real = NonStop().OneShotCount();
        const int started = Started();
        action();
        if (Started() == started) {
            return "nothing";
        }
        const std::string path = GameClock().OneShotCount() > game ? "game clock"
                                 : NonStop().OneShotCount() > real ? "real clock"
                                                                   : "elsewhere";
        return LastClip() + " on " + path;
    }
    /// A hero of the run walks into a boss zone (of an area whose boss is not there).
    void MeetBoss() {
        if (walker == nullptr) {
            walker = &world.CreateObject("Walker");
            walker->AddComponent<Game::BaseHero>().gameManager = run;
            GiveTouchVolume(*walker);
        }
        WalkIntoBossZone(world, *walker, "1_0", [this] { Frame(); });
    }
    void SpawnHero() {
        auto& hero = world.CreateObject("Hero").AddComponent<Game::BaseHero>();
        hero.gameManager = run;
        run->GameData().SetHero(&hero);
    }
    /// A run hero whose normal attack shoots a volley of bare placeholder shots.
    Game::BaseHero& SpawnArcher() {
        auto attack = std::make_shared<Skill::SkillConfig>();
        attack->castObj = Engine::ObjectTemplate("Shot", [](Engine::SceneObject&) {});
        auto config = std::make_shared<Game::HeroConfig>();
        config->Skills.push_back(attack);
        auto& hero = world.CreateObject("Hero").AddComponent<Game::BaseHero>();
        hero.SetEnabled(false);  // the test casts
        hero.gameManager = run;
        run->GameData().SetHero(&hero);
        hero.Init(config, 1.0f, 1.0f);
        return hero;
    }
    /// A ready enemy of that health from the run's spawner (its pool, its death routing).
    Game::BaseEnemy& SpawnEnemy(std::int32_t health) {
        if (!foeConfig) {
            foeConfig = std::make_shared<Creature::Enemy::EnemyConfig>();
            foeConfig->ID = "Foe";
            foeConfig->AssetRefPrefab3D = Engine::ObjectTemplate(
                "Body_Foe",
                [](Engine::SceneObject& root) { root.AddComponent<Game::BaseEnemy>(); });
        }
        foeConfig->MaxHealth = health;
        Game::BaseEnemy* made = nullptr;
        spawns.push_back(spawner->CreateMonster(foeConfig, nullptr, glm::vec3(0.0f, 0.0f, 6.0f),
                                                "1_0", Quarn::Enemy::EnemyType::NormalEnemy, 1.0f,
                                                1.0f,
                                                [&made](Game::BaseEnemy* enemy) { made = enemy; }));
        for (int frame = 0; frame < 5 && made == nullptr; ++frame) {
            Frame();
        }
        if (made == nullptr) {
            throw std::runtime_error("the enemy did not spawn");
        }
        return *made;
    }
    /// A target that outlives every hit of a test.
    Game::BaseEnemy& Target() {
        if (target == nullptr) {
            target = &SpawnEnemy(1'000'000'000);
        }
        return *target;
    }
    /// A weapon of the run's on an object of its own.
    template <class W>
    W& Weapon() {
        W& weapon = world.CreateObject("Weapon").AddComponent<W>();
        weapon.gameManager = run;
        return weapon;
    }

    std::optional<RunManagers> managers;  // the run scene's, on the shipped data
    Game::GameManager* run = nullptr;
    Game::MonsterSpawnManager* spawner = nullptr;
    Engine::SceneObject* walker = nullptr;
    std::shared_ptr<Creature::Enemy::EnemyConfig> foeConfig;
    std::deque<Engine::Task<void>> spawns;
    Game::BaseEnemy* target = nullptr;
};

TEST_F(AudioRunHookTest, TheRunManagersEventsSoundFromGameStartToTheEnd) {
    using Action = std::function<void()>;
    struct Case {
        const char* name;
        Action action;
        const char* heard;
    };
    const std::vector<Case> cases = {
        // An enemy of the spawner's killed through its damage channel.
        {"enemy death", [this] { KillByHit(SpawnEnemy(10)); }, "sfx/enemyDeath on game clock"},
        {"boss met", [this] { MeetBoss(); }, "sfx/meetBoss on game clock"},
        {"flag buff", [this] { run->RaisePlayerGetBuff("FlagBuffItem", "Health", 1.0f); },
         "sfx/getFlagBuff on game clock"},
        {"buff item", [this] { run->RaisePlayerGetBuff("BuffItem", "Health", 1.0f); },
         "sfx/getBuff on real clock"},
        {"select panel buff", [this] { run->RaisePlayerGetBuff("SelectPanel", "CritRate", 0.1f); },
         "sfx/getBuff on real clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Heard(c.action), "nothing") << "before GameStart";
    }
    Bus().Dispatch("GameStart");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest();
        EXPECT_EQ(Heard(c.action), c.heard);
    }
    for (const char* end : {"GameOver", "Victory"}) {
        SCOPED_TRACE(end);
        Bus().Dispatch("GameStart");
        Rest();
        EXPECT_EQ(Heard([&] { Bus().Dispatch(end, Event::EventArgs{false}); }),
                  std::string("sfx/") + (end == std::string("GameOver") ? "gameOver" : "victory") +
                      " on real clock");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Rest();
            EXPECT_EQ(Heard(c.action), "nothing") << "after the end";
        }
    }
}

TEST_F(AudioRunHookTest, TheHerosSoundsWaitForTheHeroAndEndWithTheRun) {
    using Action = std::function<void()>;
    struct Case {
        const char* name;
        Action action;
        const char* heard;
    };
    Game::BaseHero* hero = nullptr;
    // The hero's own channel and volley raise these; the weapons' hits through the enemy's
    // damage channel raise the hits on the hero.
    auto hurt = [&hero](Game::DamageOrigin origin, std::int64_t change) {
        hero->OnHealthValueChange.Invoke(nullptr, origin, change, false, false);
    };
    // The thunder levels strike as weapons of their own: the arrow's through the channel, the
    // sword's as a thunder sword's hit lands.
    Game::ThunderArrowLv1 thunderArrow;
    thunderArrow.gameManager = run;
    Game::ThunderSwordLv1 thunderSwordLevel;
    thunderSwordLevel.gameManager = run;
    // A weapon's hit lands as the weapon meets the target; the weapon of each hit is a new one.
    auto hit = [this](Game::IWeapon& weapon, Game::DamageOrigin origin, bool crit) {
        Target().OnHealthValueChange.Invoke(&weapon, origin, -10, crit, false);
    };
    auto swordHit = [this, hit](bool thunder) {
        auto& sword = Weapon<Game::FlySword>();
        sword.SetThunder(thunder);
        hit(sword, Game::DamageOrigin::Sword, true);
    };
    const std::vector<Case> cases = {
        {"arrow hit", [&] { hit(Weapon<Game::BasicArrow>(), Game::DamageOrigin::Arrow, false); },
         "sfx/arrowHit on game clock"},
        {"sword hit", [swordHit] { swordHit(false); }, "sfx/swordHit on game clock"},
        {"volley", [&hero] { hero->CastSkill(hero->Skills()[0].get()).Detach(); },
         "sfx/shootArrow on game clock"},
        {"thunder arrow", [&] { hit(thunderArrow, Game::DamageOrigin::ThunderArrow, false); },
         "sfx/arrowThunder on game clock"},
        {"thunder sword", [swordHit] { swordHit(true); }, "sfx/swordThunder on game clock"},
        {"hurt by an attack", [hurt] { hurt(Game::DamageOrigin::EnemyAttack, -5); },
         "sfx/heroHurt on game clock"},
        {"hurt by a collision", [hurt] { hurt(Game::DamageOrigin::EnemyCollision, -5); },
         "sfx/heroHurt on game clock"},
        {"healed", [hurt] { hurt(Game::DamageOrigin::EnemyAttack, 5); }, "nothing"},
        {"hurt by something else", [hurt] { hurt(Game::DamageOrigin::Scroll_Hurt, -5); },
         "nothing"},
    };
    Target();
    Bus().Dispatch("GameStart");
    Frames(3);
    EXPECT_FALSE(manager->HeroSoundsHooked());
    hero = &SpawnArcher();
    EXPECT_EQ(Heard(cases[0].action), "nothing") << "the hero is not hooked before its frame";
    Frame();
    ASSERT_TRUE(manager->HeroSoundsHooked());
    // The level taken later in the run: it hears the hero's sword hits after the sounds do.
    thunderSwordLevel.OnTrigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest();
        EXPECT_EQ(Heard(c.action), c.heard);
    }
    Rest();
    EXPECT_EQ(Heard(cases[2].action), "sfx/shootArrow on game clock");
    EXPECT_FLOAT_EQ(LastVoice()->settings.volume, 0.5f) << "the volley plays at half volume";

    Bus().Dispatch("GameOver", Event::EventArgs{false});
    EXPECT_FALSE(manager->HeroSoundsHooked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest();
        EXPECT_EQ(Heard(c.action), "nothing") << "after the run";
    }
    // A restarted run hooks the same hero once, not twice.
    Bus().Dispatch("GameStart");
    Frame();
    EXPECT_EQ(hero->OnArrowShoot.Count(), 1u);
}

TEST_F(AudioRunHookTest, ARunThatEndsBeforeItsHeroSpawnsNeverHooksTheHero) {
    Bus().Dispatch("GameStart");
    Frames(2);
    // The end must also stop the wait for a hero; otherwise the one spawned next would be hooked
    // to a run that is already over.
    Bus().Dispatch("Victory", Event::EventArgs{true});
    SpawnHero();
    Frames(3);
    EXPECT_FALSE(manager->HeroSoundsHooked());
}

TEST_F(AudioRunHookTest, WithoutARunManagerTheHooksDoNothing) {
    // Set-up has made a run manager, so it is destroyed again here, and the frame completes that
    // before the bus events are sent.
    run->GetSceneObject().Destroy();
    Frame();
    ASSERT_FALSE(Game::GameManager::IsExist());
    const int before = Started();
    EXPECT_NO_THROW(Bus().Dispatch("GameStart"));
    EXPECT_NO_THROW(Bus().Dispatch("GameOver", Event::EventArgs{false}));
    // Longer than the 1.5 s a new track waits before it starts, so music still pending from
    // GameStart would show up in the count.
    Seconds(2.0);
    EXPECT_EQ(Started() - before, 1) << "only the game-over jingle; no music without a mode";
}

}  // namespace
}  // namespace Quarn::Testing
