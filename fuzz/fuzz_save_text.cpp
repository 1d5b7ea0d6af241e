// The save text reader: any text gives a record or a refusal, and a record's own text reads
// back to the same text (a record written once must never become unreadable).
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/save/GameSave.h"
#include "fuzz/FuzzInput.h"

using Quarn::Common::GameSave;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    // A fixed clock: the record's defaults must not depend on when the input ran.
    GameSave::SetClock([] {
        return Quarn::Framework::DateTime(2024, 5, 1, 9, 30, 0, 0,
                                          Quarn::Framework::DateTimeKind::Utc);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto record = GameSave::FromSaveText(Quarn::Fuzz::TextOf(data, size), &error);
    if (!record) {
        if (error.empty()) {
            Quarn::Fuzz::Fail("a refused save text gave no reason");
        }
        return 0;
    }
    const std::string written = record->ToSaveText();
    const auto again = GameSave::FromSaveText(written, &error);
    if (!again) {
        Quarn::Fuzz::Fail("the text of a record that was read cannot be read back");
    }
    if (again->ToSaveText() != written) {
        Quarn::Fuzz::Fail("the text of a record changes when it is read back");
    }
    return 0;
}
