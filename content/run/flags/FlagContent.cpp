// FlagContent: the placeholder flag-gate group and its creator.
#include "content/run/flags/FlagContent.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "run/flags/FlagBuffItem.h"
#include "run/flags/FlagGroupCreator.h"

namespace Quarn::Content {
namespace {

// The lane is 1.6 wide: two flags leave a gap a hero's body cannot span.
constexpr std::array<float, 2> kFlagX{-0.45f, 0.45f};
constexpr float kFlagWidth = 0.6f;

// The part is a child of the flag, so its position is relative to the flag's. It is drawn but has
// no collider; contact is left to the volume on the flag object itself.
void AddShape(Engine::SceneObject& parent, const char* name, const glm::vec3& at,
              const glm::vec3& size, const Engine::Color& color) {
    Engine::SceneObject& part = parent.GetWorld().CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(at);
    auto& shape = part.AddComponent<Engine::ShapeRenderer>();
    shape.size = size;
    shape.color = color;
}

}  // namespace

// The manager is added before the loop so that each flag can be entered in its list as soon as it
// is built.
void BuildFlagGroup(Engine::SceneObject& root) {
    auto& group = root.AddComponent<Flag::FlagGroupManager>();
    for (std::size_t i = 0; i < kFlagX.size(); ++i) {
        Engine::SceneObject& flagObject =
            root.GetWorld().CreateObject("Flag" + std::to_string(i), &root);
        flagObject.GetTransform().SetLocalPosition({kFlagX[i], 0.0f, 0.0f});
        AddShape(flagObject, "Pole", {0.0f, 0.4f, 0.0f}, {0.05f, 1.6f, 0.05f},
                 Engine::Color{0.85f, 0.85f, 0.85f, 1.0f});
        AddShape(flagObject, "Banner", {0.0f, 0.9f, 0.0f}, {kFlagWidth, 0.45f, 0.03f},
                 Engine::Color{0.2f, 0.45f, 0.95f, 0.9f});
        auto& volume = flagObject.AddComponent<Engine::BoxCollider>();
        volume.SetSize({kFlagWidth, 2.0f, 0.3f});
        volume.SetTrigger(true);
        auto& flag = flagObject.AddComponent<Flag::FlagBuffItem>();
        // The index equals the flag's place in group.flags: 0 for the one at -0.45, 1 for the one
        // at 0.45. Keep both in the order of kFlagX.
        flag.groupIdx = static_cast<std::int32_t>(i);
        group.flags.emplace_back(&flag);
    }
}

Flag::FlagGroupCreator& BuildFlagGroupCreator(Engine::Scene& scene, Flag::FlagBuffDealer deal) {
    auto& creator = scene.CreateObject("FlagGroupCreator").AddComponent<Flag::FlagGroupCreator>();
    // The template keeps the builder, not a built group, so BuildFlagGroup fills the root of a
    // group when one is made from it.
    creator.flagGroupTemplate = Engine::ObjectTemplate("FlagGroup", BuildFlagGroup);
    // An empty deal is accepted and stored as it is; the training lane passes one.
    creator.GetRandomFlagBuff = std::move(deal);
    return creator;
}

}  // namespace Quarn::Content
