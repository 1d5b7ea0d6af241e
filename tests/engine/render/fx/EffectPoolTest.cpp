/*
 * Exercises the pooled effects and the renderers behind them in a headless world stepped at 0.05 s
 * a frame. A pool builds an effect from a registered template, takes it back when its time is up
 * and hands the same instance out again. The later tests use particle systems, sprites, lines and
 * trails without a pool and count live particles, trail points or entries in the world's draw
 * list. That list gathers entries until it is cleared, so its size only makes sense relative to
 * the last Clear.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/WorldDrawList.h"
#include "engine/render/fx/Effect.h"
#include "engine/render/fx/EffectPool.h"
#include "engine/render/fx/LineRenderer.h"
#include "engine/render/fx/ParticleSystem.h"
#include "engine/render/fx/SpriteRenderer.h"
#include "engine/render/fx/TrailRenderer.h"

namespace Engine {
namespace {

// Serves both as the pool's template and as a direct builder for an unpooled object. Eight
// particles are born at time 0 and live 0.3 s, so they are gone before the effect's 0.5 s are
// over. Equal minimum and maximum lifetimes make the moment they die predictable.
void BuildSpark(SceneObject& root) {
    auto& effect = root.AddComponent<Effect>();
    effect.SetDuration(0.5f);
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.Settings().rateOverTime = 0.0f;
    particles.Settings().bursts = {{0.0f, 8}};
    particles.Settings().lifetimeMin = particles.Settings().lifetimeMax = 0.3f;
    particles.Settings().duration = 0.2f;
}

class EffectPoolTest : public ::testing::Test {
protected:
    World world;
    HeadlessDriver driver{world, 0.05f};
};

TEST_F(EffectPoolTest, EffectsPlayEndAfterTheirDurationAndAreReused) {
    EffectPool& pool = EffectPool::Of(world);
    pool.RegisterTemplate("spark", BuildSpark);
    Effect* first = pool.Spawn("spark", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3));
    driver.RunFrames(1);
    auto* particles = first->GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->ParticleCount(), 8u);
    EXPECT_EQ(pool.CountActive("spark"), 1u);

    // Together with the frame above this makes 11 * 0.05 = 0.55 s, past the effect's duration but
    // by little more than a frame.
    driver.RunFrames(10);  // past 0.5 s
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(first->GetSceneObject().ActiveSelf()) << "back in the pool, inactive";
    EXPECT_EQ(particles->ParticleCount(), 0u) << "cleared on the way back";
    EXPECT_EQ(pool.CountInactive("spark"), 1u);
    EXPECT_EQ(pool.CountActive("spark"), 0u);

    Effect* second = pool.Spawn("spark", {0, 0, 9});
    EXPECT_EQ(second, first) << "the kept instance is reused";
    EXPECT_TRUE(second->IsPlaying());
    // Reuse has to restart the clock: the instance had run past 0.5 s, and keeping that time would
    // end it again straight away.
    EXPECT_FLOAT_EQ(second->Elapsed(), 0.0f);
    // The only kept instance is playing again, so the pool has to build another one.
    Effect* third = pool.Spawn("spark", {0, 0, 0});
    EXPECT_NE(third, first);
    EXPECT_EQ(pool.CountActive("spark"), 2u);

    // Releasing early works once; a second release is refused.
    EXPECT_TRUE(pool.Release(*third));
    EXPECT_FALSE(pool.Release(*third));
    // Still 1 after the refused release. Counting the same effect twice would let two later spawns
    // share one instance.
    EXPECT_EQ(pool.CountInactive("spark"), 1u);
}

TEST_F(EffectPoolTest, UnknownTemplatesAndUnpooledEffects) {
    LogCapture log;
    EXPECT_EQ(EffectPool::Of(world).Spawn("nothing", {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing"));

    // An effect with no pool destroys its object at its end; one with no duration ends with
    // its last particle.
    SceneObject& loose = world.CreateObject("Loose");
    BuildSpark(loose);
    // The negative duration replaces the template's 0.5 s and means the effect has no end time of
    // its own.
    loose.GetComponent<Effect>()->SetDuration(-1.0f);
    // The handle turns false once its object is destroyed, so it can be tested after that point,
    // when the plain reference no longer may be used.
    const Ref<SceneObject> handle(&loose);
    driver.RunFrames(5);  // burst at once, particles live 0.3 s
    EXPECT_TRUE(handle);
    // After 5 frames, 0.25 s, the particles are still alive and so is the object. At 0.5 s they
    // are past their 0.3 s, and the object must have gone with them.
    driver.RunFrames(5);
    EXPECT_FALSE(handle);
}

TEST_F(EffectPoolTest, StopLetsParticlesFinishAndClearRemovesThem) {
    SceneObject& o = world.CreateObject("Smoke");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.Settings().rateOverTime = 100.0f;
    ps.Settings().loop = true;
    ps.Settings().lifetimeMin = ps.Settings().lifetimeMax = 1.0f;
    driver.RunFrames(4);
    const size_t count = ps.ParticleCount();
    // Four frames at 100 a second give about 20 particles; the lower bound leaves room for how
    // births fall on frames.
    EXPECT_GT(count, 10u);
    ps.Stop();
    // The oldest particle is now about 0.3 s old out of a 1 s life, so the count can stay equal
    // only if Stop ended the births and nothing was removed early.
    driver.RunFrames(2);
    EXPECT_EQ(ps.ParticleCount(), count) << "none born, none old enough to die yet";
    EXPECT_TRUE(ps.IsAlive());
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
    world.GetTime().timeScale = 0.0f;
    // Play makes the system emit again, but with a time scale of 0 no time passes for it, so no
    // particle is due in any of the frames.
    ps.Play();
    driver.RunFrames(3);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "game time stands still";
}

TEST_F(EffectPoolTest, AnIdleSystemStartsWhereItsObjectNowIsAndDrawsWhileParticlesLast) {
    // An idle system reads no place and draws nothing; what it starts or still holds must not
    // miss a move made meanwhile, nor stop ageing.
    SceneObject& sword = world.CreateObject("Sword");
    SceneObject& blade = world.CreateObject("Blade", &sword);
    blade.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& ps = blade.AddComponent<ParticleSystem>();
    ps.Settings().rateOverTime = 0.0f;
    ps.Settings().bursts = {{0.0f, 1}};
    // Without speed the particle stays where it was born, so its position can be compared exactly
    // later on.
    ps.Settings().speedMin = ps.Settings().speedMax = 0.0f;
    ps.Settings().lifetimeMin = ps.Settings().lifetimeMax = 0.3f;
    ps.Settings().duration = 0.2f;
    // Stopped before any frame has run, so the burst at time 0 is not released and the system is
    // idle during the next three frames.
    ps.Stop(true, true);
    driver.RunFrames(3);
    EXPECT_FALSE(ps.MayDraw());
    WorldDrawList list;
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 0u);

    // Moves the parent, not the blade itself, while the system is idle. The blade sits 1 above the
    // sword, so the particle must be born at (5, 1, 2), not at the place the system had when it
    // was stopped.
    sword.GetTransform().SetPosition({5.0f, 0.0f, 2.0f});
    ps.Play();
    driver.RunFrames(1);
    ASSERT_EQ(ps.ParticleCount(), 1u);
    EXPECT_EQ(ps.Emitter().Particles().front().position, glm::vec3(5.0f, 1.0f, 2.0f));
    EXPECT_TRUE(ps.MayDraw());
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 1u);

    // Stopped with its particle alive: no longer emitting, it still ages it out.
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    driver.RunFrames(3);  // 0.2 s of 0.3
    EXPECT_EQ(ps.ParticleCount(), 1u);
    // Seven frames since Play make 0.35 s, past the 0.3 s lifetime, although the system was
    // stopped for the last six of them.
    driver.RunFrames(3);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.MayDraw());
    list.Clear();
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(EffectPoolTest, RenderersDrawTheirShapesWithColourSizeAndMaterial) {
    SceneObject& o = world.CreateObject("Marker");
    o.GetTransform().SetPosition({0, 0, 4});
    o.GetTransform().SetLocalScale({2, 2, 2});
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite("icons/gold");
    sprite.SetSize({0.5f, 0.25f});
    sprite.SetColor(Color{1, 0, 0, 1});
    sprite.Material().SetColor("_Color", Color{1, 1, 1, 0.5f});
    sprite.Material().SetFloat("_Progress", 0.25f);
    // The drawn colour is the sprite's colour times the material's _Color, channel by channel: (1,
    // 0, 0, 1) * (1, 1, 1, 0.5) = (1, 0, 0, 0.5).
    EXPECT_EQ(sprite.DrawColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(sprite.Material().GetFloat("_Progress"), 0.25f);
    EXPECT_FLOAT_EQ(sprite.Material().GetFloat("_Missing", 7.0f), 7.0f);
    const Bounds b = sprite.GetBounds();
    // The object's scale of 2 applies to the sprite's size: 0.5 by 0.25 becomes 1 by 0.5.
    EXPECT_NEAR(b.Size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 0.5f, 1e-5f);

    auto& line = world.CreateObject("Line").AddComponent<LineRenderer>();
    line.SetPositions({{0, 0, 0}});
    WorldDrawList list;
    FxRenderer::DrawAll(world, list);
    // The one entry is the sprite; a line needs two points to have a segment.
    EXPECT_EQ(list.Size(), 1u) << "a one-point line draws nothing";
    list.Clear();
    line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 3u);  // the sprite and two segments
    // Closing the loop adds a segment from the last point back to the first, so the list holds the
    // sprite and three segments.
    line.SetLoop(true);
    list.Clear();
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 4u);
    EXPECT_EQ(line.GetBounds().Max(), glm::vec3(1, 0, 1));

    // This object carries the sprite, so only the line's three segments remain.
    o.SetActive(false);
    list.Clear();
    FxRenderer::DrawAll(world, list);
    EXPECT_EQ(list.Size(), 3u) << "inactive renderers are not drawn";
}

TEST_F(EffectPoolTest, TrailsFollowTheObjectAgeOutAndClear) {
    SceneObject& o = world.CreateObject("Arrow");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.SetTrailTime(0.2f);
    trail.SetMinVertexDistance(0.1f);
    // Each move is 1 unit, well over the minimum distance of 0.1, so every frame leaves a point.
    for (int i = 0; i < 3; ++i) {
        o.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
        driver.RunFrames(1);
    }
    EXPECT_EQ(trail.PointCount(), 3u);
    driver.RunFrames(1);
    EXPECT_EQ(trail.PointCount(), 3u) << "standing still adds nothing";
    driver.RunFrames(4);
    // The object has stood still for five frames, 0.25 s, yet one point stays: an idle trail does
    // not shrink to nothing by age alone.
    EXPECT_EQ(trail.PointCount(), 1u) << "points older than 0.2 s are gone";
    // Moves once more, so that Clear has a fresh trail to remove, and Clear drops the last point
    // too.
    o.GetTransform().SetPosition({0, 0, 5});
    driver.RunFrames(1);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
}

}  // namespace
}  // namespace Engine
