// ObjectTemplate: a registered builder that makes one kind of scene object.
#include "engine/assets/ObjectTemplate.h"

#include <exception>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

// Makes a root object named after the key and lets the builder fill it, turning a missing builder
// or an exception into null plus an optional error text.
SceneObject* ObjectTemplate::Instantiate(World& world, SceneObject* parent,
                                         std::string* error) const {
    if (!builder_) {
        if (error != nullptr) {
            *error = "template \"" + key_ + "\" has no builder";
        }
        return nullptr;
    }
    // With a parent, the object is made in the parent's scene, which need not be the active one.
    SceneObject& root = parent != nullptr ? parent->GetScene().CreateObject(key_, parent)
                                          : world.CreateObject(key_);
    try {
        builder_(root);
        return &root;
    } catch (const std::exception& exception) {
        if (error != nullptr) {
            *error = "template \"" + key_ + "\" failed to build: " + exception.what();
        }
    } catch (...) {
        if (error != nullptr) {
            *error = "template \"" + key_ + "\" failed to build";
        }
    }
    // Deactivated first, because a destroyed object lasts until the end of the frame and a
    // half-built one should not stay active until then.
    root.SetActive(false);
    root.Destroy();
    return nullptr;
}

}  // namespace Engine
