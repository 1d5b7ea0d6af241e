// Engine::CanvasSetting: a canvas's setting, read as its value, whose every write is counted.
#pragma once

#include "engine/ui/LayoutInputsRevision.h"

namespace Engine {

/// A setting of a canvas that the layout and the hit tests read (its mode, sorting, scaling):
/// it reads as a plain value and is set by assignment, and every assignment is counted in
/// CanvasSettingWrites, so that a frame in which no canvas was touched can be told without
/// comparing every canvas's settings with what was last read.
template <class T>
class CanvasSetting {
public:
    CanvasSetting(const T& value) : value_(value) {}  // NOLINT: initialised like the value
    CanvasSetting(const CanvasSetting&) = delete;     // a setting belongs to its canvas

    /// Another canvas's setting, as its value.
    CanvasSetting& operator=(const CanvasSetting& other) { return *this = other.value_; }

    CanvasSetting& operator=(const T& value) {
        value_ = value;
        CanvasSettingWrites::Bump();
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads as the value
    const T& Get() const { return value_; }

private:
    T value_;
};

}  // namespace Engine
