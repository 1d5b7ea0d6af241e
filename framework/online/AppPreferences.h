// AppPreferences: where the online services find the preferences store.
#pragma once

namespace Engine {
class Preferences;
}

namespace Quarn::Network {

/// The preferences store of the running app, as the app root was given it (MainManager's
/// services), or the one a test put in its place. The game-server client reaches the store
/// through here; the save keeper is given the same store when it is made, so that every reader
/// and writer shares one store. Main thread only.
class AppPreferences {
public:
    /// The store in use, or null when the app has none (no app root and no override).
    static Engine::Preferences* Get();

    /// Puts a store in place of the app's for its lifetime (tests).
    class Override {
    public:
        explicit Override(Engine::Preferences& preferences);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Engine::Preferences* previous_;
    };

private:
    static Engine::Preferences* override_;
};

}  // namespace Quarn::Network
