// Engine::Graphic: the base of every UI element that draws.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

class RectTransform;
class UiPainter;

/// Something drawn inside a rect transform: an image or a text. It has a colour and a
/// raycastTarget switch: only raycast targets can receive pointers, and the topmost one under
/// a pointer takes it (what lies below does not see it). Needs a RectTransform on its object
/// (one is added when missing).
class Graphic : public Component {
public:
    /// Adds a RectTransform to the object when it has none.
    Graphic();
    ~Graphic() override { UiGeneration::Bump(); }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget = true;

    /// The rect transform of the object.
    RectTransform& Rect() const;
    /// Adds the geometry in local space for the given rectangle and tint (colour x alpha).
    virtual void Populate(UiPainter& painter, const Engine::Rect& rect, const Color& tint) = 0;
    /// Whether a local point counts as a hit; rect is the current local rect (inside it by
    /// default).
    virtual bool HitsLocalPoint(glm::vec2 local, const Engine::Rect& rect) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Marks the layout dirty when something that changes a preferred size changed.
    void MarkLayoutDirty();

private:
    Color color_ = Color::White();
    RectTransform* rect_ = nullptr;
};

}  // namespace Engine
