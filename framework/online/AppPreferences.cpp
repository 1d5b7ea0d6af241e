// AppPreferences: where the online services find the preferences store.
#include "framework/online/AppPreferences.h"

#include "framework/playstate/PlayState.h"

namespace Quarn::Network {

Engine::Preferences* AppPreferences::override_ = nullptr;

Engine::Preferences* AppPreferences::Get() {
    if (override_ != nullptr) {
        return override_;
    }
    if (Main::PlayState::IsExist()) {
        return Main::PlayState::Instance()->services.preferences;
    }
    return nullptr;
}

// Saves the override it replaces before setting its own, so nested overrides restore in turn. They
// must end in reverse order of creation, or a store already replaced would be put back.
AppPreferences::Override::Override(Engine::Preferences& preferences) : previous_(override_) {
    override_ = &preferences;
}

AppPreferences::Override::~Override() {
    override_ = previous_;
}

}  // namespace Quarn::Network
