// AppPreferences: the preferences store the game-server client is made with.
#include "framework/online/AppPreferences.h"

namespace Quarn::Network {

Engine::Preferences* AppPreferences::current_ = nullptr;

Engine::Preferences* AppPreferences::Get() {
    return current_;
}

AppPreferences::Override::Override(Engine::Preferences& preferences) : previous_(current_) {
    current_ = &preferences;
}

AppPreferences::Override::~Override() {
    current_ = previous_;
}

}  // namespace Quarn::Network
