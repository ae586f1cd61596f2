/*
 * Holds four built-in cultures and the pointer to the current one. The table and the pointer are
 * function-local statics, built on first use, so they also work when called during another file's
 * static initialisation. Get and Invariant hand out references into that table, and SetCurrent
 * stores an address rather than a copy.
 */
#include "platform/runtime/culture.h"

#include <atomic>

namespace rt {
namespace {

// Sets just the names; the symbols, patterns and empty culture name come from the member defaults
// in the class.
Culture MakeInvariant() {
    Culture c;
    c.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    c.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    c.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    c.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return c;
}

// Starts from the invariant names and changes the patterns: 1 February 2024 is "2/1/2024" here and
// "02/01/2024" in the invariant culture.
Culture MakeEnUs() {
    Culture c = MakeInvariant();
    c.name = "en-US";
    c.shortDatePattern = "M/d/yyyy";
    c.longTimePattern = "h:mm:ss tt";
    return c;
}

// What is not set here keeps the class default, such as the 24-hour time pattern and the ":" time
// separator.
Culture MakeDeDe() {
    Culture c;
    c.name = "de-DE";
    c.decimalSeparator = ",";
    c.groupSeparator = ".";
    c.dateSeparator = ".";
    c.shortDatePattern = "dd.MM.yyyy";
    c.monthNames = {"Januar", "Februar", "M\u00e4rz",    "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    c.abbreviatedMonthNames = {"Jan", "Feb", "M\u00e4r", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep",      "Okt", "Nov", "Dez"};
    c.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.abbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return c;
}

Culture MakeFrFr() {
    Culture c;
    c.name = "fr-FR";
    c.decimalSeparator = ",";
    c.groupSeparator = "\u202f";  // narrow no-break space
    c.shortDatePattern = "dd/MM/yyyy";
    c.monthNames = {"janvier", "f\u00e9vrier", "mars",      "avril",   "mai",      "juin",
                    "juillet", "ao\u00fbt",    "septembre", "octobre", "novembre", "d\u00e9cembre"};
    c.abbreviatedMonthNames = {"janv.", "f\u00e9vr.", "mars", "avr.", "mai",  "juin",
                               "juil.", "ao\u00fbt",  "sept.", "oct.", "nov.", "d\u00e9c."};
    c.dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    c.abbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    return c;
}

const Culture& Builtin(int index) {
    // The order matters: index 0 must stay the invariant culture, since Invariant() and the
    // initial current culture rely on it. The index is not checked, so callers keep it within 0 to
    // 3.
    static const Culture cultures[] = {MakeInvariant(), MakeEnUs(), MakeDeDe(), MakeFrFr()};
    return cultures[index];
}

std::atomic<const Culture*>& CurrentSlot() {
    static std::atomic<const Culture*> slot{&Builtin(0)};
    return slot;
}

}  // namespace

const Culture& Culture::Invariant() { return Builtin(0); }

const Culture& Culture::Current() { return *CurrentSlot().load(std::memory_order_acquire); }

void Culture::SetCurrent(const Culture& culture) {
    // Release here pairs with the acquire in Current(), so a reader that sees the new pointer also
    // sees the finished culture behind it.
    CurrentSlot().store(&culture, std::memory_order_release);
}

const Culture* Culture::Get(std::string_view name) {
    // The bound must match the size of the table in Builtin. Names compare exactly, so "de-de"
    // finds nothing, while "" finds the invariant culture.
    for (int i = 0; i < 4; ++i) {
        if (Builtin(i).name == name) return &Builtin(i);
    }
    return nullptr;
}

}  // namespace rt
