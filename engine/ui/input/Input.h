// Engine::Input: per-frame pointer, touch and keyboard state.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/input/InputEvent.h"

namespace Engine {

/// The state of one pointer (the mouse or a touch) for the current frame.
struct PointerState {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  ///< movement during this frame
    bool held = false;      ///< down now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool dragging = false;  ///< moved past the drag threshold since it went down
};

/// The input state the game reads each frame. Events are queued (by the SDL source or by a
/// test, through the same calls) and applied together at the start of a frame by BeginFrame,
/// so "pressed this frame" and "released this frame" hold for exactly one frame and a test
/// drives input the way the platform does. The frame's events stay readable for the UI's
/// pointer routing until the next BeginFrame.
class Input {
public:
    /// Queues an event for the next frame.
    void Queue(InputEvent event) { pending_.push_back(std::move(event)); }
    /// Queues a press and a release at one point (a tap), both applied in the next frame.
    void QueueClick(glm::vec2 position, int pointerId = 0);
    /// Applies the queued events and resets the per-frame flags; call once per frame, first.
    void BeginFrame();

    /// The events applied by the last BeginFrame, in order.
    const std::vector<InputEvent>& FrameEvents() const { return frameEvents_; }
    /// Whether the primary pointer (mouse or first touch) went down this frame.
    bool GetPointerDown() const;
    /// Whether the primary pointer is held down.
    bool GetPointerHeld() const;
    /// Whether the primary pointer was released this frame.
    bool GetPointerUp() const;
    /// Position of the primary pointer (last known).
    glm::vec2 PointerPosition() const;
    /// Movement of the primary pointer during this frame.
    glm::vec2 PointerDelta() const;
    /// Whether the primary pointer is dragging.
    bool IsDragging() const;
    /// All pointers known this frame (held, or released this frame), mouse first.
    const std::vector<PointerState>& Pointers() const { return pointers_; }
    /// Number of touches (not the mouse) held or released this frame.
    int TouchCount() const;
    /// Touch i of TouchCount(), in id order.
    const PointerState& GetTouch(int index) const;
    /// Whether a key went down this frame.
    bool GetKeyDown(Key key) const { return keyDown_[static_cast<size_t>(key)]; }
    /// Whether a key is held.
    bool GetKey(Key key) const { return keyHeld_[static_cast<size_t>(key)]; }
    /// UTF-8 text typed this frame.
    const std::string& TextThisFrame() const { return text_; }
    /// Whether the platform asked to quit (window closed).
    bool QuitRequested() const { return quit_; }

    /// Pixels a pointer must move from its press point before it counts as dragging.
    float dragThreshold = 10.0f;

private:
    PointerState* Find(int id);
    const PointerState* Primary() const;

    std::vector<InputEvent> pending_;
    std::vector<InputEvent> frameEvents_;
    std::vector<PointerState> pointers_;
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{};
    std::string text_;
    glm::vec2 lastPrimaryPosition_{0.0f};
    bool quit_ = false;
};

}  // namespace Engine
