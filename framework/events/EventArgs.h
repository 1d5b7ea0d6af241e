// EventArgs: the untyped argument array that travels with a bus event.
#pragma once

#include <any>
#include <vector>

namespace Quarn::Event {

/// The arguments of one bus event, in the order its sender documents. Every handler of a
/// dispatch receives the same array object, so a handler that replaces an element changes it for
/// the handlers after it. Listeners check the count and the types they expect before use
/// (std::any_cast to a pointer returns null on a mismatch).
using EventArgs = std::vector<std::any>;

}  // namespace Quarn::Event
