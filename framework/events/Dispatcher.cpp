// Dispatcher: registration by copy, dispatch over the list taken at its start.
#include "framework/events/Dispatcher.h"

#include <algorithm>

namespace Quarn::Event {

void Dispatcher::RegisterEvent(std::string_view eventName, EventHandler action) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        eventDictionary.emplace(std::string(eventName), std::make_shared<const HandlerList>(
                                                            HandlerList{std::move(action)}));
        return;
    }
    auto list = std::make_shared<HandlerList>(*it->second);
    list->push_back(std::move(action));
    it->second = std::move(list);
}

void Dispatcher::UnregisterEvent(std::string_view eventName, const EventHandler& action) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return;
    }
    const HandlerList& current = *it->second;
    const auto last = std::find(current.rbegin(), current.rend(), action);
    if (last == current.rend()) {
        return;
    }
    auto list = std::make_shared<HandlerList>(current);
    list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
    it->second = std::move(list);
}

void Dispatcher::Dispatch(std::string_view eventName, EventArgs& args) {
    const auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) {
        return;
    }
    // Holding the list keeps it alive even if a handler replaces the entry meanwhile.
    const std::shared_ptr<const HandlerList> snapshot = it->second;
    for (const EventHandler& handler : *snapshot) {
        handler(args);
    }
}

void Dispatcher::Dispatch(std::string_view eventName, EventArgs&& args) {
    Dispatch(eventName, args);
}

void Dispatcher::Dispatch(std::string_view eventName) {
    EventArgs none;
    Dispatch(eventName, none);
}

std::size_t Dispatcher::HandlerCount(std::string_view eventName) const {
    const auto it = eventDictionary.find(eventName);
    return it == eventDictionary.end() ? 0 : it->second->size();
}

}  // namespace Quarn::Event
