// Engine::Image: a sprite (or a flat colour) drawn in a rect, optionally partly filled.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Draws the sprite named by its key (see SpriteLibrary; an empty key draws a flat colour
/// rectangle) tinted by its colour. A Filled image shows only fillAmount (0..1) of itself:
/// horizontally from the left or right, vertically from the bottom or top, or as a radial
/// sweep around the centre (cooldown masks). Its preferred size is the sprite's pixel size.
/// A RaycastFilter component on the same object can refuse pointer hits at chosen points.
class Image : public Graphic, public LayoutInput {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    const std::string& SpriteKey() const { return spriteKey_; }
    /// Sets the sprite by key (empty: flat colour).
    void SetSprite(std::string key);
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float FillAmount() const { return fillAmount_; }
    /// Sets the filled fraction, clamped to 0..1.
    void SetFillAmount(float amount);
    /// Resizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiPainter& painter, const Engine::Rect& rect, const Color& tint) override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    glm::ivec2 SpriteSize() const;
    void PopulateRadial(UiPainter& painter, const Engine::Rect& rect, TextureId texture,
                        const Color& tint);

    std::string spriteKey_;
    float fillAmount_ = 1.0f;
};

}  // namespace Engine
