// EventArgText: one bus argument written as text, the way the receivers parse it.
#pragma once

#include <any>
#include <optional>
#include <string>

namespace Quarn::Event {

/// The text of a boxed bus argument: texts as they are, integers in decimal, flags as "True" or
/// "False", floating-point numbers in the invariant culture's shortest form. None for an empty
/// argument or a type the bus does not know how to write (the receiver then treats it as a text
/// that parses as nothing). Enumerations are written by their own subsystems' helpers first.
std::optional<std::string> EventArgText(const std::any& argument);

}  // namespace Quarn::Event
