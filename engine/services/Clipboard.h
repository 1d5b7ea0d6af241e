// Clipboard: text copy and paste (transfer codes, player ids).
#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// The system clipboard for text. With an SDL video subsystem up it uses SDL's clipboard; without
/// one (headless, tests) or when SDL refuses, it keeps the text in memory so copy then paste still
/// works inside the game.
class Clipboard {
public:
    /// Puts text on the clipboard.
    void SetText(std::string_view text);
    /// The clipboard's text (empty when there is none).
    std::string GetText() const;

private:
    std::string memory_;
};

}  // namespace Engine
