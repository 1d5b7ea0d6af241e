// Engine::RectMask: clips the drawing and hit testing of a subtree to a rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

/// Children of this object are drawn and hit only inside its rect (as seen on screen, axis
/// aligned). A scroll view's viewport carries one. Overlay canvases only.
class RectMask : public Component {
public:
    RectMask() { UiGeneration::Bump(); }
    ~RectMask() override { UiGeneration::Bump(); }
};

}  // namespace Engine
