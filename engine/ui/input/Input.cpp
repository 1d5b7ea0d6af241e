/*
 * Turns queued input events into per-frame pointer, key and text state that the query methods
 * read. BeginFrame must run once per frame before those queries: it drops the last frame's
 * one-frame flags, takes over the pending events and replays them in order. Pointer id 0 is the
 * mouse and other ids are touches; the list is left sorted by id, which Primary and GetTouch rely
 * on.
 */
#include "engine/ui/input/Input.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

// The leading move puts the pointer at the target before the press, so the press itself adds no
// delta.
void Input::QueueClick(glm::vec2 position, int pointerId) {
    Queue(InputEvent::Move(position, pointerId));
    Queue(InputEvent::Down(position, pointerId));
    Queue(InputEvent::Up(position, pointerId));
}

PointerState* Input::Find(int id) {
    for (PointerState& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// A released touch stays listed for the frame of its release, so GetPointerUp and TouchCount still
// see it, and goes at the next call.
void Input::BeginFrame() {
    // Pointers released last frame are forgotten; the mouse stays so its position is known.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.held && p.id != 0; });
    for (PointerState& p : pointers_) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
        p.delta = {0.0f, 0.0f};
    }
    keyDown_.fill(false);
    text_.clear();
    frameEvents_.clear();
    // The swap leaves pending_ empty, so no event is replayed in a later frame.
    frameEvents_.swap(pending_);

    for (const InputEvent& e : frameEvents_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::PointerUp: {
                PointerState* p = Find(e.pointerId);
                if (p == nullptr) {
                    pointers_.push_back(PointerState{});
                    p = &pointers_.back();
                    p->id = e.pointerId;
                    // Starting at the event's own position keeps a new pointer's first delta at
                    // zero instead of a jump from the origin.
                    p->position = e.position;
                }
                // Deltas add up over the frame: moves from (10, 10) to (14, 10) and then (14, 13)
                // give (4, 3).
                p->delta += e.position - p->position;
                p->position = e.position;
                if (e.type == InputEvent::Type::PointerDown) {
                    p->held = true;
                    p->pressedThisFrame = true;
                    p->dragging = false;
                    p->pressPosition = e.position;
                } else if (e.type == InputEvent::Type::PointerUp) {
                    // An up without a held press reports no release.
                    if (p->held) {
                        p->releasedThisFrame = true;
                    }
                    p->held = false;
                } else if (p->held && !p->dragging &&
                           glm::distance(p->position, p->pressPosition) >= dragThreshold) {
                    // Distance is measured from the press position, so slow movement still adds up
                    // to a drag. The flag outlasts the release until the next press, hence the
                    // held check in IsDragging.
                    p->dragging = true;
                }
                break;
            }
            case InputEvent::Type::KeyDown:
                // A key pressed and released within one frame still reads as down here, though no
                // longer as held.
                keyDown_[static_cast<size_t>(e.key)] = true;
                keyHeld_[static_cast<size_t>(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                keyHeld_[static_cast<size_t>(e.key)] = false;
                break;
            case InputEvent::Type::TextInput:
                text_ += e.text;
                break;
            case InputEvent::Type::Quit:
                quit_ = true;
                break;
            case InputEvent::Type::ApplicationPause:
            case InputEvent::Type::ApplicationFocus:
                break;  // the UI system hands them to the world's hooks
        }
    }
    // With touches 5 and 3 down, 3 becomes primary whatever order they arrived in.
    std::sort(pointers_.begin(), pointers_.end(),
              [](const PointerState& a, const PointerState& b) { return a.id < b.id; });
    if (const PointerState* p = Primary()) {
        lastPrimaryPosition_ = p->position;
    }
}

const PointerState* Input::Primary() const {
    // A touch, when there is one, is the primary pointer; otherwise the mouse.
    for (const PointerState& p : pointers_) {
        if (p.id != 0) {
            return &p;
        }
    }
    return pointers_.empty() ? nullptr : &pointers_.front();
}

bool Input::GetPointerDown() const {
    for (const PointerState& p : pointers_) {
        if (p.pressedThisFrame) {
            return true;
        }
    }
    return false;
}

bool Input::GetPointerHeld() const {
    const PointerState* p = Primary();
    return p != nullptr && p->held;
}

bool Input::GetPointerUp() const {
    for (const PointerState& p : pointers_) {
        if (p.releasedThisFrame) {
            return true;
        }
    }
    return false;
}

glm::vec2 Input::PointerPosition() const {
    // Remembered separately, so the position survives after the last touch is forgotten.
    return lastPrimaryPosition_;
}

glm::vec2 Input::PointerDelta() const {
    const PointerState* p = Primary();
    return p != nullptr ? p->delta : glm::vec2(0.0f);
}

bool Input::IsDragging() const {
    const PointerState* p = Primary();
    return p != nullptr && p->held && p->dragging;
}

int Input::TouchCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const PointerState& p) { return p.id != 0; }));
}

const PointerState& Input::GetTouch(int index) const {
    static const PointerState kNone{};
    int i = 0;
    for (const PointerState& p : pointers_) {
        // The index counts touches only: with ids 0, 3 and 7, index 1 gives 7. An index out of
        // range gives the shared default state.
        if (p.id != 0 && i++ == index) {
            return p;
        }
    }
    return kNone;
}

}  // namespace Engine
