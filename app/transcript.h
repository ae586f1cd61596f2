#pragma once
// What a run says: one line per meaningful event on stdout, each starting with its subsystem's word
// ("race 3: ...", "login: ...", "daily race 2 (Tokyo): ..."), kept with the game date and the
// session's day so that --json can write the same lines as a document. Everything the executable
// prints on stdout goes through here; drivers that write to a stream get Stream(), which cuts what
// they write into lines. Main thread only.
#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct TranscriptLine {
    int day = 0;               // 1, 2, ... (0: before the first day began)
    std::string time;          // the game's UTC date, "yyyy-MM-ddTHH:mm:ssZ"
    std::string subsystem;     // "race", "daily race", "login", "summary", ...
    std::string text;          // the line as printed
};

// The subsystem word a line starts with: the text before its first ':' without a trailing number
// or parenthesis ("daily race 2 (Tokyo): try 1" gives "daily race"); "" when it has no ':'.
std::string SubsystemOf(const std::string& line);

class Transcript {
public:
    static Transcript& Instance();

    // Prints the line (with its newline, flushed) and keeps it.
    void Say(const std::string& line);
    // A stream whose every finished line is said.
    std::ostream& Stream();
    void SetDay(int day) { day_ = day; }
    int Day() const { return day_; }
    const std::vector<TranscriptLine>& Lines() const { return lines_; }
    // {"events": [{"day", "time", "subsystem", "text"}...]} followed by `rest`'s members.
    std::string Json(const nlohmann::ordered_json& rest) const;

private:
    Transcript();
    class LineBuffer;
    std::vector<TranscriptLine> lines_;
    int day_ = 0;
    std::unique_ptr<LineBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

inline void Say(const std::string& line) { Transcript::Instance().Say(line); }

}  // namespace app
