// AdError: why an advertisement or consent operation failed.
#pragma once

#include <string>

namespace Engine {

/// An error of the advertisement or consent stand-in: a code and a message for the console.
struct AdError {
    enum class Code { Internal, InvalidRequest, Network, NoFill, AlreadyShown, NotReady };

    Code code = Code::Internal;
    std::string message;
};

}  // namespace Engine
