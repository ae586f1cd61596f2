#pragma once
// The engine's log: plain, warning, error and exception channels, callable from any thread.
// Every entry goes to the registered callbacks: threaded callbacks run on the thread that logged,
// main-thread callbacks run when the main thread drains the log (Debug::DispatchMainThread, called
// by the world's frame loop). Console output to stderr can be switched off (tests do).
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;     // for exceptions: the exception's full text
    std::string stackTrace;  // best effort; empty when unknown
    const Object* context = nullptr;
};

// Full text of an exception (type name when known, message, nested exceptions).
std::string ExceptionText(const std::exception_ptr& e);

class Debug {
public:
    using Callback = std::function<void(const LogEntry&)>;

    static void Log(const std::string& message, const Object* context = nullptr);
    static void LogWarning(const std::string& message, const Object* context = nullptr);
    static void LogError(const std::string& message, const Object* context = nullptr);
    static void LogException(const std::exception_ptr& e, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);

    // Returns an id for removal. Threaded callbacks are called under no lock of the log.
    static int AddThreadedCallback(Callback cb);
    static int AddMainThreadCallback(Callback cb);
    static void RemoveCallback(int id);

    // Delivers queued entries to the main-thread callbacks. Called by the frame loop.
    static void DispatchMainThread();

    static void SetConsoleOutput(bool on);
    static bool ConsoleOutput();
};

// Test helper: records every entry logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    size_t Count(LogType type) const;
    bool Contains(const std::string& fragment) const;  // any entry whose message holds the fragment
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int id_ = 0;
    bool wasConsole_ = true;
};

}  // namespace engine
