#include <gtest/gtest.h>

#include "engine/render/fx/ParticleEmitter.h"

namespace Engine {
namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

ParticleEmitterSettings Burst(int count, float lifetime, float duration) {
    ParticleEmitterSettings s;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, count}};
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.duration = duration;
    return s;
}

TEST(ParticleEmitterTest, BurstLivesItsLifetimeAndTheEmitterThenDies) {
    ParticleEmitter e(Burst(12, 0.5f, 0.3f));
    e.Play();
    e.Simulate(0.1f, {0, 0, 0}, kIdentity);
    EXPECT_EQ(e.ParticleCount(), 12u);
    e.Simulate(0.25f, {0, 0, 0}, kIdentity);
    EXPECT_FALSE(e.IsEmitting()) << "past its 0.3 s duration";
    EXPECT_TRUE(e.IsAlive()) << "particles still fly";
    e.Simulate(0.2f, {0, 0, 0}, kIdentity);
    EXPECT_EQ(e.ParticleCount(), 12u) << "born at the end of the first step: aged 0.45 s";
    e.Simulate(0.06f, {0, 0, 0}, kIdentity);
    EXPECT_EQ(e.ParticleCount(), 0u);
    EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEmitterTest, RateEmitsEvenlyAndLoopingRepeatsBursts) {
    ParticleEmitterSettings s = Burst(5, 10.0f, 1.0f);
    s.rateOverTime = 20.0f;
    s.loop = true;
    s.maxParticles = 1000;
    ParticleEmitter e(s);
    e.Play();
    for (int i = 0; i < 49; ++i) {
        e.Simulate(0.04f, {0, 0, 0}, kIdentity);  // 1.96 s: two cycles begun
    }
    EXPECT_NEAR(static_cast<int>(e.ParticleCount()), 2 * 5 + 39, 1);
    EXPECT_TRUE(e.IsEmitting());
}

TEST(ParticleEmitterTest, StopKeepsOrClearsParticlesAndGravityPulls) {
    ParticleEmitterSettings s = Burst(3, 5.0f, 1.0f);
    s.gravity = {0.0f, -10.0f, 0.0f};
    s.speedMin = s.speedMax = 0.0f;
    ParticleEmitter e(s);
    e.Play();
    e.Simulate(0.01f, {0, 0, 0}, kIdentity);
    e.Stop();
    e.Simulate(1.0f, {0, 0, 0}, kIdentity);
    ASSERT_EQ(e.ParticleCount(), 3u);
    EXPECT_NEAR(e.Particles()[0].position.y, -10.0f, 1e-3f);
    e.Stop(true);
    EXPECT_EQ(e.ParticleCount(), 0u);
}

TEST(ParticleEmitterTest, SameSeedSameParticles) {
    ParticleEmitterSettings s = Burst(4, 1.0f, 1.0f);
    s.speedMin = 1.0f;
    s.speedMax = 3.0f;
    s.colorMin = Color{1, 0, 0, 1};
    s.colorMax = Color{0, 0, 1, 1};
    ParticleEmitter a(s, 9), b(s, 9);
    a.Play();
    b.Play();
    a.Simulate(0.1f, {1, 2, 3}, kIdentity);
    b.Simulate(0.1f, {1, 2, 3}, kIdentity);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (size_t i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].startColor, b.Particles()[i].startColor);
    }
}

}  // namespace
}  // namespace Engine
