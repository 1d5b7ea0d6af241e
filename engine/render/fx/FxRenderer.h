#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/fx/MaterialValues.h"

namespace Engine {

class WorldDrawList;
class World;

/// The base of the effect renderers (sprites, lines, trails, particles): a colour, the
/// instance's own material values, bounds, and drawing into the world draw list. After the
/// frame's updates each enabled renderer on an active object adds itself to the draw list of
/// the world's Renderer, when the world has one; DrawAll does the same into any list. The
/// drawing reads the renderer's state and changes nothing, so effect logic runs and is
/// tested without any drawing.
class FxRenderer : public Component {
public:
    FxRenderer();
    ~FxRenderer() override;

    /// Base colour; the material's "_Color" tints it.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// This instance's material values.
    MaterialValues& Material() { return material_; }
    const MaterialValues& Material() const { return material_; }
    /// The colour as drawn: base colour times the "_Color" tint.
    Color DrawColor() const;

    /// Extent in the object's local space.
    virtual Bounds GetLocalBounds() const = 0;
    /// Extent in the world now.
    virtual Bounds GetBounds() const;
    /// Adds the renderer's shapes to the frame's list.
    virtual void Draw(WorldDrawList& list) const = 0;
    /// False when Draw would add nothing now (an emitter without particles, a sprite without
    /// an image): the frame's drawing passes the renderer by without finding its Renderer.
    virtual bool MayDraw() const { return true; }

    /// Draws every live renderer of `world`.
    static void DrawAll(World& world, WorldDrawList& list);
    /// Live renderers of `world` (for tests).
    static size_t CountLive(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Color color_ = Color::White();
    MaterialValues material_;
    int livePosition_ = -1;  // in the list of enabled renderers
};

}  // namespace Engine
