// Forward declarations of what the scroll helpers take, so their headers stay light.
#pragma once

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {
struct ScrollData;
class ScrollContainer;
}  // namespace Quarn::Game
