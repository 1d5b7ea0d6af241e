// GameContent: the slot the content layer fills.
#include "app/GameContent.h"

#include <optional>

namespace Quarn::Main {

namespace {

std::optional<GameContent>& Slot() {
    static std::optional<GameContent> content;
    return content;
}

}  // namespace

void GameContent::Provide(const GameContent& content) {
    Slot() = content;
}

const GameContent* GameContent::Provided() {
    return Slot() ? &*Slot() : nullptr;
}

}  // namespace Quarn::Main
