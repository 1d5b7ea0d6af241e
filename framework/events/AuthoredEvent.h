// AuthoredEvent: bus events named in authored data, sent only when the catalogue declares them.
#pragma once

#include <string_view>

namespace Quarn::Bus {

/// Sends the event an authored button or table names, with no payload, when the catalogue
/// declares the name; an undeclared name (a typo in data) is refused with a console error, so
/// nothing reaches the bus that the catalogue does not know. Receivers of declared events that
/// carry a payload say where they accept none.
void SendAuthored(std::string_view eventName);

}  // namespace Quarn::Bus
