/*
 * Keeps the enabled effect renderers of every world in one shared list and gets their shapes into
 * a draw list. A renderer joins on enable and leaves on disable or destruction. Its shapes arrive
 * through its own late update, if its world has a Renderer, or through DrawAll, which needs none.
 */
#include "engine/render/fx/FxRenderer.h"

#include "engine/core/OrderedRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {
namespace {

// Enabled renderers in the order they were enabled; worlds are told apart when drawing.
OrderedRegistry<FxRenderer>& Live() {
    static OrderedRegistry<FxRenderer> live;
    return live;
}

}  // namespace

FxRenderer::FxRenderer() = default;

FxRenderer::~FxRenderer() {
    Live().Remove(livePosition_);
}

Color FxRenderer::DrawColor() const {
    return color_ * material_.GetColor("_Color");
}

Bounds FxRenderer::GetBounds() const {
    const Bounds local = GetLocalBounds();
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    const glm::vec3 lo = local.Min(), hi = local.Max();
    // The box starts with no size at the transformed centre, so the world origin is not pulled
    // into it.
    Bounds world(glm::vec3(m * glm::vec4(local.center, 1.0f)), glm::vec3(0.0f));
    // The bits of the index pick a corner: 5 (binary 101) takes hi.x, lo.y and hi.z. Rotation can
    // make any of the eight the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z);
        world.Encapsulate(glm::vec3(m * glm::vec4(p, 1.0f)));
    }
    return world;
}

void FxRenderer::OnEnable() {
    Live().Add(*this, livePosition_);
}

void FxRenderer::OnDisable() {
    Live().Remove(livePosition_);
}

void FxRenderer::OnLateUpdate() {
    if (!MayDraw()) {
        return;
    }
    if (Renderer* renderer = Renderer::For(GetWorld())) {
        Draw(renderer->WorldDraw());
    }
}

void FxRenderer::DrawAll(World& world, WorldDrawList& list) {
    // Walks a copy, so a renderer joining or leaving the list during a Draw does not invalidate
    // the loop's iterators.
    const std::vector<FxRenderer*> snapshot = Live().Items();
    for (const FxRenderer* renderer : snapshot) {
        if (&renderer->GetWorld() == &world && renderer->IsActiveAndEnabled()) {
            renderer->Draw(list);
        }
    }
}

size_t FxRenderer::CountLive(const World& world) {
    size_t count = 0;
    Live().ForEach([&](const FxRenderer& r) { count += &r.GetWorld() == &world ? 1 : 0; });
    return count;
}

}  // namespace Engine
