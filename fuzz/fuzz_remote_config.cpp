// The remote configuration file and the gift file, as the configuration manager reads what the
// configuration host sent: a text either gives a configuration or a std::exception (which keeps
// the last good one), never anything else.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "framework/online/GiftConfig.h"
#include "framework/online/MainConfig.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Quarn::Fuzz::TextOf(data, size);
    try {
        const Quarn::Network::MainConfig config(text, "1.2.0");
        (void)config.server_url();
    } catch (const std::exception&) {
    }
    try {
        const Quarn::Network::GiftConfig gifts(text);
        (void)gifts.gifts.size();
    } catch (const std::exception&) {
    }
    return 0;
}
