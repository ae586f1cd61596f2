/*
 * Tests dates, offsets and durations: calendar arithmetic, clock and zone conversions, epoch
 * formats, text patterns and parsers. The fixture installs a virtual clock with a fixed time and a
 * two-hour offset, so expectations about now, local time and two-digit years do not depend on the
 * machine. Values are stored as ticks, and a DateTime also carries a kind that decides how it
 * converts and which zone it prints. The TimeSpan test at the end needs no clock and therefore
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/runtime/clock.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/time_span.h"
#include "support/culture_guard.h"

namespace {

using rt::Culture;
using rt::DateTime;
using rt::DateTimeKind;
using rt::DateTimeOffset;
using rt::TimeSpan;

// A clock two hours ahead of UTC, pinned at 2026-12-18T00:04:47.1234567Z.
class DateTimeTest : public ::testing::Test {
protected:
    DateTimeTest() : scoped_(clock_) {
        // A tick is 100 ns, so 123 ms plus 4567 ticks makes the fraction .1234567. The odd ticks
        // reveal any step that cuts time to milliseconds.
        clock_.SetUtcNowTicks(DateTime(2026, 12, 18, 0, 4, 47, 123, DateTimeKind::Utc).Ticks() + 4567);
        clock_.SetLocalOffsetTicks(2 * TimeSpan::TicksPerHour);
    }
    // Must stay declared before scoped_, which refers to it: members are built in this order and
    // destroyed in reverse.
    rt::VirtualClock clock_;
    rt::ScopedClock scoped_;
};

TEST_F(DateTimeTest, CalendarComponentsAndArithmetic) {
    struct Case {
        int y, m, d;
        // Weekdays count from Sunday as 0, so Thursday 1970-01-01 is 4; days of the year count
        // from 1.
        int dayOfWeek, dayOfYear;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 1}, {1970, 1, 1, 4, 1}, {2000, 2, 29, 2, 60}, {2024, 12, 31, 2, 366}, {9999, 12, 31, 5, 365},
    };
    for (const auto& c : cases) {
        const DateTime d(c.y, c.m, c.d);
        EXPECT_EQ(d.Year(), c.y);
        EXPECT_EQ(d.Month(), c.m);
        EXPECT_EQ(d.Day(), c.d);
        EXPECT_EQ(static_cast<int>(d.DayOfWeek()), c.dayOfWeek);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // The last valid tick is the one just before midnight at the end of 9999-12-31, so one more
    // tick throws below.
    EXPECT_EQ(DateTime(9999, 12, 31).AddTicks(TimeSpan::TicksPerDay - 1).Ticks(), DateTime::MaxTicks);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    // A default DateTime is the earliest one, so nothing can be taken from it.
    EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);

    // Adding months keeps the time and cuts the day to the target month's length: 31 January plus
    // one month is 29 February 2024, and minus two is 30 November 2023.
    const DateTime jan31(2024, 1, 31, 10, 0, 0);
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Fractional adds round to the millisecond, halves away from zero.
    EXPECT_EQ(jan31.AddSeconds(0.0166667).Ticks() - jan31.Ticks(), 17 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(jan31.AddSeconds(-0.0005).Ticks() - jan31.Ticks(), -1 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(jan31.AddDays(1.5) - jan31, TimeSpan(1, 12, 0, 0));
    EXPECT_EQ((jan31 - TimeSpan::FromHours(10)).TimeOfDay(), TimeSpan());
    // Comparison ignores the kind.
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
}

TEST_F(DateTimeTest, NowAndZonesFollowTheCurrentClock) {
    const DateTime utc = DateTime::UtcNow();
    // Equality ignores the kind, so the kind needs a check of its own.
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), clock_.UtcNowTicks());
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Subtraction works on the raw ticks without converting zones, so the difference is the offset
    // itself.
    EXPECT_EQ(local - utc, TimeSpan::FromHours(2));
    EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(utc.ToLocalTime().Ticks(), local.Ticks());
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 18));
    // An unspecified value counts as local when going to UTC, and as UTC when going to local.
    const DateTime plain(2026, 1, 1, 12, 0, 0);
    // 12:00 taken as local is 10:00 UTC; taken as UTC it is 14:00 local.
    EXPECT_EQ(plain.ToUniversalTime().Hour(), 10);
    EXPECT_EQ(plain.ToLocalTime().Hour(), 14);
    clock_.Advance(1.5);
    EXPECT_EQ(DateTime::UtcNow() - utc, TimeSpan::FromSeconds(1.5));
}

TEST_F(DateTimeTest, FileTimeAndUnixTime) {
    const DateTime utc(2024, 3, 1, 12, 30, 0, 0, DateTimeKind::Utc);
    const std::int64_t fileTime = utc.ToFileTimeUtc();
    // File times count the same 100 ns ticks, but from 1601-01-01 instead of year 1; the constant
    // is the distance between the two.
    EXPECT_EQ(fileTime, utc.Ticks() - 504911232000000000LL);
    EXPECT_EQ(DateTime(1970, 1, 1, DateTimeKind::Utc).ToFileTimeUtc(), 116444736000000000LL);
    const DateTime back = DateTime::FromFileTimeUtc(fileTime);
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // 12:30 UTC shown two hours ahead, so the hour is 14.
    EXPECT_EQ(DateTime::FromFileTime(fileTime).Hour(), 14);
    EXPECT_EQ(utc.ToLocalTime().ToFileTime(), fileTime);
    // The day before the file-time epoch would give a negative value, which is refused in both
    // directions.
    EXPECT_THROW(DateTime(1600, 12, 31, DateTimeKind::Utc).ToFileTimeUtc(), std::out_of_range);
    EXPECT_THROW(DateTime::FromFileTimeUtc(-1), std::out_of_range);

    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(0).UtcDateTime(), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).UtcDateTime(), DateTime(1969, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(DateTimeOffset(utc).ToUnixTimeMilliseconds(), 1709296200000LL);
    // Seconds round down, not towards zero: -1 ms lies in second -1, where plain integer division
    // would give 0.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).ToUnixTimeSeconds(), -1);
}

TEST_F(DateTimeTest, CustomAndStandardPatterns) {
    const DateTime d(2026, 3, 7, 14, 5, 9, 120, DateTimeKind::Local);
    // SpecifyKind changes only the label, so u has the same clock reading as d plus 4567 ticks, a
    // fraction of .1204567.
    const DateTime u = DateTime::SpecifyKind(d.AddTicks(4567), DateTimeKind::Utc);
    const Culture& inv = Culture::Invariant();
    const Culture& de = *Culture::Get("de-DE");
    struct Case {
        DateTime value;
        const char* format;
        const Culture* culture;
        const char* expected;
    };
    // A slash stands for the culture's date separator, while the underscore is literal. Lower-case
    // f cuts to a fixed number of digits; upper-case F also drops trailing zeros, and the point
    // too when nothing is left. The percent sign makes a lone d a custom pattern instead of the
    // standard short date. The o pattern ends in Z for UTC, in the offset for local and in nothing
    // for unspecified values; r writes the stored clock reading without converting it.
    const Case cases[] = {
        {u, "yyyy-MM-dd'T'HH:mm:ss.ffff", &inv, "2026-03-07T14:05:09.1204"},
        {u, "yyyy_MM_dd", &de, "2026_03_07"},
        {d, "dd/MM/yyyy", &inv, "07/03/2026"},
        {d, "dd/MM/yyyy", &de, "07.03.2026"},
        {d, "MM/dd/yyyy HH:mm:ss zzz", &inv, "03/07/2026 14:05:09 +02:00"},
        {u, "MM/dd/yyyy HH:mm:ss zzz", &inv, "03/07/2026 14:05:09 +00:00"},
        {d, "HH:mm:ss", &inv, "14:05:09"},
        {d, "h:m:s tt z zz", &inv, "2:5:9 PM +2 +02"},
        {d, "d M yy y ddd dddd MMM MMMM", &inv, "7 3 26 26 Sat Saturday Mar March"},
        {d, "dddd d. MMMM", &de, "Samstag 7. M\u00e4rz"},
        {u, "ss.fffffff ss.FFFFFFF ss.FFF", &inv, "09.1204567 09.1204567 09.12"},
        {DateTime(2026, 1, 1), "HH:mm:ss.FFF", &inv, "00:00:00"},
        {d, "\\y\\e\\a\\r yyyy \"q\" %d", &inv, "year 2026 q 7"},
        {u, "o", &de, "2026-03-07T14:05:09.1204567Z"},
        {d, "o", &inv, "2026-03-07T14:05:09.1200000+02:00"},
        {DateTime(2026, 3, 7), "O", &inv, "2026-03-07T00:00:00.0000000"},
        {d, "s", &de, "2026-03-07T14:05:09"},
        {d, "r", &de, "Sat, 07 Mar 2026 14:05:09 GMT"},
        {d, "", &inv, "03/07/2026 14:05:09"},
        {d, "G", &de, "07.03.2026 14:05:09"},
        {d, "d", Culture::Get("en-US"), "3/7/2026"},
        {d, "T", Culture::Get("en-US"), "2:05:09 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.value.ToString(c.format, *c.culture), c.expected);
    }
    // Refused are an unknown single letter, more than seven fraction digits and a quote that is
    // never closed.
    EXPECT_THROW(d.ToString("Q", inv), std::invalid_argument);
    EXPECT_THROW(d.ToString("ffffffff", inv), std::invalid_argument);
    EXPECT_THROW(d.ToString("'open", inv), std::invalid_argument);
    // Stays in force to the end of the test, so the calls without a culture below use German.
    test_support::CultureGuard guard("de-DE");
    EXPECT_EQ(d.ToString(), "07.03.2026 14:05:09");
    EXPECT_EQ(d.ToString("dd/MM/yyyy"), "07.03.2026");
}

TEST_F(DateTimeTest, DateTimeOffsetTextAndEquality) {
    const DateTimeOffset dto(DateTime(2026, 12, 18, 0, 4, 47), TimeSpan());
    EXPECT_EQ(dto.ToString(Culture::Invariant()), "12/18/2026 00:04:47 +00:00");
    const DateTimeOffset east(DateTime(2026, 12, 18, 5, 34, 47), TimeSpan(5, 30, 0));
    // 05:34:47 less 5:30 is 00:04:47 UTC; equality compares the instant, not the local reading or
    // the offset.
    EXPECT_EQ(east, dto);
    EXPECT_EQ(east.ToString("MM/dd/yyyy HH:mm:ss zzz", Culture::Invariant()), "12/18/2026 05:34:47 +05:30");
    // The u pattern converts to UTC first, unlike the custom pattern above it.
    EXPECT_EQ(east.ToString("u", Culture::Invariant()), "2026-12-18 00:04:47Z");
    EXPECT_EQ(DateTimeOffset(DateTime::Now()).Offset(), TimeSpan::FromHours(2));
    EXPECT_THROW(DateTimeOffset(DateTime(), TimeSpan(15, 0, 0)), std::out_of_range);
    // At the earliest date an offset of one hour would put the UTC instant before year 1.
    EXPECT_THROW(DateTimeOffset(DateTime(), TimeSpan(1, 0, 0)), std::out_of_range);
}

TEST_F(DateTimeTest, HttpDateParsing) {
    const auto ok = DateTimeOffset::ParseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->UtcDateTime(), DateTime(1994, 11, 15, 8, 12, 31));
    EXPECT_EQ(ok->Offset(), TimeSpan());
    EXPECT_TRUE(DateTimeOffset::ParseHttpDate("  Fri, 18 Dec 2026 00:04:47 GMT \t").has_value());
    // The two older forms HTTP recipients must also accept. Today is 18 Dec 2026 (00:04:47.123):
    // an RFC 850 year more than 50 years ahead is read in the century before.
    const struct {
        const char* text;
        DateTime utc;
    } older[] = {
        {"Tuesday, 15-Nov-94 08:12:31 GMT", DateTime(1994, 11, 15, 8, 12, 31)},
        {"Friday, 18-Dec-26 00:04:47 GMT", DateTime(2026, 12, 18, 0, 4, 47)},
        {"Friday, 18-Dec-76 00:04:47 GMT", DateTime(2076, 12, 18, 0, 4, 47)},  // just within 50 years
        {"Sunday, 19-Dec-76 00:04:47 GMT", DateTime(1976, 12, 19, 0, 4, 47)},  // a day beyond
        {"Sun Nov  6 08:49:37 1994", DateTime(1994, 11, 6, 8, 49, 37)},
        {"Tue Mar 10 21:30:00 2026", DateTime(2026, 3, 10, 21, 30, 0)},
        {" Sun Mar 01 00:00:00 2026 ", DateTime(2026, 3, 1, 0, 0, 0)},
    };
    for (const auto& c : older) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTimeOffset::ParseHttpDate(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->UtcDateTime(), c.utc);
        EXPECT_EQ(parsed->Offset(), TimeSpan());
        // The general parser must take these forms as well.
        EXPECT_TRUE(DateTimeOffset::Parse(c.text).has_value());
    }
    const char* malformed[] = {
        "",
        "Tue, 15 Nov 1994 08:12:31",        // no zone
        "Tue, 15 Nov 1994 08:12 GMT",       // no seconds
        "15 Nov 1994 08:12:31 GMT",         // no weekday
        "Wed, 15 Nov 1994 08:12:31 GMT",    // weekday does not match
        "Tue, 31 Nov 1994 08:12:31 GMT",    // no such day
        "Tue, 15 Nov 1994 24:12:31 GMT",    // hour out of range
        "Tue, 15 Nov 1994 08:60:31 GMT",    // minute out of range
        "Tue, 15 Xyz 1994 08:12:31 GMT",    // unknown month
        "tue, 15 nov 1994 08:12:31 GMT",    // names are case-sensitive
        "Tue, 5 Nov 1994 08:12:31 GMT",     // two-digit day required
        "Tue, 15 Nov 94 08:12:31 GMT",      // four-digit year required
        "Tue, 15 Nov 1994 08:12:31 UTC",    // only GMT
        "Tue, 15 Nov 1994 08:12:3a GMT",
        "Tue, 15-Nov-94 08:12:31 GMT",      // RFC 850 takes the full day name
        "Wednesday, 15-Nov-94 08:12:31 GMT",
        "Tuesday, 15-Nov-1994 08:12:31 GMT",
        "Tuesday, 15-Nov-94 08:12:31 UTC",
        "Sun Nov 6 08:49:37 1994",          // asctime pads a one-digit day with a space
        "Mon Nov  6 08:49:37 1994",
        "Sun Nov  6 08:49:37 94",
        "Sun Nov  x 08:49:37 1994",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTimeOffset::ParseHttpDate(text).has_value());
        // The general parser must not rescue through another format what the HTTP parser refuses.
        EXPECT_FALSE(DateTimeOffset::Parse(text).has_value());
    }
    // The general parse also takes ISO text; without a zone it counts as UTC.
    const auto iso = DateTimeOffset::Parse("2026-12-18T00:04:47");
    ASSERT_TRUE(iso.has_value());
    EXPECT_EQ(iso->UtcDateTime(), DateTime(2026, 12, 18, 0, 4, 47));
    const auto withOffset = DateTimeOffset::Parse("2026-12-18T05:34:47.5+05:30");
    ASSERT_TRUE(withOffset.has_value());
    EXPECT_EQ(withOffset->Offset(), TimeSpan(5, 30, 0));
    // 05:34:47.5 less 5:30 is 00:04:47.5, so the fraction survives as 500 ms.
    EXPECT_EQ(withOffset->UtcDateTime(), DateTime(2026, 12, 18, 0, 4, 47, 500));
}

TEST_F(DateTimeTest, RoundTripTextParsing) {
    const DateTime utc = DateTime::UtcNow();
    const auto back = DateTime::ParseRoundTrip(utc.ToString("o", Culture::Invariant()));
    ASSERT_TRUE(back.has_value());
    // Equal to the tick because the o pattern writes seven decimals.
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    const auto local = DateTime::ParseRoundTrip("2026-12-18T00:00:00+00:00");
    ASSERT_TRUE(local.has_value());
    // A numeric offset yields a local value, even when it is +00:00; only Z gives the UTC kind.
    // Midnight UTC is therefore 02:00 on the fixture's clock.
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);
    EXPECT_EQ(local->Hour(), 2);
    const auto plain = DateTime::ParseRoundTrip("2026-12-18");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
    // In order: month 13, T without a time, a point without digits, eight decimals, a one-digit
    // offset hour, a space in place of T, year zero, and text after Z.
    for (const char* bad : {"2026-13-01", "2026-12-18T", "2026-12-18T10:00:00.", "2026-12-18T10:00:00.12345678",
                            "2026-12-18T10:00:00+5:00", "2026-12-18 10:00:00", "0000-01-01", "2026-12-18Zjunk"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::ParseRoundTrip(bad).has_value());
    }
}

TEST(TimeSpan, FactoriesComponentsAndText) {
    const TimeSpan span(1, 2, 3, 4, 567);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 567);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.567 / 3600);
    // Components carry the sign of the whole span.
    EXPECT_EQ((-span).Hours(), -2);
    // 1.0005 s is 1000.5 ms, and halves round away from zero on both sides.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005), TimeSpan::FromMilliseconds(1001));
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005), TimeSpan::FromMilliseconds(-1001));
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    // The one-argument constructor takes ticks, so this is a single tick too many.
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    // The minimum has a magnitude one tick greater than the maximum, so it has no positive
    // counterpart.
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);

    struct Case {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // The c format leaves out zero days and a zero fraction, g is the shortest form, and G keeps
    // days and seven decimals. A negative span gets one leading minus although its components are
    // negative too. Custom fractions are cut, not rounded: 567 ms under ff is 56.
    const Case cases[] = {
        {TimeSpan(), "c", "00:00:00"},
        {span, "c", "1.02:03:04.5670000"},
        {-span, "c", "-1.02:03:04.5670000"},
        {TimeSpan(0, 0, 59), "", "00:00:59"},
        {span, "g", "1:2:03:04.567"},
        {TimeSpan(0, 5, 0), "g", "0:05:00"},
        {span, "G", "1:02:03:04.5670000"},
        {span, "hh\\:mm\\:ss", "02:03:04"},
        {span, "d'd 'h'h'", "1d 2h"},
        {span, "ddd\\.ff' 'FF", "001.56 56"},
        {TimeSpan::MaxValue(), "c", "10675199.02:48:05.4775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(c.format), c.expected);
    }
    EXPECT_EQ(span.ToString(), "1.02:03:04.5670000");
    // Unlike in date patterns, a literal colon must be escaped or quoted here.
    EXPECT_THROW(span.ToString("hh:mm"), std::invalid_argument);
    EXPECT_THROW(span.ToString("x"), std::invalid_argument);
}

}  // namespace
