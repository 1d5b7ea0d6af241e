// Tests of PlayerAttribute: events per kind, masking, reset and the {"Value": v} text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/attributes/PlayerAttribute.h"

namespace {

using namespace Quarn::Framework;

// Checks PlayerAttribute, a value wrapper whose assignment raises OnValueDiff with the difference
// and then OnValueUpdated with the new value. Recorder collects what the two events deliver;
// handlers reach it by pointer, so it has to live through every assignment made after it is
// subscribed. Tests that also cover kinds without subtraction subscribe OnUpdated alone. The tests
// settle when an assignment counts as a change, what is already stored when something throws, how
// integers are held, what Reset restores and how values look as text.
template <class T>
struct Recorder {
    std::vector<T> diffs;
    std::vector<T> updates;
    void OnDiff(T value) { diffs.push_back(value); }
    void OnUpdated(T value) { updates.push_back(value); }
    void Attach(PlayerAttribute<T>& attribute) {
        attribute.OnValueDiff.Add(this, &Recorder::OnDiff);
        attribute.OnValueUpdated.Add(this, &Recorder::OnUpdated);
    }
};

TEST(PlayerAttributeTest, IntegerKindsRaiseBothEventsEvenForAnUnchangedValue) {
    PlayerAttribute<std::int32_t> count(5);
    Recorder<std::int32_t> recorder;
    recorder.Attach(count);
    // Integers are not compared with the old value first: 5 over 5 still raises a difference of 0
    // and an update of 5.
    count = 5;
    EXPECT_EQ(recorder.diffs, std::vector<std::int32_t>{0});
    EXPECT_EQ(recorder.updates, std::vector<std::int32_t>{5});

    PlayerAttribute<std::int64_t> gold(10);
    std::int64_t seenInHandler = 0;
    gold.OnValueDiff.Add([&](std::int64_t) { seenInHandler = gold.Value(); });
    Recorder<std::int64_t> goldRecorder;
    goldRecorder.Attach(gold);
    gold = 4;
    EXPECT_EQ(seenInHandler, 4) << "the new value is stored before any handler runs";
    // The difference is new minus old, here 4 - 10 = -6.
    EXPECT_EQ(goldRecorder.diffs, std::vector<std::int64_t>{-6});
    EXPECT_EQ(goldRecorder.updates, std::vector<std::int64_t>{4});
}

TEST(PlayerAttributeTest, IntegerDifferencesWrapInTheirWidth) {
    PlayerAttribute<std::int32_t> narrow(std::numeric_limits<std::int32_t>::max());
    Recorder<std::int32_t> recorder;
    recorder.Attach(narrow);
    narrow = std::numeric_limits<std::int32_t>::min();
    // The exact difference is 4294967295, which is 2^32 - 1 in size and negative; taken in 32 bits
    // it wraps to 1.
    EXPECT_EQ(recorder.diffs, std::vector<std::int32_t>{1});

    PlayerAttribute<std::int64_t> wide(std::numeric_limits<std::int64_t>::min());
    Recorder<std::int64_t> wideRecorder;
    wideRecorder.Attach(wide);
    wide = std::numeric_limits<std::int64_t>::max();
    // Maximum minus minimum is 2^64 - 1, whose 64 bits are all set, and that reads as -1.
    EXPECT_EQ(wideRecorder.diffs, std::vector<std::int64_t>{-1});
}

TEST(PlayerAttributeTest, EqualValuesOfOtherKindsRaiseNothing) {
    // T is deduced from the first argument, so this one lambda serves every kind listed below.
    auto expectSilent = [](auto initial, auto assigned, const char* label) {
        using T = decltype(initial);
        PlayerAttribute<T> attribute(initial);
        Recorder<T> recorder;
        attribute.OnValueUpdated.Add(&recorder, &Recorder<T>::OnUpdated);
        attribute = assigned;
        EXPECT_TRUE(recorder.updates.empty()) << label;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectSilent(1.5f, 1.5f, "float");
    // NaN over NaN counts as unchanged here, though == would call them different; otherwise every
    // such assignment would raise an event.
    expectSilent(nan, nan, "NaN over NaN");
    expectSilent(-0.0f, 0.0f, "zero over negative zero");
    expectSilent(2.0, 2.0, "double");
    // The two decimals differ only in their trailing zero and compare by value.
    expectSilent(Decimal::Parse("1.5").value(), Decimal::Parse("1.50").value(), "decimal scale");
    expectSilent(NullableText("abc"), NullableText("abc"), "text");
    expectSilent(true, true, "bool");

    PlayerAttribute<DateTime> time(DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc));
    Recorder<DateTime> recorder;
    time.OnValueUpdated.Add(&recorder, &Recorder<DateTime>::OnUpdated);
    // Only the ticks are compared. They match, so the assignment is dropped as a whole and the new
    // kind is dropped with it.
    time = DateTime(time.Value().Ticks(), DateTimeKind::Local);
    EXPECT_TRUE(recorder.updates.empty());
    EXPECT_EQ(time.Value().Kind(), DateTimeKind::Utc) << "the held kind stays";
}

TEST(PlayerAttributeTest, TextsCompareOrdinallyAndAnAbsentTextIsNeverEqual) {
    PlayerAttribute<NullableText> text(std::nullopt);
    Recorder<NullableText> recorder;
    text.OnValueUpdated.Add(&recorder, &Recorder<NullableText>::OnUpdated);
    // Absent over absent is treated as a change, so the event is raised and delivers the absent
    // text.
    text = std::nullopt;
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_FALSE(recorder.updates[0].has_value());

    text = NullableText("abc");
    text = NullableText("ABC");
    // "abc" over the absent text and "ABC" over "abc" add two updates to the first one, as upper
    // and lower case differ.
    EXPECT_EQ(recorder.updates.size(), 3u);
    EXPECT_EQ(text.Value(), NullableText("ABC"));
}

TEST(PlayerAttributeTest, DifferenceHandlerOnAKindWithoutSubtractionFailsBeforeTheStore) {
    PlayerAttribute<bool> flag(false);
    // The empty body is enough: the subscription itself asks for a difference. Texts in the test
    // above have no such handler and change without an error.
    flag.OnValueDiff.Add([](bool) {});
    Recorder<bool> recorder;
    flag.OnValueUpdated.Add(&recorder, &Recorder<bool>::OnUpdated);
    try {
        flag = true;
        FAIL() << "expected InvalidOperationError";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Type Boolean is not supported");
    }
    // The subtraction is tried before the store, so the failed assignment leaves the old value and
    // raises no update.
    EXPECT_FALSE(flag.Value());
    EXPECT_TRUE(recorder.updates.empty());
    // The comparison with the held value comes before the subtraction, so assigning an equal value
    // does not throw even with the difference handler attached.
    flag = false;  // unchanged: nothing to subtract, nothing raised
    EXPECT_TRUE(recorder.updates.empty());
}

TEST(PlayerAttributeTest, DecimalDifferenceOverflowReachesTheCallerBeforeTheStore) {
    PlayerAttribute<Decimal> amount(Decimal::MinValue());
    amount.OnValueDiff.Add([](Decimal) {});
    // Maximum minus minimum is twice the largest Decimal and cannot be represented. The exception
    // passes through the assignment, and the old value stays.
    EXPECT_THROW(amount = Decimal::MaxValue(), DecimalOverflow);
    EXPECT_EQ(amount.Value(), Decimal::MinValue());
}

TEST(PlayerAttributeTest, AFailingHandlerStopsTheRestButTheValueIsStored) {
    PlayerAttribute<std::int32_t> value(1);
    Recorder<std::int32_t> recorder;
    // This handler is added first, so its exception keeps the recorder behind it from being
    // called.
    value.OnValueDiff.Add([](std::int32_t) { throw std::runtime_error("handler failed"); });
    value.OnValueDiff.Add(&recorder, &Recorder<std::int32_t>::OnDiff);
    value.OnValueUpdated.Add(&recorder, &Recorder<std::int32_t>::OnUpdated);
    EXPECT_THROW(value = 9, std::runtime_error);
    // Unlike a failed subtraction, a failed handler comes after the store, so a caller that
    // catches the exception finds the new value in place.
    EXPECT_EQ(value.Value(), 9);
    EXPECT_TRUE(recorder.diffs.empty());
    EXPECT_TRUE(recorder.updates.empty()) << "OnValueUpdated is not raised after a failing diff";
}

TEST(PlayerAttributeTest, EachEventTakesItsHandlerListWhenRaised) {
    PlayerAttribute<std::int32_t> value(0);
    Recorder<std::int32_t> late;
    // Each run of this handler subscribes the recorder again, so the test assigns only once.
    value.OnValueDiff.Add([&](std::int32_t) {
        value.OnValueUpdated.Add(&late, &Recorder<std::int32_t>::OnUpdated);
        value.OnValueDiff.Add(&late, &Recorder<std::int32_t>::OnDiff);
    });
    value = 3;
    // The list for OnValueUpdated is taken only after the OnValueDiff handlers have run, so the
    // recorder added meanwhile receives the 3.
    EXPECT_EQ(late.updates, std::vector<std::int32_t>{3}) << "subscribed during OnValueDiff";
    EXPECT_TRUE(late.diffs.empty()) << "not part of the OnValueDiff run in progress";
}

// Exposes the held form to check the masking.
template <class T>
struct HeldForm : PlayerAttribute<T> {
    using PlayerAttribute<T>::PlayerAttribute;
    // The base class depends on T, so the name must be qualified with this-> for the compiler to
    // look it up there.
    T Raw() const { return this->rawValue; }
};

TEST(PlayerAttributeTest, IntegersReadBackExactlyAndAreHeldMasked) {
    // The values cover zero, both signs, the limits of the width and the mask itself, each of
    // which must differ from its held form.
    const std::int64_t longs[] = {0,
                                  1,
                                  -1,
                                  1000,
                                  std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(),
                                  -2147483648LL,
                                  static_cast<std::int64_t>(kAttributeMask)};
    for (std::int64_t v : longs) {
        HeldForm<std::int64_t> attribute(0);
        attribute.SetValue(v);
        EXPECT_EQ(attribute.Value(), v);
        EXPECT_NE(attribute.Raw(), v);
        // The cast keeps the low 32 bits, so the 64-bit minimum becomes 0 and the maximum becomes
        // -1.
        auto narrow = static_cast<std::int32_t>(v);
        // The wide value was written through SetValue and this one through the constructor, so
        // both ways of storing are checked for masking.
        HeldForm<std::int32_t> small(narrow);
        EXPECT_EQ(small.Value(), narrow);
        EXPECT_NE(small.Raw(), narrow);
    }
}

TEST(PlayerAttributeTest, ResetRestoresTheConstructorValueSilently) {
    PlayerAttribute<std::int64_t> value(20);
    value = 7;
    value = 9;
    // The recorder is attached after the two assignments, so anything it records could come only
    // from Reset.
    Recorder<std::int64_t> recorder;
    recorder.Attach(value);
    value.Reset();
    // Reset goes back to the constructor's 20, not to the previous value 7.
    EXPECT_EQ(value.Value(), 20);
    EXPECT_TRUE(recorder.updates.empty());
    EXPECT_TRUE(recorder.diffs.empty());
}

TEST(PlayerAttributeTest, TextFormIsTheValueObjectWithThePlainValue) {
    std::string text;
    JsonTextWriter writer(text);
    writer.BeginArray();
    WriteJsonValue(writer, PlayerAttribute<std::int64_t>(1000));
    WriteJsonValue(writer, PlayerAttribute<float>(10.0f));
    WriteJsonValue(writer, PlayerAttribute<Decimal>(Decimal(10)));
    WriteJsonValue(writer, PlayerAttribute<NullableText>(std::nullopt));
    WriteJsonValue(writer, PlayerAttribute<bool>(true));
    WriteJsonValue(
        writer, PlayerAttribute<DateTime>(DateTime(2024, 1, 2, 3, 4, 5, 600, DateTimeKind::Utc)));
    writer.EndArray();
    // Float and Decimal keep a decimal point even for whole numbers, and integers have none. The
    // 600 milliseconds are written as .6 without trailing zeros, and the Z marks the UTC kind.
    EXPECT_EQ(text,
              R"([{"Value":1000},{"Value":10.0},{"Value":10.0},{"Value":null},{"Value":true},)"
              R"({"Value":"2024-01-02T03:04:05.6Z"}])");
}

TEST(PlayerAttributeTest, ReadingAssignsThroughTheSetterAndKeepsTheConstructorValue) {
    PlayerAttribute<std::int32_t> value(20);
    // The unknown key is skipped, and "value" is accepted in lower case although the writer
    // produces "Value".
    JsonTextReader reader(R"({"other":1,"value":7})");
    EXPECT_TRUE(ReadJsonValue(reader, value));
    EXPECT_EQ(value.Value(), 7);
    value.Reset();
    // Reading replaces the current value but not the reset target, so Reset returns to 20 and not
    // to 7.
    EXPECT_EQ(value.Value(), 20);

    PlayerAttribute<std::int32_t> untouched(20);
    JsonTextReader wrongKind(R"({"Value":"seven"})");
    // A text where a number is expected makes the read return false with one error in the reader,
    // and the attribute keeps its value.
    EXPECT_FALSE(ReadJsonValue(wrongKind, untouched));
    EXPECT_EQ(untouched.Value(), 20);
    EXPECT_EQ(wrongKind.Errors().size(), 1u);
}

TEST(PlayerAttributeTest, ToStringGivesTheStandardTexts) {
    EXPECT_EQ(PlayerAttribute<std::int64_t>(-42).ToString(), "-42");
    // The plain text of a bool is capitalized, unlike the lower-case form in JSON.
    EXPECT_EQ(PlayerAttribute<bool>(false).ToString(), "False");
    EXPECT_EQ(PlayerAttribute<float>(0.1f).ToString(), "0.1");
    // The trailing zero survives here, although 1.5 and 1.50 count as equal on assignment.
    EXPECT_EQ(PlayerAttribute<Decimal>(Decimal::Parse("1.50").value()).ToString(), "1.50");
    // An absent text becomes an empty string here, while the JSON form writes null.
    EXPECT_EQ(PlayerAttribute<NullableText>(std::nullopt).ToString(), "");
}

}  // namespace
