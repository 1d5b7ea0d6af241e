// AppPreferences: the preferences store the game-server client is made with.
#pragma once

namespace Engine {
class Preferences;
}

namespace Quarn::Network {

/// The preferences store of the running app, put in place by the app run that owns it
/// (GameApp, for its whole life) or by a test in its place. Only the game-server client reads
/// it: the network manager is made on first use by whichever feature asks first, so nobody is
/// there to hand it the store. Every other user is given the store where it is made (the save
/// keeper by the start scene, the lobby's panels by their templates). Main thread only.
class AppPreferences {
public:
    /// The store in use, or null when none is in place.
    static Engine::Preferences* Get();

    /// Puts a store in place for its lifetime; the one before comes back at its end.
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
    static Engine::Preferences* current_;
};

}  // namespace Quarn::Network
