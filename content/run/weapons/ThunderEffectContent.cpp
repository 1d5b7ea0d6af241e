// ThunderEffectContent: the strike effects of the thunder arrow and thunder sword chains.
#include "content/run/weapons/ThunderEffectContent.h"

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/ShapeRenderer.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"

namespace Quarn::Content {

namespace {

// The bolt's length, shared by the three strikes; their looks vary only in colours and width.
constexpr float kBoltHeight = 3.0f;

// Core colours the bolt and glow the flash on the ground. Width sets the size of both, so a wider
// bolt brings a larger flash.
struct BoltLook {
    Engine::Color core;
    Engine::Color glow;
    float width;
};

// Each call adds one more renderer to the same object. The offset is what sets the shapes apart,
// as there are no child nodes to place.
void AddShape(Engine::SceneObject& root, Engine::ShapeRenderer::Shape shape, const glm::vec3& size,
              const glm::vec3& offset, Engine::Color color) {
    auto& renderer = root.AddComponent<Engine::ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.offset = offset;
    renderer.color = color;
}

// A bolt standing on its root, and a flash on the ground where it strikes, so a strike reads at
// a glance from the camera behind the hero. One object: strikes come by the hundred in a
// crowded fight.
void BuildBolt(Engine::SceneObject& root, const BoltLook& look) {
    using Shape = Engine::ShapeRenderer::Shape;
    // The flash is eight times the bolt's width: 0.64 for a 0.08 bolt and 0.96 for the red one's
    // 0.12.
    AddShape(root, Shape::Disc, glm::vec3(look.width * 8.0f), glm::vec3(0.0f), look.glow);
    // The box is centred on its offset, so raising it by half of 3.0 makes it reach from the
    // root's level up to 3.0.
    AddShape(root, Shape::Box, glm::vec3(look.width, kBoltHeight, look.width),
             glm::vec3(0.0f, kBoltHeight * 0.5f, 0.0f), look.core);
}

template <class Level, class Assign>
void ForEachLevel(const Game::ScrollContainer& catalogue, Assign assign) {
    // The catalogue is const, but its entries point to assets that are not, which is how the
    // levels can be changed through it. Entries that are not level chains are passed over, and so
    // are empty ones, because dynamic_cast turns a null pointer into null.
    for (const Game::ScrollData& entry : catalogue.AllEvents) {
        auto* chain = dynamic_cast<Game::BaseLevelScroll*>(entry.Config.get());
        if (chain == nullptr) {
            continue;
        }
        for (const auto& asset : chain->levelScrolls) {
            // Matches Level and anything derived from it, so one call reaches later levels that
            // build on the first.
            if (auto* level = dynamic_cast<Level*>(asset.get())) {
                assign(*level);
            }
        }
    }
}

}  // namespace

// The template is made once and then shared by the levels it is given to.
const Engine::ObjectTemplate& ThunderStrikeFxTemplate() {
    static const Engine::ObjectTemplate fx("ThunderStrikeFx", [](Engine::SceneObject& root) {
        BuildBolt(root, {Engine::Color{1.0f, 0.97f, 0.7f, 1.0f},
                         Engine::Color{1.0f, 0.85f, 0.2f, 0.45f}, 0.08f});
    });
    return fx;
}

const Engine::ObjectTemplate& RedThunderStrikeFxTemplate() {
    static const Engine::ObjectTemplate fx("RedThunderStrikeFx", [](Engine::SceneObject& root) {
        BuildBolt(root, {Engine::Color{1.0f, 0.75f, 0.7f, 1.0f},
                         Engine::Color{0.95f, 0.1f, 0.1f, 0.5f}, 0.12f});
    });
    return fx;
}

const Engine::ObjectTemplate& ThunderSwordStrikeFxTemplate() {
    static const Engine::ObjectTemplate fx("ThunderSwordStrikeFx", [](Engine::SceneObject& root) {
        BuildBolt(root, {Engine::Color{0.85f, 0.95f, 1.0f, 1.0f},
                         Engine::Color{0.35f, 0.55f, 1.0f, 0.45f}, 0.08f});
    });
    return fx;
}

// Should run before the strikes need their effects, as a level's empty slot is filled here. A null
// catalogue is accepted and does nothing.
void AuthorThunderEffects(const Game::ScrollContainer* catalogue) {
    if (catalogue == nullptr) {
        return;
    }
    ForEachLevel<Game::ThunderArrowLv1>(*catalogue, [](Game::ThunderArrowLv1& level) {
        // The two slots are checked separately: a level with its own normal strike but no red one
        // keeps the first and gets the second.
        if (!level.thunderFX.IsValid()) {
            level.thunderFX = ThunderStrikeFxTemplate();
        }
        if (!level.redThunderFX.IsValid()) {
            level.redThunderFX = RedThunderStrikeFxTemplate();
        }
    });
    // Sword levels have the same field name but receive the blue bolt, so they need a pass of
    // their own.
    ForEachLevel<Game::ThunderSwordLv1>(*catalogue, [](Game::ThunderSwordLv1& level) {
        if (!level.thunderFX.IsValid()) {
            level.thunderFX = ThunderSwordStrikeFxTemplate();
        }
    });
}

}  // namespace Quarn::Content
