// Engine::LayoutRebuilder: runs the layout passes over a UI subtree.
#pragma once

namespace Engine {

class RectTransform;

/// Rebuilds a subtree's layout at once, in the four passes layout needs: horizontal inputs
/// (children before parents, so a group can sum its children), horizontal sizes (parents
/// before children, fitters before groups on one object), then the same two passes for the
/// vertical axis, so heights can depend on the widths just set (wrapped text). The UI runs it
/// for dirty canvases each frame; call it directly when code needs sizes at once.
class LayoutRebuilder {
public:
    /// Rebuilds the layout of rect and everything below it.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace Engine
