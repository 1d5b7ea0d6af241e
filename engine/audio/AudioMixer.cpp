/*
 * Keeps a mixer's named float parameters and folds those with a volume or pitch effect into two
 * factors that sources multiply in. The setters look a parameter up with Find and bump revision_,
 * while the factors are computed afresh from parameters_ on each call. AudioSystem::OnUpdate
 * compares that revision with the one a source last applied, so a change reaches playing voices
 * without the mixer knowing its sources.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

void AudioMixer::ExposeParameter(std::string name, float defaultValue, Effect effect) {
    // A replaced entry keeps its place in the order but loses any value set since. The pointer
    // from Find holds only until parameters_ next grows.
    if (Parameter* existing = Find(name)) {
        *existing = Parameter{std::move(name), defaultValue, defaultValue, effect};
    } else {
        parameters_.push_back(Parameter{std::move(name), defaultValue, defaultValue, effect});
    }
    ++revision_;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = Find(name);
    if (p == nullptr) {
        Log::Warning("[Audio] mixer \"{}\" has no exposed parameter \"{}\"", name_, name);
        return false;
    }
    // Setting the same value again leaves the revision alone, which spares the sources a volume
    // refresh.
    if (p->value != value) {
        p->value = value;
        ++revision_;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (p == nullptr) {
        return false;
    }
    value = p->value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = Find(name);
    if (p == nullptr) {
        return false;
    }
    p->value = p->defaultValue;
    ++revision_;
    return true;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    names.reserve(parameters_.size());
    for (const Parameter& p : parameters_) {
        names.push_back(p.name);
    }
    return names;
}

float AudioMixer::VolumeFactor() const {
    float factor = 1.0f;
    for (const Parameter& p : parameters_) {
        if (p.effect == Effect::VolumeDecibels) {
            // Two parameters at -20 dB give 0.1 * 0.1 = 0.01, the same as one at -40 dB. Above 0
            // dB the factor exceeds 1; AudioSource clamps the final volume.
            factor *= p.value <= -80.0f ? 0.0f : std::pow(10.0f, p.value / 20.0f);
        }
    }
    return factor;
}

float AudioMixer::PitchFactor() const {
    float factor = 1.0f;
    for (const Parameter& p : parameters_) {
        // A non-finite or non-positive value (a division by a paused time scale) cannot be a
        // playback rate; it leaves the pitch alone.
        if (p.effect == Effect::Pitch && std::isfinite(p.value) && p.value > 0.0f) {
            factor *= p.value;
        }
    }
    return factor;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace Engine
