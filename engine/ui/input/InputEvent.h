// Engine::InputEvent: one raw input happening, as the platform or a test reports it.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace Engine {

/// The keys the game reads. Everything else arrives as Key::Other (and text as TextInput).
enum class Key : uint8_t {
    Other,
    Escape,
    F3,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    Enter,
    Backspace,
    Delete,
    Space,
    Home,
    End,
    Count
};

/// One input event. Screen positions are in pixels with the origin at the bottom-left corner
/// and y up (the UI's convention); the SDL source converts from window coordinates. Pointer 0
/// is the mouse; touches use 1 + their finger index.
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        TextInput,
        Quit,
        /// The app went to the background or came back (`on`: paused).
        ApplicationPause,
        /// The app's window lost or gained the focus (`on`: focused).
        ApplicationFocus
    };

    Type type = Type::PointerMove;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Other;
    std::string text;  ///< UTF-8, for TextInput
    bool on = false;   ///< for ApplicationPause and ApplicationFocus

    static InputEvent Down(glm::vec2 p, int id = 0) {
        return {Type::PointerDown, id, p, Key::Other, {}};
    }
    static InputEvent Up(glm::vec2 p, int id = 0) {
        return {Type::PointerUp, id, p, Key::Other, {}};
    }
    static InputEvent Move(glm::vec2 p, int id = 0) {
        return {Type::PointerMove, id, p, Key::Other, {}};
    }
    static InputEvent KeyPress(Key k) { return {Type::KeyDown, 0, {}, k, {}}; }
    static InputEvent KeyRelease(Key k) { return {Type::KeyUp, 0, {}, k, {}}; }
    static InputEvent Text(std::string t) {
        return {Type::TextInput, 0, {}, Key::Other, std::move(t)};
    }
    static InputEvent Pause(bool paused) {
        return {Type::ApplicationPause, 0, {}, Key::Other, {}, paused};
    }
    static InputEvent Focus(bool focused) {
        return {Type::ApplicationFocus, 0, {}, Key::Other, {}, focused};
    }
};

}  // namespace Engine
