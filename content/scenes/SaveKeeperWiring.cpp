// SaveKeeperWiring: the app's own services for the save keeper.
#include "content/scenes/SaveKeeperWiring.h"

#include <memory>

#include "framework/clock/TimeManager.h"
#include "framework/online/NetworkCryptography.h"
#include "framework/online/NetworkManager.h"

namespace Quarn::Content {

namespace {

// Holds no pointer to the manager, so making a GameClock does not touch TimeManager; each call
// does.
class GameClock final : public Common::SaveClock {
public:
    bool IsTimeValid() override { return Framework::TimeManager::Instance()->IsTimeValid(); }
    // Passes the manager's value on without checking IsTimeValid, so a caller that needs a valid
    // time asks that first.
    std::int32_t GetCurrentTimestamp() override {
        return Framework::TimeManager::Instance()->GetCurrentTimestamp();
    }
};

class NetworkAccount final : public Common::SaveAccount {
public:
    std::string UserID() const override { return Network::NetworkManager::Instance()->UserID(); }
    void SetNewID(const std::string& userID) override {
        Network::NetworkManager::Instance()->SetNewID(userID);
    }
};

}  // namespace

// The preferences pointer is passed on unchecked, so null goes into the services as it is.
// FromSettings runs during this call, so the IV has to be installed before it.
Common::SaveKeeperServices AppSaveKeeperServices(Engine::Preferences* preferences) {
    Common::SaveKeeperServices services;
    services.preferences = preferences;
    services.cipher = Network::SaveTextCipher::FromSettings();
    services.clock = std::make_shared<GameClock>();
    services.account = std::make_shared<NetworkAccount>();
    return services;
}

}  // namespace Quarn::Content
