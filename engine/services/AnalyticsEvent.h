// AnalyticsEvent: one event as the analytics and attribution stand-ins record it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A parameter value of an analytics event: text, integer, number or flag.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;

/// One recorded event: which service received it, the event's kind (e.g. "design",
/// "progression", or a named event), and its fields in the order they were given.
struct AnalyticsEvent {
    std::string service;
    std::string kind;
    std::vector<std::pair<std::string, AnalyticsValue>> fields;

    /// The field named name, or null when absent.
    const AnalyticsValue* Field(const std::string& name) const {
        for (const auto& [key, value] : fields) {
            if (key == name) {
                return &value;
            }
        }
        return nullptr;
    }
};

}  // namespace Engine
