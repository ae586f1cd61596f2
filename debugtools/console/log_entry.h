#pragma once
// The log console's records: one captured line (LogEntry), its display record, the pair, and the
// ordered list of pairs with fast membership tests and the export texts that log sharing sends.
// LogEntry is built on the logging thread and handed over under the console's lock; everything
// else is main thread only.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quorim::InGame::Editor {

class LogEntry {
public:
    LogEntry() = default;
    LogEntry(int type, std::string description, std::string shortDescription, std::string time)
        : _logType(type), _logDescription(std::move(description)), _logShortDescription(std::move(shortDescription)),
          _time(std::move(time)) {}

    int LogType() const { return _logType; }
    const std::string& LogDescription() const { return _logDescription; }
    const std::string& LogShortDescription() const { return _logShortDescription; }
    std::int32_t Index() const { return _index; }
    void SetIndex(std::int32_t i) { _index = i; }
    const std::string& Time() const { return _time; }
    // "[time] - [index] - Type: <name>\n<full text>"; the name is "Info" for plain lines.
    std::string ToString() const;

private:
    int _logType = 3;
    std::string _logDescription;
    std::string _logShortDescription;
    std::int32_t _index = 0;
    std::string _time;
};

// "Error", "Assert", "Warning", "Log", "Exception", or the number for any other value.
std::string LogTypeName(int type);

struct LogTemplateContainer {
    std::string logType;
    std::string shortDescription;
    std::string longDescription;
    std::int32_t id = 0;
    bool isBackgroundActive = false;
};

struct Log {
    LogEntry* entry = nullptr;
    LogTemplateContainer* container = nullptr;
};

class LogList {
public:
    void AddLog(LogEntry* entry, LogTemplateContainer* container);
    void AddLog(const std::vector<LogEntry*>& entries, const std::vector<LogTemplateContainer*>& containers);
    const std::vector<Log>& GetLogList() const { return logs_; }
    const Log& GetLogList(std::size_t i) const { return logs_.at(i); }
    std::size_t Count() const { return logs_.size(); }
    void Clear();
    bool Contains(const LogEntry* entry) const { return entry && entries_.count(entry) > 0; }
    bool Contains(const LogTemplateContainer* c) const { return c && containers_.count(c) > 0; }
    // Each entry's text, then "\n\n" and a rule of 37 hyphens; empty for an empty list.
    std::string ToString() const;
    std::string ToStringOneLog(std::size_t i) const { return logs_.at(i).entry->ToString(); }

private:
    std::vector<Log> logs_;
    std::unordered_set<const LogEntry*> entries_;
    std::unordered_set<const LogTemplateContainer*> containers_;
};

inline constexpr const char* kLogRule = "-------------------------------------\n";

}  // namespace Quorim::InGame::Editor
