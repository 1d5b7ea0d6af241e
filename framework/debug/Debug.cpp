// Debug: caller tags, class colours and object paths for the console.
#include "framework/debug/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Diagnostics {

namespace {

// FNV-1a: any stable text hash serves, as long as a name always gets the same colour.
std::uint32_t HashOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// The end of the parameter list's opening parenthesis of a signature, skipping the parentheses
// of a return type such as "void (*)(int)".
std::size_t NameEnd(std::string_view signature) {
    int depth = 0;
    for (std::size_t i = signature.size(); i-- > 0;) {
        if (signature[i] == ')') {
            ++depth;
        } else if (signature[i] == '(') {
            if (--depth == 0) {
                return i;
            }
        }
    }
    return std::string_view::npos;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& Debug::CustomClassColors() {
    static const std::map<std::string, std::string, std::less<>> colors = {
        {"MainManager", "#FFFF00"}, {"NetworkManager", "#800080"}, {"UIManager", "#00FF00"}};
    return colors;
}

std::string Debug::ClassNameOfFunction(std::string_view functionName) {
    const std::size_t end = NameEnd(functionName);
    if (end == std::string_view::npos) {
        return "Unknown";
    }
    std::string_view qualified = functionName.substr(0, end);
    // Drop the return type: the qualified name is the last space-free run (template arguments
    // of the class may hold spaces, so count angle brackets).
    int angle = 0;
    std::size_t start = 0;
    for (std::size_t i = qualified.size(); i-- > 0;) {
        const char c = qualified[i];
        if (c == '>') {
            ++angle;
        } else if (c == '<') {
            --angle;
        } else if (c == ' ' && angle == 0) {
            start = i + 1;
            break;
        }
    }
    qualified = qualified.substr(start);
    std::vector<std::string_view> parts;
    angle = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i + 1 < qualified.size(); ++i) {
        if (qualified[i] == '<') {
            ++angle;
        } else if (qualified[i] == '>') {
            --angle;
        } else if (angle == 0 && qualified[i] == ':' && qualified[i + 1] == ':') {
            parts.push_back(qualified.substr(from, i - from));
            from = i + 2;
            ++i;
        }
    }
    if (parts.empty()) {
        return "Unknown";
    }
    std::string_view owner = parts.back();
    // A class template's name without its arguments; a lambda's enclosing frame is no class.
    owner = owner.substr(0, owner.find('<'));
    if (owner.empty() || owner.front() == '{' || owner.find('(') != std::string_view::npos) {
        return "Unknown";
    }
    // A namespace looks like a class here; the game's namespaces start with "Quarn" or are
    // nested under it, classes are what follows them.
    if (parts.size() == 1 && owner == "Quarn") {
        return "Unknown";
    }
    static constexpr std::string_view kNamespaces[] = {
        "Quarn",       "Engine",  "Main",  "Game",  "Common", "Framework",  "Dialog",
        "BuyButton",   "Login",   "Audio", "Store", "Lobby",  "QuarnQuest", "Notifier",
        "Diagnostics", "Network", "Event", "Save",  "Res",    "Item",       "Localization",
        "Log",         "Content", "std",   "detail"};
    if (std::find(std::begin(kNamespaces), std::end(kNamespaces), owner) != std::end(kNamespaces)) {
        return "Unknown";
    }
    return std::string(owner);
}

std::string Debug::GetCallerClassName(const std::source_location& caller) {
    return ClassNameOfFunction(caller.function_name());
}

std::string Debug::ColorFromChannels(unsigned r, unsigned g, unsigned b) {
    double red = r;
    double green = g;
    double blue = b;
    const double brightness = (red * 0.299 + green * 0.587 + blue * 0.114) / 255.0;
    if (brightness > 0.0 && brightness < 0.5) {
        const double factor = 0.5 / brightness;
        red = std::min(255.0, red * factor);
        green = std::min(255.0, green * factor);
        blue = std::min(255.0, blue * factor);
    } else if (brightness > 1.0) {
        red /= brightness;
        green /= brightness;
        blue /= brightness;
    }
    return fmt::format("#{:02X}{:02X}{:02X}", static_cast<unsigned>(red),
                       static_cast<unsigned>(green), static_cast<unsigned>(blue));
}

std::string Debug::GenerateColorFromClassName(std::string_view className) {
    const std::uint32_t hash = HashOf(className);
    return ColorFromChannels((hash >> 16) & 0xFF, (hash >> 8) & 0xFF, hash & 0xFF);
}

std::string Debug::GetClassColor(const std::string& className) {
    const auto& fixed = CustomClassColors();
    if (const auto found = fixed.find(className); found != fixed.end()) {
        return found->second;
    }
    return GenerateColorFromClassName(className);
}

std::string Debug::GetHierarchy(const Engine::SceneObject& object) {
    std::vector<std::string> names;
    for (const Engine::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        names.push_back(at->Name());
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) {
            path += '/';
        }
        path += *name;
    }
    return path;
}

std::string Debug::Tag(std::string_view message, const std::source_location& caller) {
    const std::string className = GetCallerClassName(caller);
    return fmt::format("<color={}>[{}]</color> {}", GetClassColor(className), className, message);
}

void Debug::Log(std::string_view message, std::source_location caller) {
    Engine::Log::Info("{}", Tag(message, caller));
}

void Debug::LogWarning(std::string_view message, std::source_location caller) {
    Engine::Log::Warning("{}", Tag(message, caller));
}

void Debug::LogError(std::string_view message, std::source_location caller) {
    Engine::Log::Error("{}", Tag(message, caller));
}

}  // namespace Quarn::Diagnostics
