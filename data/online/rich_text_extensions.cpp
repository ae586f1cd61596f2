/*
 * Formats a countdown into one static UTF-16 buffer and hands the result to a label. Each public
 * method sizes the buffer with EnsureBuffer, lets TimeServiceHelper fill it, and then calls
 * SetLabel, which reads the same buffer again. The three steps must run in that order without
 * another call in between.
 */
#include "data/online/rich_text_extensions.h"

#include <algorithm>
#include <vector>

#include "data/online/time_service_helper.h"

namespace Quorim {
namespace {

std::vector<char16_t>& SharedBuffer() {
    static std::vector<char16_t> buffer;
    return buffer;
}

std::u16string& SharedBuilder() {
    // The reserved 128 characters survive clear(), so texts up to that length are built without a
    // new allocation.
    static std::u16string builder = [] {
        std::u16string b;
        b.reserve(128);
        return b;
    }();
    return builder;
}

// The shared buffer, replaced by one of exactly `length` when it is shorter.
std::vector<char16_t>& EnsureBuffer(size_t length) {
    std::vector<char16_t>& buffer = SharedBuffer();
    // A longer buffer is kept, so characters of an earlier, longer text may remain behind the new
    // one; the NUL written by the formatter marks where the new text stops.
    if (buffer.size() < length) buffer = std::vector<char16_t>(length);
    return buffer;
}

}  // namespace

size_t RichTextExtensions::BufferLength() { return SharedBuffer().size(); }

void RichTextExtensions::SetFormattedTimeShortAsText(IRichTextLabel& label, int seconds, std::u16string_view prefix,
                                                     std::u16string_view separator, bool zeroLeftPadding) {
    auto& buffer = EnsureBuffer(static_cast<size_t>(TimeServiceHelper::GetFormatTimeShortCharArrayLength(separator)));
    TimeServiceHelper::FormatTimeShortNonAlloc(seconds, buffer, separator, zeroLeftPadding);
    SetLabel(label, prefix);
}

void RichTextExtensions::SetFormattedTimeAsText(IRichTextLabel& label, int seconds, std::u16string_view prefix,
                                                std::u16string_view days, std::u16string_view hours,
                                                std::u16string_view minutes, std::u16string_view secondsUnit,
                                                bool zeroLeftPadding) {
    auto& buffer = EnsureBuffer(
        static_cast<size_t>(TimeServiceHelper::GetFormatTimeCharArrayLength(days, hours, minutes, secondsUnit)));
    TimeServiceHelper::FormatTimeNonAlloc(seconds, buffer, days, hours, minutes, secondsUnit, zeroLeftPadding);
    SetLabel(label, prefix);
}

void RichTextExtensions::SetLabel(IRichTextLabel& label, std::u16string_view prefix) {
    const std::vector<char16_t>& buffer = SharedBuffer();
    // The text ends at the NUL written after it, or at the buffer's end.
    const size_t length = static_cast<size_t>(std::find(buffer.begin(), buffer.end(), u'\0') - buffer.begin());
    if (prefix.empty()) {
        // The label receives a pointer into the shared buffer, whose contents the next formatting
        // call overwrites.
        label.SetCharArray(buffer.data(), 0, length);
        return;
    }
    std::u16string& builder = SharedBuilder();
    builder.clear();
    builder.append(prefix);
    builder.append(buffer.data(), length);
    label.SetText(builder);
}

}  // namespace Quorim
