#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A mixer group that sources play through, with float parameters exposed by name (as a
/// sound designer would expose "Pitch" or "MusicVolume"). A parameter may drive an effect:
/// a volume in decibels (-80 dB and below is silence) or a pitch factor, both multiplying
/// into every source routed here. A pitch-shift parameter is kept and reported, but the
/// back ends change pitch only by resampling, so a shift that should hold the pitch while
/// the tempo changes is not heard.
class AudioMixer {
public:
    enum class Effect { None, VolumeDecibels, Pitch, PitchShift };

    explicit AudioMixer(std::string name);

    const std::string& Name() const { return name_; }

    /// Exposes a parameter with its default value; exposing a name again replaces it.
    void ExposeParameter(std::string name, float defaultValue, Effect effect = Effect::None);
    /// Sets an exposed parameter; false (and logged) when the name is not exposed.
    bool SetFloat(std::string_view name, float value);
    /// Reads an exposed parameter into `value`; false when the name is not exposed.
    bool GetFloat(std::string_view name, float& value) const;
    /// Returns a parameter to its default; false when the name is not exposed.
    bool ClearFloat(std::string_view name);
    /// The exposed parameter names, in the order they were exposed.
    std::vector<std::string> ParameterNames() const;

    /// Product of the volume effects as a linear factor.
    float VolumeFactor() const;
    /// Product of the pitch effects.
    float PitchFactor() const;
    /// Grows whenever a value changes, so sources know to re-apply volume.
    unsigned Revision() const { return revision_; }

private:
    struct Parameter {
        std::string name;
        float defaultValue = 0.0f;
        float value = 0.0f;
        Effect effect = Effect::None;
    };

    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::string name_;
    std::vector<Parameter> parameters_;
    unsigned revision_ = 0;
};

}  // namespace Engine
