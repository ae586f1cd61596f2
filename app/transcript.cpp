/*
 * Collects everything the run says into one list while printing it. Text arrives through Say
 * directly or through the stream, whose buffer cuts it into lines and passes them to Say, and Json
 * later writes the same list as a document.
 */
#include "app/transcript.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <streambuf>

#include "platform/runtime/culture.h"
#include "platform/runtime/date_time.h"

namespace app {

std::string SubsystemOf(const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) return {};
    std::string head = line.substr(0, colon);
    // "race 3: won" is cut at the 3 to "race ", and the trailing space is then trimmed to give
    // "race".
    const auto cut = head.find_first_of("0123456789(");
    if (cut != std::string::npos) head.resize(cut);
    while (!head.empty() && std::isspace(static_cast<unsigned char>(head.back()))) head.pop_back();
    return head;
}

class Transcript::LineBuffer : public std::streambuf {
public:
    explicit LineBuffer(Transcript& owner) : owner_(owner) {}

protected:
    // The buffer sets up no put area, so characters written to the stream arrive here one at a
    // time. Text without a newline stays pending, and flushing the stream does not print it.
    int_type overflow(int_type c) override {
        // An end-of-file argument carries no character; not_eof reports success without adding
        // one.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c == '\n') {
            owner_.Say(pending_);
            pending_.clear();
        } else {
            pending_.push_back(static_cast<char>(c));
        }
        return c;
    }

private:
    Transcript& owner_;
    std::string pending_;
};

// The stream keeps a plain pointer to the buffer. buffer_ is declared first, so it is built before
// the stream and destroyed after it.
Transcript::Transcript() : buffer_(std::make_unique<LineBuffer>(*this)), stream_(std::make_unique<std::ostream>(buffer_.get())) {}

Transcript& Transcript::Instance() {
    static Transcript transcript;
    return transcript;
}

void Transcript::Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so a reader of a pipe sees each event as it happens.
    std::fflush(stdout);
    lines_.push_back({day_, rt::DateTime::UtcNow().ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'", rt::Culture::Invariant()),
                      SubsystemOf(line), line});
}

std::ostream& Transcript::Stream() { return *stream_; }

std::string Transcript::Json(const nlohmann::ordered_json& rest) const {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const TranscriptLine& l : lines_)
        events.push_back({{"day", l.day}, {"time", l.time}, {"subsystem", l.subsystem}, {"text", l.text}});
    nlohmann::ordered_json doc = {{"events", std::move(events)}};
    // Members are assigned by key after the events, so a member of `rest` named "events" would
    // replace the list.
    for (const auto& [key, value] : rest.items()) doc[key] = value;
    return doc.dump(2) + "\n";
}

}  // namespace app
