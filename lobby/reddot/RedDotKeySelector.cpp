// RedDotKeySelector: the key a badge is bound to, predefined or custom.
#include "lobby/reddot/RedDotKeySelector.h"

#include "lobby/reddot/RedDotKeys.h"

namespace Quarn::RedDot {

bool RedDotKeySelector::useCustomKey() const {
    return m_predefinedKey.find(RedDotKeys::kCustomKeyMarker) != std::string::npos;
}

void RedDotKeySelector::useCustomKey(bool use) {
    if (use) {
        m_predefinedKey = RedDotKeys::kCustomKeyHeader;
    }
}

bool RedDotKeySelector::IsKeyNotDefinedYet() const {
    return m_predefinedKey.find(RedDotKeys::kRuntimeKeyMarker) != std::string::npos;
}

const std::string& RedDotKeySelector::GetKey() const {
    return useCustomKey() ? m_customKey : m_predefinedKey;
}

}  // namespace Quarn::RedDot
