/*
 * Turns a JSON description into an immutable state machine asset, checking names and references on
 * the way. FromJson reads parameters, then states, then the default state, then transitions,
 * because later parts refer to earlier ones by name. State names become indexes, with -1 standing
 * for any state in a transition's source. A problem discards the whole asset and returns nullptr
 * with a message, which LoadFile logs together with the file path.
 */
#include "engine/render/anim/AnimatorControllerAsset.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Matches exactly, including case; nullopt makes FromJson reject the asset instead of guessing a
// type.
std::optional<AnimatorParameterType> ParseParameterType(const std::string& text) {
    if (text == "float")
        return AnimatorParameterType::Float;
    if (text == "int")
        return AnimatorParameterType::Int;
    if (text == "bool")
        return AnimatorParameterType::Bool;
    if (text == "trigger")
        return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorControllerAsset::ConditionMode> ParseMode(const std::string& text) {
    using M = AnimatorControllerAsset::ConditionMode;
    if (text == "if")
        return M::If;
    if (text == "ifNot")
        return M::IfNot;
    if (text == "greater")
        return M::Greater;
    if (text == "less")
        return M::Less;
    if (text == "equals")
        return M::Equals;
    if (text == "notEqual")
        return M::NotEqual;
    return std::nullopt;
}

// The index in this table is the pose channel, so \"rotation.y\" gives 4. The order must match
// SamplePose, which takes 6 and up as scale, and Animator::ApplyPose, which reads the channels in
// threes.
int ParseChannel(const std::string& text) {
    static const char* const kNames[] = {"position.x", "position.y", "position.z",
                                         "rotation.x", "rotation.y", "rotation.z",
                                         "scale.x",    "scale.y",    "scale.z"};
    for (int i = 0; i < 9; ++i) {
        if (text == kNames[i]) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Returns the first match or -1. During loading it sees just the states added so far, which is
// what the duplicate check needs.
int AnimatorControllerAsset::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Optional keys are read with value() and a default, required ones with at(), which throws when
// the key is missing; the catch below turns that into an error text. On failure the partly built
// asset is released.
std::shared_ptr<const AnimatorControllerAsset> AnimatorControllerAsset::FromJson(
    const Json& json, std::string& error) {
    auto asset = std::make_shared<AnimatorControllerAsset>();
    try {
        for (const Json& p : json.value("parameters", Json::array())) {
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            const auto type = ParseParameterType(p.value("type", std::string("float")));
            if (!type) {
                error = "parameter \"" + param.name + "\" has an unknown type";
                return nullptr;
            }
            param.type = *type;
            if (p.contains("default")) {
                const Json& d = p["default"];
                // A number fills both numeric fields, so 2.7 gives 2.7 as float and 2 as int. It
                // leaves boolValue alone, so a bool or trigger needs true or false here. Other
                // JSON kinds are ignored.
                if (d.is_boolean()) {
                    param.boolValue = d.get<bool>();
                } else if (d.is_number()) {
                    param.floatValue = d.get<float>();
                    param.intValue = d.get<int>();
                }
            }
            asset->parameters_.push_back(std::move(param));
        }

        const Json& states = json.at("states");
        // The default state below falls back to the first entry, so the list must not be empty.
        if (!states.is_array() || states.empty()) {
            error = "a state machine needs at least one state";
            return nullptr;
        }
        for (const Json& s : states) {
            State state;
            state.name = s.at("name").get<std::string>();
            // Lookups by name stop at the first match, so a second state of the same name could
            // not be reached.
            if (asset->FindState(state.name) >= 0) {
                error = "state \"" + state.name + "\" is defined twice";
                return nullptr;
            }
            // The machine divides by the length and wraps time with it, so a length of 0 or less
            // becomes 0.001 s.
            state.length = std::max(s.value("length", 1.0f), 1e-3f);
            state.speed = s.value("speed", 1.0f);
            state.speedParameter = s.value("speedParameter", std::string());
            state.loop = s.value("loop", false);
            for (const Json& c : s.value("curves", Json::array())) {
                Curve curve;
                // The channel is settled at load time, so sampling compares numbers rather than
                // strings.
                curve.channel = ParseChannel(c.at("property").get<std::string>());
                if (curve.channel < 0) {
                    error = "state \"" + state.name + "\" animates an unknown property";
                    return nullptr;
                }
                std::vector<std::pair<float, float>> keys;
                for (const Json& k : c.at("keys")) {
                    keys.emplace_back(k.at(0).get<float>(), k.at(1).get<float>());
                }
                curve.curve = AnimationCurve(std::move(keys));
                state.curves.push_back(std::move(curve));
            }
            for (const Json& e : s.value("events", Json::array())) {
                AnimationEvent ev;
                ev.time = e.value("time", 0.0f);
                ev.functionName = e.at("function").get<std::string>();
                ev.floatParameter = e.value("float", 0.0f);
                ev.intParameter = e.value("int", 0);
                ev.stringParameter = e.value("string", std::string());
                // Stored with the event, so a receiver can tell which state fired it.
                ev.stateName = state.name;
                state.events.push_back(std::move(ev));
            }
            // The machine fires events in list order, so they must be sorted by time. The stable
            // sort keeps file order for events at the same time.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            for (const Json& b : s.value("behaviours", Json::array())) {
                BehaviourSpec spec;
                spec.type = b.at("type").get<std::string>();
                // The behaviour gets its own copy of the JSON object, since `b` belongs to a
                // temporary array that ends with this loop. The copy includes the type key.
                spec.fields = std::make_shared<const Json>(b);
                state.behaviours.push_back(std::move(spec));
            }
            asset->states_.push_back(std::move(state));
        }

        // Without the key the first state in the file is the default.
        const std::string defaultName = json.value("defaultState", asset->states_[0].name);
        asset->defaultState_ = asset->FindState(defaultName);
        if (asset->defaultState_ < 0) {
            error = "default state \"" + defaultName + "\" does not exist";
            return nullptr;
        }

        for (const Json& t : json.value("transitions", Json::array())) {
            Transition tr;
            const std::string from = t.value("from", std::string("*"));
            const std::string to = t.at("to").get<std::string>();
            // -1 means any state here, but FindState also returns it for an unknown name. The
            // check below therefore looks at the text again to tell the two apart.
            tr.from = from == "*" ? -1 : asset->FindState(from);
            tr.to = asset->FindState(to);
            if ((from != "*" && tr.from < 0) || tr.to < 0) {
                error = "transition " + from + " -> " + to + " names an unknown state";
                return nullptr;
            }
            // Unless fixedDuration is set, this is a fraction of the source state's length: 0.25
            // on a 2 s state fades for 0.5 s. A negative value becomes 0, an instant switch.
            tr.duration = std::max(t.value("duration", 0.25f), 0.0f);
            tr.fixedDuration = t.value("fixedDuration", false);
            // The presence of the key turns the exit time on, so writing 1.0 is not the same as
            // leaving it out.
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = t.value("exitTime", 1.0f);
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            for (const Json& c : t.value("conditions", Json::array())) {
                Condition cond;
                cond.parameter = c.at("parameter").get<std::string>();
                const auto mode = ParseMode(c.value("mode", std::string("if")));
                if (!mode) {
                    error = "transition " + from + " -> " + to + " has an unknown condition mode";
                    return nullptr;
                }
                cond.mode = *mode;
                cond.threshold = c.value("threshold", 0.0f);
                // Checked at load because ConditionsHold treats a missing parameter as false, and
                // a misspelled name would silently keep the transition from being taken.
                const bool known = std::any_of(
                    asset->parameters_.begin(), asset->parameters_.end(),
                    [&](const AnimatorParameter& p) { return p.name == cond.parameter; });
                if (!known) {
                    error = "transition " + from + " -> " + to + " tests unknown parameter \"" +
                            cond.parameter + "\"";
                    return nullptr;
                }
                tr.conditions.push_back(std::move(cond));
            }
            if (tr.conditions.empty() && !tr.hasExitTime) {
                // It would fire on every update; an author error, not a loop to run.
                error =
                    "transition " + from + " -> " + to + " has neither conditions nor exit time";
                return nullptr;
            }
            asset->transitions_.push_back(std::move(tr));
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const AnimatorControllerAsset> AnimatorControllerAsset::LoadFile(
    const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("[Animator] cannot open state machine {}", file.string());
        return nullptr;
    }
    // With exceptions turned off, a syntax error yields a discarded value, tested next, instead of
    // a throw.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("[Animator] {} is not valid JSON", file.string());
        return nullptr;
    }
    std::string error;
    // FromJson does not know the file, so its message is logged here with the path in front.
    auto asset = FromJson(json, error);
    if (!asset) {
        Log::Error("[Animator] {}: {}", file.string(), error);
    }
    return asset;
}

}  // namespace Engine
