#pragma once
// Culture: the locale-dependent symbols used when numbers and dates become text or are read back.
//
// Threading: Culture values are immutable once published. Current() may be read from any thread;
// SetCurrent() swaps one process-wide pointer atomically. A culture passed to SetCurrent() must
// outlive its use as current (the built-in ones returned by Invariant()/Get() live forever).

#include <array>
#include <string>
#include <string_view>

namespace rt {

class Culture {
public:
    std::string name;                 // "" for the invariant culture, else e.g. "de-DE"
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string shortDatePattern = "MM/dd/yyyy";  // the "d" standard format
    std::string longTimePattern = "HH:mm:ss";     // the "T" standard format
    std::array<std::string, 12> monthNames{};
    std::array<std::string, 12> abbreviatedMonthNames{};
    std::array<std::string, 7> dayNames{};        // Sunday first
    std::array<std::string, 7> abbreviatedDayNames{};

    // The culture-independent symbols (English names, "." decimal point).
    static const Culture& Invariant();
    // The process-wide current culture; the invariant one until SetCurrent() is called.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    // One of the built-in named cultures ("en-US", "de-DE", "fr-FR", or "" for invariant);
    // null when the name is unknown.
    static const Culture* Get(std::string_view name);
};

}  // namespace rt
