/*
 * Drains SDL's event queue once per Pump and queues the matching events into Input, which holds
 * them until its next BeginFrame. Pump first works out the scale from window points to output
 * pixels, then hands each event to Take, which converts positions and maps keys. Focus and pause
 * are kept as state between pumps, so a change is announced once even when several SDL events
 * report it. A window event marks the cached window size as stale, and the next Pump reads it
 * again.
 */
#include "engine/ui/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/ui/input/Input.h"

namespace Engine {

namespace {

// Keycodes follow the keyboard layout, not the physical position of the key. An unlisted key still
// gives Key::Other, so its press and release are queued too.
Key MapKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDLK_F3:
            return Key::F3;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return Key::Other;
    }
}

}  // namespace

// While text input is off SDL sends no SDL_TEXTINPUT, so Take queues no typed text; key presses
// still arrive.
void SdlInputSource::SetTextInput(bool enabled) {
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Either cause alone keeps the app paused. If the window is minimised and the app then goes to the
// background, restoring the window queues nothing, because background_ still holds; the resume
// comes when both are false. paused_ is the state last announced here.
void SdlInputSource::FollowPause(Input& input) {
    const bool paused = minimised_ || background_;
    if (paused != paused_) {
        paused_ = paused;
        input.Queue(InputEvent::Pause(paused));
    }
}

void SdlInputSource::Pump(Input& input, glm::ivec2 outputSize) {
    // The window's size is read again only after an event of the window (it changes with
    // one: a resize, a move to another display), before SDL's sources are pumped, as when it
    // was read every frame.
    if (window_ != nullptr && windowSizeStale_) {
        SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
        // Cleared before the events are taken, so a window event met below sets it again for the
        // next pump.
        windowSizeStale_ = false;
    }
    // Stays 1 without a window or with a zero size, which also keeps the division below from
    // dividing by zero.
    glm::vec2 scale(1.0f);
    if (window_ != nullptr && windowSize_.x > 0 && windowSize_.y > 0) {
        // A window 400 points wide with an 800 pixel output gives a scale of 2.
        scale = glm::vec2(static_cast<float>(outputSize.x) / windowSize_.x,
                          static_cast<float>(outputSize.y) / windowSize_.y);
    }
    windowChanged_ = false;
    // One pump of SDL's sources, then the queue taken in batches: polling event by event
    // pumps again and marks the end of each round with an event of SDL's own.
    SDL_PumpEvents();
    SDL_Event events[16];
    for (;;) {
        // SDL_GETEVENT removes what it returns, and this call does not pump by itself.
        const int n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < n; ++i) {
            Take(input, events[i], scale, outputSize);
        }
        // A short batch means the queue is empty: 40 events come as 16, 16 and 8. An error returns
        // a negative count, which skips the inner loop and ends here too.
        if (n < 16) {
            break;
        }
    }
}

void SdlInputSource::Take(Input& input, const SDL_Event& e, glm::vec2 scale,
                          glm::ivec2 outputSize) {
    const float height = static_cast<float>(outputSize.y);
    auto fromWindow = [&](float x, float y) {
        // Flips y: with height 1600 and scale 2, y = 100 becomes 1600 - 200 = 1400.
        return glm::vec2(x * scale.x, height - y * scale.y);
    };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the output
    // size and need no scale.
    auto fromTouch = [&](float nx, float ny) {
        return glm::vec2(nx * static_cast<float>(outputSize.x), height - ny * height);
    };
    {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                input.Queue(InputEvent{InputEvent::Type::Quit});
                break;
            case SDL_WINDOWEVENT:
                windowSizeStale_ = true;
                windowChanged_ = true;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_FOCUS_GAINED: {
                        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        // focused_ starts true, so a first focus gain queues nothing.
                        if (focused != focused_) {
                            focused_ = focused;
                            input.Queue(InputEvent::Focus(focused));
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        FollowPause(input);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        FollowPause(input);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                FollowPause(input);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                FollowPause(input);
                break;
            case SDL_APP_LOWMEMORY:
                // When already paused, the pause has been announced and a resume would be wrong.
                // paused_ is left alone because the pair ends where it began.
                if (!paused_) {
                    input.Queue(InputEvent::Pause(true));
                    input.Queue(InputEvent::Pause(false));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Fingers are reported by the SDL_FINGER events below, and only the left button
                // acts as pointer 0.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                input.Queue(e.type == SDL_MOUSEBUTTONDOWN
                                ? InputEvent::Down(fromWindow(static_cast<float>(e.button.x),
                                                              static_cast<float>(e.button.y)))
                                : InputEvent::Up(fromWindow(static_cast<float>(e.button.x),
                                                            static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                input.Queue(InputEvent::Move(
                    fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
                break;
            case SDL_FINGERDOWN:
                // Adding 1 keeps fingers clear of the mouse's 0: finger 0 becomes pointer 1. Up
                // and motion must use the same formula, or a release would not match its press.
                input.Queue(InputEvent::Down(fromTouch(e.tfinger.x, e.tfinger.y),
                                             1 + static_cast<int>(e.tfinger.fingerId & 0xffff)));
                break;
            case SDL_FINGERUP:
                input.Queue(InputEvent::Up(fromTouch(e.tfinger.x, e.tfinger.y),
                                           1 + static_cast<int>(e.tfinger.fingerId & 0xffff)));
                break;
            case SDL_FINGERMOTION:
                input.Queue(InputEvent::Move(fromTouch(e.tfinger.x, e.tfinger.y),
                                             1 + static_cast<int>(e.tfinger.fingerId & 0xffff)));
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped except for Backspace, so holding that key keeps queuing
                // presses.
                if (e.key.repeat == 0) {
                    input.Queue(InputEvent::KeyPress(MapKey(e.key.keysym.sym)));
                } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    input.Queue(InputEvent::KeyPress(Key::Backspace));
                }
                break;
            case SDL_KEYUP:
                input.Queue(InputEvent::KeyRelease(MapKey(e.key.keysym.sym)));
                break;
            case SDL_TEXTINPUT:
                input.Queue(InputEvent::Text(e.text.text));
                break;
            default:
                break;
        }
    }
}

}  // namespace Engine
