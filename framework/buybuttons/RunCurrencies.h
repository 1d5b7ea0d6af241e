// RunCurrencies: the running game's own currencies, as the run hands them to the buy buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/attributes/PlayerAttribute.h"

namespace Quarn::BuyButton {

/// The currencies of the run's hero sheet (coins earned and spent inside a run). The run fills
/// this in at start-up (run/RunEntry.cpp), so a buy button prices in them without knowing the
/// run; without a run linked in, no name is such a currency.
struct RunCurrencies {
    /// Whether the name is a currency of the hero sheet, whether a run is going or not.
    bool (*isCurrency)(std::string_view name) = nullptr;
    /// The running game's attribute of that name; null without a running game. Throws
    /// std::invalid_argument, as the sheet does, for a name that is no such currency.
    Framework::PlayerAttribute<std::int64_t>* (*attribute)(std::string_view name) = nullptr;

    /// Called once by the run at start-up.
    static void Provide(const RunCurrencies& currencies);
    /// What the run provided (all null without a run).
    static const RunCurrencies& Provided();
    /// Whether the name is a currency of the hero sheet.
    static bool IsCurrency(std::string_view name);
};

}  // namespace Quarn::BuyButton
