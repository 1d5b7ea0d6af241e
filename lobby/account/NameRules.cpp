// NameRules: what a display name may be.
#include "lobby/account/NameRules.h"

// Measures and checks display names held as UTF-8. The length is counted from the lead bytes
// alone, while the characters are checked with one PCRE2 pattern that is compiled on first use and
// then shared. The code unit width must be defined before pcre2.h is included, since the header
// picks its 8-bit functions by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "engine/core/Log.h"

namespace Quarn::Lobby {
namespace {

using Code = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;

/// Letters and numbers by their Unicode properties; invalid UTF-8 never matches.
const pcre2_code* NamePattern() {
    static const Code code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        const auto pattern = reinterpret_cast<PCRE2_SPTR>(R"(^[\p{L}\p{N}_]+$)");
        pcre2_code* made =
            pcre2_compile(pattern, PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
        if (made == nullptr) {
            Engine::Log::Error("NameRules: the name pattern does not compile ({})", error);
        }
        return Code(made, &pcre2_code_free);
    }();
    return code.get();
}

}  // namespace

int Utf16Length(std::string_view text) {
    int units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            // Continuation bytes are skipped; a lead byte from 0xF0 starts a four-byte character,
            // which takes a surrogate pair. "a" plus one emoji gives 1 + 2 = 3.
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

bool IsValidNameText(std::string_view name) {
    const pcre2_code* pattern = NamePattern();
    // A pattern that failed to compile stays null for the whole run, so every name is then
    // refused.
    if (pattern == nullptr || name.empty()) {
        return false;
    }
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(pattern, nullptr);
    if (match == nullptr) {
        return false;
    }
    // No match and errors such as invalid UTF-8 both come back negative, so both refuse the name.
    const bool ok = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0,
                                0, match, nullptr) >= 0;
    pcre2_match_data_free(match);
    return ok;
}

}  // namespace Quarn::Lobby
