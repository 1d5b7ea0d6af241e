// LocaleInfo: one language the game can show, by code and native name.
#pragma once

#include <string>

namespace Engine {

/// A locale the localization service offers: its code as in the file name ("en", "zh-Hans") and
/// its name written in its own language ("English", "简体中文") for the language menu.
struct LocaleInfo {
    std::string code;
    std::string nativeName;

    bool operator==(const LocaleInfo&) const = default;
};

}  // namespace Engine
