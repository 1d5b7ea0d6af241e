// LobbyBeginBuffSavedData: a timed lobby buff as the save's ADBuffDatas list stores it.
#pragma once

#include <string>

#include "framework/values/DateTime.h"
#include "framework/values/FieldTable.h"

namespace Quarn::Save {

#define QUARN_LOBBY_BEGIN_BUFF_FIELDS(X) \
    X(std::string, name, )               \
    X(::Quarn::Framework::DateTime, expirationTime, )

/// A named buff with its expiry, written as {"name": text, "expirationTime": ISO text}. The
/// save carries a list of them in `ADBuffDatas`; nothing creates or reads them yet.
class LobbyBeginBuffSavedData {
public:
    LobbyBeginBuffSavedData() = default;
    /// A buff of the name that expires at the time.
    LobbyBeginBuffSavedData(std::string buffName, Framework::DateTime expiry)
        : name(std::move(buffName)), expirationTime(expiry) {}

    QUARN_LOBBY_BEGIN_BUFF_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table (names, JSON form).
    static const Framework::FieldTable<LobbyBeginBuffSavedData>& Fields();
};

}  // namespace Quarn::Save
