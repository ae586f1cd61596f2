/*
 * Formats captured lines as text and keeps the list of entry and container pairs, with two pointer
 * sets beside it that answer Contains without a scan. All three collections change together in
 * AddLog and Clear.
 */
#include "debugtools/console/log_entry.h"

namespace Quorim::InGame::Editor {

std::string LogTypeName(int type) {
    switch (type) {
        case 0: return "Error";
        case 1: return "Assert";
        case 2: return "Warning";
        case 3: return "Log";
        case 4: return "Exception";
        default: return std::to_string(type);
    }
}

std::string LogEntry::ToString() const {
    return _time + " - [" + std::to_string(_index) + "] - Type: " + (_logType == 3 ? "Info" : LogTypeName(_logType)) +
           "\n" + _logDescription;
}

void LogList::AddLog(LogEntry* entry, LogTemplateContainer* container) {
    logs_.push_back({entry, container});
    entries_.insert(entry);
    containers_.insert(container);
}

void LogList::AddLog(const std::vector<LogEntry*>& entries, const std::vector<LogTemplateContainer*>& containers) {
    // Pairs by position; with three entries and two containers, the third entry is left out.
    for (std::size_t i = 0; i < entries.size() && i < containers.size(); ++i) AddLog(entries[i], containers[i]);
}

void LogList::Clear() {
    // The list owns neither entries nor containers, so clearing frees none of them.
    logs_.clear();
    entries_.clear();
    containers_.clear();
}

std::string LogList::ToString() const {
    std::string out;
    for (const Log& l : logs_) out += l.entry->ToString() + "\n\n" + kLogRule;
    return out;
}

}  // namespace Quorim::InGame::Editor
