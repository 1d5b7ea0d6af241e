// BusEvent: a bus event name bound to the payload it carries, with typed send and subscribe.
#pragma once

#include <algorithm>
#include <any>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/events/Dispatcher.h"
#include "framework/events/Subscription.h"

namespace Quarn::Bus {

/// A bus event name usable as a template argument; the text is kept exactly as written.
template <std::size_t N>
struct EventName {
    char text[N];
    constexpr EventName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

/// One declared bus event: its name on the bus and the payload its senders put in the argument
/// array, element by element. Declarations live in the catalogue (BusEvents.h) and nowhere
/// else, so that a misspelt event is an unknown type and a wrong payload does not convert.
template <EventName Name, class... Payload>
struct BusEvent {
    static constexpr std::string_view name = Name.View();
    using PayloadTypes = std::tuple<Payload...>;
    static constexpr std::size_t payloadSize = sizeof...(Payload);
};

template <class E>
concept DeclaredBusEvent = requires {
    { E::name } -> std::convertible_to<std::string_view>;
    typename E::PayloadTypes;
};

/// A declared event, or a declared name whose payload the listener does not read (Named).
template <class E>
concept HeardBusEvent = requires {
    { E::name } -> std::convertible_to<std::string_view>;
};

namespace detail {

template <class E, class... Args, std::size_t... I>
Event::EventArgs PackPayload(std::index_sequence<I...>, Args&&... args) {
    return Event::EventArgs{
        std::any(std::tuple_element_t<I, typename E::PayloadTypes>(std::forward<Args>(args)))...};
}

template <class E, class... Args, std::size_t... I>
constexpr bool PayloadConverts(std::index_sequence<I...>) {
    return (std::is_constructible_v<std::tuple_element_t<I, typename E::PayloadTypes>, Args> &&
            ...);
}

}  // namespace detail

/// Whether the arguments build the event's payload, element by element.
template <class E, class... Args>
concept PayloadOf = DeclaredBusEvent<E> &&(sizeof...(Args) == E::payloadSize) &&
                    detail::PayloadConverts<E, Args...>(std::index_sequence_for<Args...>{});

/// Sends the event on the given bus with its payload, each element boxed as the catalogue
/// declares it (so a receiver's any_cast to the declared type always matches); Send uses the
/// app's bus.
template <DeclaredBusEvent E, class... Args>
requires PayloadOf<E, Args...>
void SendOn(Event::Dispatcher& bus, Args&&... args) {
    Event::EventArgs boxed =
        detail::PackPayload<E>(std::index_sequence_for<Args...>{}, std::forward<Args>(args)...);
    bus.Dispatch(E::name, boxed);
}

template <DeclaredBusEvent E, class... Args>
requires PayloadOf<E, Args...>
void Send(Args&&... args) {
    SendOn<E>(*Event::Dispatcher::Instance(), std::forward<Args>(args)...);
}

/// Registers target->method for the event and gives the handle that keeps it registered (drop
/// the handle, or Reset it, to remove it). The handler still receives the argument array: it
/// reads it with Payload<E, I>, which gives the element as declared or null.
template <HeardBusEvent E, class T>
[[nodiscard]] Event::Subscription Subscribe(Event::Dispatcher& bus, T* target,
                                            void (T::*method)(Event::EventArgs&)) {
    return bus.Subscribe(E::name, target, method);
}

template <HeardBusEvent E, class T>
[[nodiscard]] Event::Subscription Subscribe(T* target, void (T::*method)(Event::EventArgs&)) {
    return Subscribe<E>(*Event::Dispatcher::Instance(), target, method);
}

/// Element I of the event's payload as declared, or null when the array is shorter or the
/// element is of another type (authored buttons send events with no payload at all).
template <DeclaredBusEvent E, std::size_t I>
requires(I < E::payloadSize) const std::tuple_element_t<I, typename E::PayloadTypes>* Payload(
    const Event::EventArgs& args) {
    if (args.size() <= I) {
        return nullptr;
    }
    return std::any_cast<std::tuple_element_t<I, typename E::PayloadTypes>>(&args[I]);
}

}  // namespace Quarn::Bus
