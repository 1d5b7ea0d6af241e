// ObjectTemplate: a registered builder that makes one kind of scene object.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class SceneObject;
class World;

/// An object template: a key and a builder function (registered from content/) that fills a
/// fresh root object with its children and components. Instantiating it makes a new root under
/// a parent (or in the active scene) and runs the builder; a builder that throws leaves nothing
/// behind. Templates are values; they are cheap to copy.
class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject& root)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string key, Builder builder)
        : key_(std::move(key)), builder_(std::move(builder)) {}

    /// The template's key (also the name of the objects it makes).
    const std::string& Key() const { return key_; }
    /// Whether it has a builder.
    bool IsValid() const { return static_cast<bool>(builder_); }
    /// Makes a new object under parent (or in world's active scene when null); returns null and
    /// fills error when the builder throws.
    SceneObject* Instantiate(World& world, SceneObject* parent, std::string* error = nullptr) const;

    bool operator==(const ObjectTemplate& other) const { return key_ == other.key_; }

private:
    std::string key_;
    Builder builder_;
};

}  // namespace Engine
