// Puts a play state in the play-state locator for as long as it lives, then binds the locator
// back to the app root: the decoy app roots of the tests hold one.
#pragma once

#include "app/MainManager.h"
#include "framework/playstate/PlayState.h"

namespace Quarn::Testing {

class PlayStateInLocator {
public:
    explicit PlayStateInLocator(Main::PlayState& state) {
        current_ = &state;
        Main::PlayState::Bind(
            {[] { return current_ != nullptr; }, []() -> Main::PlayState* { return current_; }});
    }
    ~PlayStateInLocator() {
        current_ = nullptr;
        Main::PlayState::Bind({&Main::MainManager::IsExist,
                               []() -> Main::PlayState* { return Main::MainManager::Instance(); }});
    }
    PlayStateInLocator(const PlayStateInLocator&) = delete;
    PlayStateInLocator& operator=(const PlayStateInLocator&) = delete;

private:
    static inline Main::PlayState* current_ = nullptr;
};

}  // namespace Quarn::Testing
