// Engine::LayoutInputsRevision and Engine::CanvasSettingWrites: counts of the changes to what
// the UI layout and hit tests read of canvases that no other count tells.
#pragma once

#include <atomic>
#include <cstdint>

namespace Engine {

/// A count that only grows, read to tell whether anything it counts happened since an earlier
/// read. Worlds on other threads (tests) bump it too; each compares only its own reads.
template <class Tag>
class UiChangeCount {
public:
    static uint64_t Current() { return value_.load(std::memory_order_relaxed); }
    static void Bump() { value_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> value_{1};
};

/// On most frames nothing the layout reads has changed, and it passes the whole frame over
/// when none of the counts of what it reads has moved since its last pass (the canvases
/// registered, UI components made or destroyed, parents, rect marks, rects made, canvas
/// settings written, the screen). This count takes the rest: a fit that gave a canvas another
/// screen (its scale follows the screen and the settings), a change to a canvas's own rect
/// that its dirty flag does not show (a rect under a parent rect, or one placed by a rebuild),
/// and a rect destroyed.
using LayoutInputsRevision = UiChangeCount<struct LayoutInputsTag>;

/// Every write of a canvas's settings anywhere (CanvasSetting): its mode, sorting and scaling.
using CanvasSettingWrites = UiChangeCount<struct CanvasSettingWritesTag>;

}  // namespace Engine
