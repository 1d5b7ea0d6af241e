// QuarnLocalization: the one way game code turns a text key into the player's language.
#include "framework/text/QuarnLocalization.h"

#include "engine/services/Localization.h"

namespace Quarn::Localization {

namespace {

Engine::Localization*& BoundService() {
    static Engine::Localization* service = nullptr;
    return service;
}

}  // namespace

std::string QuarnLocalization::Get(std::string_view key) {
    if (Engine::Localization* service = BoundService()) {
        if (auto text = service->Find(key, "Default")) {
            return std::string(*text);
        }
    }
    return std::string(key);
}

void QuarnLocalization::SetService(Engine::Localization* service) {
    BoundService() = service;
}

Engine::Localization* QuarnLocalization::Service() {
    return BoundService();
}

}  // namespace Quarn::Localization
