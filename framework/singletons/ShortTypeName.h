// ShortTypeName: a class's name without its namespaces, as objects are named after it.
#pragma once

#include <string>
#include <typeinfo>

namespace Quarn::Framework {

/// The unqualified name of a class ("Dispatcher" for Quarn::Event::Dispatcher), read from the
/// compiler's type information; a global manager's created object is named with it.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Quarn::Framework
