/*
 * Files a component's shape in the frame's draw list at its world position, scaled size and
 * sorting order, and joins or leaves its world's renderer as it is enabled and disabled.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

void ShapeRenderer::Submit(WorldDrawList& list) const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LossyScale();
    const glm::vec3 center = t.Position() + offset;
    list.SetSortingOrder(sortingOrder);
    switch (shape) {
        case Shape::Box:
            // AddBox takes half extents: a size of 2 at scale 3 passes 3. The round shapes halve x
            // alone, as it is their diameter.
            list.AddBox(center, size * scale * 0.5f, t.Rotation(), color);
            break;
        case Shape::Sphere:
            list.AddSphere(center, size.x * scale.x * 0.5f, color);
            break;
        case Shape::Disc:
            list.AddDisc(center, size.x * scale.x * 0.5f, color);
            break;
        case Shape::Sprite:
            list.AddSprite(spriteKey, center, glm::vec2(size.x * scale.x, size.y * scale.y), color);
            break;
    }
    // Back to 0, so items added to the list next do not inherit this shape's order.
    list.SetSortingOrder(0);
}

void ShapeRenderer::OnEnable() {
    if (Renderer* r = Renderer::For(GetWorld())) {
        r->Register(*this);
    }
}

void ShapeRenderer::OnDisable() {
    if (rendererPosition_ >= 0) {
        if (Renderer* r = Renderer::For(GetWorld())) {
            r->Unregister(*this);
        }
        rendererPosition_ = -1;
    }
}

void ShapeRenderer::OnDestroy() {
    OnDisable();
}

}  // namespace Engine
