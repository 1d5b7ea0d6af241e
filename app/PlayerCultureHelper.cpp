// PlayerCultureHelper: captures the device culture and switches to the invariant one.
#include "app/PlayerCultureHelper.h"

#include <clocale>
#include <locale>
#include <stdexcept>

namespace Quarn::Main {

std::string PlayerCultureHelper::PlayerCulture = "C";

std::string PlayerCultureHelper::DeviceCulture() {
    try {
        std::string name = std::locale("").name();
        return name.empty() ? std::string("C") : name;
    } catch (const std::runtime_error&) {
        // The environment names a locale this system does not have.
        return "C";
    }
}

void PlayerCultureHelper::CaptureAndSwitchToInvariant() {
    PlayerCulture = DeviceCulture();
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

}  // namespace Quarn::Main
