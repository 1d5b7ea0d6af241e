// InvalidOperationError: a call that is not valid for the object's kind or state.
#pragma once

#include <stdexcept>

namespace Quarn::Framework {

/// Raised when an operation is not valid for the object it was called on, such as taking the
/// difference of two texts or assigning a logged attribute directly.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Quarn::Framework
