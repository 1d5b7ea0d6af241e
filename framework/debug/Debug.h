// Debug: console logging tagged with the calling class in a colour of its own.
#pragma once

#include <map>
#include <source_location>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Quarn::Diagnostics {

/// A development aid: writes a message to the engine console at one of its three levels, tagged
/// "<color=#RRGGBB>[Caller]</color> " with the class whose member function called it, so that the
/// console of a busy frame can be read by who said what. A few classes have fixed colours; every
/// other class gets one derived from its name, brightened when it would be too dark to read on a
/// dark console. Nothing in the game depends on it.
class Debug {
public:
    /// Writes the tagged message as a console message.
    static void Log(std::string_view message,
                    std::source_location caller = std::source_location::current());
    /// Writes the tagged message as a console warning.
    static void LogWarning(std::string_view message,
                           std::source_location caller = std::source_location::current());
    /// Writes the tagged message as a console error.
    static void LogError(std::string_view message,
                         std::source_location caller = std::source_location::current());

    /// The class that declares the calling function ("MainManager" for
    /// "void Quarn::Main::MainManager::OnStart()"), or "Unknown" for a free function.
    static std::string GetCallerClassName(const std::source_location& caller);
    /// The class name of a function signature as the compiler writes it.
    static std::string ClassNameOfFunction(std::string_view functionName);
    /// The fixed colour of a class, else one made from its name ("#RRGGBB").
    static std::string GetClassColor(const std::string& className);
    /// A readable colour from a class name's hash.
    static std::string GenerateColorFromClassName(std::string_view className);
    /// The colour of three channels after the brightness rule (for tests of the rule).
    static std::string ColorFromChannels(unsigned r, unsigned g, unsigned b);
    /// The names from the root down to the object, joined by "/".
    static std::string GetHierarchy(const Engine::SceneObject& object);

    /// The classes with fixed colours.
    static const std::map<std::string, std::string, std::less<>>& CustomClassColors();

private:
    static std::string Tag(std::string_view message, const std::source_location& caller);
};

}  // namespace Quarn::Diagnostics
