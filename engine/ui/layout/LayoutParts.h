// Engine::LayoutParts: the per-rebuild cache of each rect's layout components (internal).
#pragma once

#include "engine/ui/RectTransform.h"

namespace Engine {

/// Finding a rect's layout sources and controllers means walking its components, which a
/// group would otherwise do for every child on every pass. During a rebuild each rect's roles
/// are found once and reused; outside a rebuild they are found afresh on each call.
class LayoutParts {
public:
    /// The roles of a rect's object's enabled components.
    static const RectTransform::LayoutParts& Of(const RectTransform& rect);
    /// Starts a rebuild: caches made from now on stay valid until EndRebuild.
    static void BeginRebuild();
    static void EndRebuild();
    /// Whether a rebuild is running (groups placing children do not mark layouts dirty).
    static bool Rebuilding();
};

}  // namespace Engine
