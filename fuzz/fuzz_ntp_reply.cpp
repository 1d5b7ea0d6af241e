// The server clock's NTP reply: any datagram gives a UTC time or nothing (too short), and the
// time it gives lies in the 136 years an NTP era spans from 1900.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/online/ServerTimeManager.h"
#include "fuzz/FuzzInput.h"

using Quarn::Framework::DateTime;
using Quarn::Framework::DateTimeKind;
using Quarn::Main::ServerTimeManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> reply(data, data + size);
    const auto time = ServerTimeManager::ReadNtpReply(reply);
    if (time.has_value() != (size >= 48)) {
        Quarn::Fuzz::Fail("a datagram's length decided wrongly whether it is an NTP reply");
    }
    if (time) {
        static const DateTime first(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
        static const DateTime last(2036, 2, 8, 0, 0, 0, 0, DateTimeKind::Utc);
        if (*time < first || *time > last) {
            Quarn::Fuzz::Fail("an NTP reply gave a time outside its era");
        }
    }
    return 0;
}
