// RedDotKeySelector: the key a badge is bound to, predefined or custom.
#pragma once

#include <string>

namespace Quarn::RedDot {

/// A badge's choice of key: one of the catalogue's keys, or a custom key, or "given at run
/// time". The markers of RedDotKeys in the predefined key say which.
struct RedDotKeySelector {
    std::string m_predefinedKey;
    std::string m_customKey;

    /// Whether the custom key is the one in use.
    bool useCustomKey() const;
    /// Switching on stores the custom-key header as the predefined key; off changes nothing.
    void useCustomKey(bool use);
    /// Whether the key is only given at run time (the badge waits for its screen's Setup).
    bool IsKeyNotDefinedYet() const;
    /// The key in use: the custom key when switched on, else the predefined key.
    const std::string& GetKey() const;
};

}  // namespace Quarn::RedDot
