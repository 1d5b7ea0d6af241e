// PlayerCultureHelper: the device's culture as found at start-up.
#pragma once

#include <string>

namespace Quarn::Main {

/// Holds the culture the device ran with before the app switched the process to the invariant
/// culture, for the few texts that want the player's own conventions.
class PlayerCultureHelper {
public:
    /// The device's culture name (for example "de_DE.UTF-8"; "C" when the device names none).
    static std::string PlayerCulture;

    /// The culture the process environment asks for, without changing anything.
    static std::string DeviceCulture();
    /// Stores the device's culture, then switches the process (C and C++ locales) to the
    /// invariant culture, so that numbers and dates are written and read alike everywhere.
    static void CaptureAndSwitchToInvariant();
};

}  // namespace Quarn::Main
