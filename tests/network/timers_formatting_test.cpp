/*
 * Checks how counts of seconds become timer text and how dates become day-first strings. The same
 * formatting is tested as returned strings and as text written into the caller's UTF-16 buffer,
 * where zero-width spaces pad short values. Text reads a buffer back up to its NUL, and ErrorOf
 * turns a thrown argument error into its message, so both can be compared as plain values. The
 * last test sends the buffer form through a label and a buffer that persists between calls, so its
 * steps depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/online/a_date_service.h"
#include "data/online/rich_text_extensions.h"
#include "data/online/time_service_helper.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/value.h"
#include "support/culture_guard.h"

namespace {

using Quorim::TimeServiceHelper;

// Stands in for an absent digit or separator: it fills a cell without showing, so the character
// count stays fixed while the visible text varies.
constexpr char16_t Z = TimeServiceHelper::ZERO_WIDTH_SPACE_CHAR;

// The buffer's text up to its NUL (or its end), and whether a NUL ended it.
std::u16string Text(const std::vector<char16_t>& buffer) {
    std::u16string out;
    for (char16_t c : buffer) {
        if (c == 0) break;
        out += c;
    }
    return out;
}

// Catches rt::ArgumentException only, so another exception type escapes and fails the test. A call
// that doesn't throw yields "(no error)", which then shows up as a mismatch against the expected
// text.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::ArgumentException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(TimersFormatting, AllocatingForms) {
    // The short form drops the hours when they are zero and never turns them into days, so 86400
    // gives 24:0:0. The long form keeps only the two largest units: 90061 is 1d 1h 1m 1s and
    // prints as "1d 1h".
    const struct Case {
        int seconds;
        std::string shortText;
        std::string longText;
    } cases[] = {
        {0, "0:0", "0m 0s"},         {65, "1:5", "1m 5s"},         {3599, "59:59", "59m 59s"},
        {3661, "1:1:1", "1h 1m"},    {86399, "23:59:59", "23h 59m"}, {86400, "24:0:0", "1d 0h"},
        {90061, "25:1:1", "1d 1h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeServiceHelper::FormatTimeShort(c.seconds, ":"), c.shortText);
        EXPECT_EQ(Quorim::ADateService::FormatTime(c.seconds, "d", "h", "m", "s"), c.longText);
    }
}

TEST(TimersFormatting, ShortFormIntoABuffer) {
    // The layout is three cells for hours, two each for minutes and seconds, and two separators,
    // nine in all. For 59 the hours and their separator vanish into four fillers and the one-digit
    // minute adds a fifth. Padding writes zeros up to two digits, so the third hour cell stays a
    // filler, as 3661 shows.
    const struct Case {
        int seconds;
        bool padding;
        size_t size;
        std::u16string text;
        bool nul;
    } cases[] = {
        {59, false, 9, {Z, Z, Z, Z, Z, u'0', u':', u'5', u'9'}, false},
        {3661, true, 9, {Z, u'0', u'1', u':', u'0', u'1', u':', u'0', u'1'}, false},
        {3661, false, 9, {Z, Z, u'1', u':', Z, u'1', u':', Z, u'1'}, false},
        {3599999, false, 9, u"999:59:59", false},
        {600, false, 12, {Z, Z, Z, Z, u'1', u'0', u':', Z, u'0'}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The '#' fill proves that a NUL found later was written by the call and wasn't there
        // before.
        std::vector<char16_t> buffer(c.size, u'#');
        TimeServiceHelper::FormatTimeShortNonAlloc(c.seconds, buffer, u":", c.padding);
        EXPECT_EQ(Text(buffer), c.text);
        // The size is tested first because a nine-character text in a nine-cell buffer has no
        // element at index 9. Only the 12-cell case has room for the terminator.
        EXPECT_EQ(c.size > c.text.size() && buffer[c.text.size()] == 0, c.nul);
    }
    // Nine characters for every value the form takes.
    std::vector<char16_t> buffer(9);
    // 3600000 seconds is 1000 hours, the first value refused. The odd step of 7 makes s alternate
    // between even and odd, so both padding modes are exercised along the way.
    for (int s = 0; s < 3600000; s += 7) {
        TimeServiceHelper::FormatTimeShortNonAlloc(s, buffer, u":", s % 2 == 0);
        ASSERT_EQ(Text(buffer).size(), 9u) << s;
    }
    // The separator counts twice: 3 + 2 + 2 digits plus two separators of three characters is 13.
    EXPECT_EQ(TimeServiceHelper::GetFormatTimeShortCharArrayLength(u" : "), 13);

    std::vector<char16_t> small(8);
    const std::string tooShort =
        "Failed to FormatTimeShortNonAlloc as the character array length is under GetFormatTimeShortCharArrayLength";
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeShortNonAlloc(5, small, u":", false); }), tooShort);
    // An empty buffer gets the same message as a short one here, while the long form has a
    // separate text for it.
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeShortNonAlloc(5, {}, u":", false); }), tooShort);
    // The nine-cell buffer is long enough, so the error can only come from the hour limit.
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeShortNonAlloc(3600000, buffer, u":", false); }),
              "Failed to FormatTimeShortNonAlloc, it does not support more than 999 hours");
}

TEST(TimersFormatting, LongFormIntoABuffer) {
    // Days take three digits with leading zeros even without padding, whereas the smaller units
    // use the filler: 90061 gives 001d, then a filler and 1h. 86399999 is the last second of day
    // 999.
    const struct Case {
        int seconds;
        bool padding;
        std::u16string text;
    } cases[] = {
        {125, false, {Z, u'2', u'm', u' ', Z, u'5', u's'}},
        {125, true, u"02m 05s"},
        {7260, false, {Z, u'2', u'h', u' ', Z, u'1', u'm'}},
        {90061, false, {u'0', u'0', u'1', u'd', u' ', Z, u'1', u'h'}},
        {86399999, true, u"999d 23h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::vector<char16_t> buffer(TimeServiceHelper::GetFormatTimeCharArrayLength(u"d", u"h", u"m", u"s"), u'#');
        TimeServiceHelper::FormatTimeNonAlloc(c.seconds, buffer, u"d", u"h", u"m", u"s", c.padding);
        const std::u16string text = Text(buffer);
        // Compares only the start, because the buffer is sized from all four suffixes and may be
        // longer than the two units written.
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
    }
    // Three day digits, "d", a space, two hour digits and "h" make exactly eight cells.
    std::vector<char16_t> exact(8);
    TimeServiceHelper::FormatTimeNonAlloc(90061, exact, u"d", u"h", u"m", u"s", true);
    EXPECT_EQ(std::u16string(exact.begin(), exact.end()), u"001d 01h") << "fills the buffer, no NUL";

    std::vector<char16_t> small(7);
    const std::string tooShort =
        "Failed to FormatTimeNonAlloc as the character array length is under GetFormatTimeCharArrayLength";
    // The two-letter minute suffix matters: 2 + 2 + 1 + 2 + 1 is eight cells, one more than the
    // buffer has. With "m" the text would need only seven.
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeNonAlloc(125, small, u"d", u"h", u"mn", u"s", false); }), tooShort);
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeNonAlloc(90061, small, u"d", u"h", u"m", u"s", false); }), tooShort);
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeNonAlloc(5, {}, u"d", u"h", u"m", u"s", false); }),
              "Failed to FormatTimeNonAlloc as the character array is null");
    // 86400000 seconds is exactly 1000 days, one second past the largest value accepted above.
    EXPECT_EQ(ErrorOf([&] { TimeServiceHelper::FormatTimeNonAlloc(86400000, exact, u"d", u"h", u"m", u"s", false); }),
              "Failed to FormatTimeNonAlloc, it does not support more than 999 days");
}

TEST(TimersFormatting, DatesInTheInvariantCulture) {
    const rt::DateTime date(2026, 12, 26, 9, 5, 7, 42);
    EXPECT_EQ(TimeServiceHelper::FormatDateEurope(date), "26/12/2026");
    EXPECT_EQ(Quorim::ADateService::FormatDateEurope(date), "26/12/2026");
    EXPECT_EQ(Quorim::ADateService::FormatDateEuropeUtc(0), "01/01/1970");
    // 1970 has 365 days, so this many seconds after the epoch is the first day of 1971. The
    // explicit 64-bit type selects the form that takes a timestamp.
    EXPECT_EQ(Quorim::ADateService::FormatDateEurope(std::int64_t{86400 * 365}), "01/01/1971");
    EXPECT_EQ(date.ToString(TimeServiceHelper::DATETIME_FORMAT, rt::Culture::Invariant()), "2026-12-26T09:05:07.0420");
    // Set up after the slash checks, because from here on the current culture decides the
    // separator.
    test_support::CultureGuard german("de-DE");
    EXPECT_EQ(TimeServiceHelper::FormatDateEurope(date), "26.12.2026") << "the current culture's separator";
}

class Label : public Quorim::IRichTextLabel {
public:
    void SetCharArray(const char16_t* characters, size_t start, size_t length) override {
        // Copies the characters, so the label's text survives when the shared buffer is
        // overwritten by a later call.
        text.assign(characters + start, length);
        fromArray = true;
    }
    void SetText(std::u16string_view value) override {
        text = value;
        fromArray = false;
    }
    std::u16string text;
    bool fromArray = false;
};

TEST(TimersFormatting, LabelsShareOneGrowingBuffer) {
    using Quorim::RichTextExtensions;
    Label label;
    // An empty prefix takes the character-array path; the prefixed call below goes through SetText
    // instead.
    RichTextExtensions::SetFormattedTimeShortAsText(label, rt::TimeSpan::FromSeconds(59.9), u"", u":", false);
    EXPECT_TRUE(label.fromArray);
    EXPECT_EQ(label.text, (std::u16string{Z, Z, Z, Z, Z, u'0', u':', u'5', u'9'})) << "whole seconds, truncated";
    // After the prefix this text needs 3 + 4 + 1 + 2 + 1 = 11 cells, more than the nine of the
    // short form, which makes the shared buffer grow.
    RichTextExtensions::SetFormattedTimeAsText(label, 90061, u"Ends in ", u"days", u"h", u"m", u"s", false);
    EXPECT_FALSE(label.fromArray);
    EXPECT_EQ(label.text, (std::u16string(u"Ends in 001days ") + Z + u"1h"));
    const size_t grown = RichTextExtensions::BufferLength();
    RichTextExtensions::SetFormattedTimeShortAsText(label, 61, u"", u":", true);
    EXPECT_EQ(label.text, u"\u200B\u200B\u200B\u200B01:01") << "the text ends at its NUL in the larger buffer";
    EXPECT_EQ(RichTextExtensions::BufferLength(), grown) << "never shrunk";
}

}  // namespace
