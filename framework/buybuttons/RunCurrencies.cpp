// RunCurrencies: the slot the run fills.
#include "framework/buybuttons/RunCurrencies.h"

namespace Quarn::BuyButton {

namespace {

// Built on first use, so it already exists when Provide or a query runs during another file's
// static initialisation; both pointers are null until Provide copies a table in.
RunCurrencies& Slot() {
    static RunCurrencies currencies;
    return currencies;
}

}  // namespace

void RunCurrencies::Provide(const RunCurrencies& currencies) {
    Slot() = currencies;
}

const RunCurrencies& RunCurrencies::Provided() {
    return Slot();
}

bool RunCurrencies::IsCurrency(std::string_view name) {
    return Slot().isCurrency != nullptr && Slot().isCurrency(name);
}

}  // namespace Quarn::BuyButton
