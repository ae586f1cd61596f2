#pragma once
// Countdown text written into a rich-text label through one shared UTF-16 buffer, so that a label
// refreshed every frame allocates nothing once the buffer is large enough (it only ever grows).
//
// Threading: main thread only; the shared buffer and text builder make these calls non-reentrant.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/time_span.h"

namespace Quorim {

// What the helpers need of a label: its text from characters or from a built text.
class IRichTextLabel {
public:
    virtual ~IRichTextLabel() = default;
    virtual void SetCharArray(const char16_t* characters, size_t start, size_t length) = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

class RichTextExtensions {
public:
    // The buffer form of TimeServiceHelper; an empty prefix sets the buffer's text directly,
    // otherwise the prefix and the buffer's text go through the shared builder.
    static void SetFormattedTimeShortAsText(IRichTextLabel& label, int seconds, std::u16string_view prefix,
                                            std::u16string_view separator, bool zeroLeftPadding);
    static void SetFormattedTimeShortAsText(IRichTextLabel& label, rt::TimeSpan duration, std::u16string_view prefix,
                                            std::u16string_view separator, bool zeroLeftPadding) {
        SetFormattedTimeShortAsText(label, WholeSeconds(duration), prefix, separator, zeroLeftPadding);
    }
    static void SetFormattedTimeAsText(IRichTextLabel& label, int seconds, std::u16string_view prefix,
                                       std::u16string_view days, std::u16string_view hours, std::u16string_view minutes,
                                       std::u16string_view secondsUnit, bool zeroLeftPadding);
    static void SetFormattedTimeAsText(IRichTextLabel& label, rt::TimeSpan duration, std::u16string_view prefix,
                                       std::u16string_view days, std::u16string_view hours, std::u16string_view minutes,
                                       std::u16string_view secondsUnit, bool zeroLeftPadding) {
        SetFormattedTimeAsText(label, WholeSeconds(duration), prefix, days, hours, minutes, secondsUnit, zeroLeftPadding);
    }

    // The shared buffer's current length (tests).
    static size_t BufferLength();

private:
    static int WholeSeconds(rt::TimeSpan duration) { return static_cast<int>(duration.Ticks() / rt::TimeSpan::TicksPerSecond); }
    static void SetLabel(IRichTextLabel& label, std::u16string_view prefix);
};

}  // namespace Quorim
