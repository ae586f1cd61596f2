/*
 * Turns each log call into a LogEntry and hands it to Emit, which prints it to stderr if the
 * console is on, calls the threaded callbacks at once and queues it for the main-thread ones.
 * DispatchMainThread empties that queue later. One shared LogState holds registrations, queue and
 * console switch; its mutex is released before a callback runs, so a callback can call back into
 * the log without deadlocking on it. LogCapture sits on top as an ordinary threaded callback.
 */
#include "platform/engine/debug_log.h"

#include <atomic>
#include <cstdio>
#include <cxxabi.h>
#include <deque>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

struct Registration {
    int id;
    bool mainThread;
    Debug::Callback cb;
};

// Registrations are shared so that a list copied under the lock stays valid after it, even if
// RemoveCallback erases one meanwhile. The console flag is atomic because it is used without the
// mutex.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> callbacks;
    std::deque<LogEntry> mainQueue;
    int nextId = 1;
    std::atomic<bool> console{true};
};

LogState& State() {
    static LogState* s = new LogState();  // never destroyed: logging may happen during exit
    return *s;
}

const char* TypeLabel(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Emit(LogEntry entry) {
    auto& s = State();
    std::vector<std::shared_ptr<Registration>> threaded;
    bool anyMain = false;
    {
        std::lock_guard lock(s.mutex);
        for (auto& r : s.callbacks) {
            if (r->mainThread) anyMain = true;
            else threaded.push_back(r);
        }
        // Queued only while a main-thread callback exists; otherwise entries would pile up with
        // nobody to receive them.
        if (anyMain) s.mainQueue.push_back(entry);
    }
    if (s.console.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %s\n", TypeLabel(entry.type), entry.message.c_str());
    }
    for (auto& r : threaded) r->cb(entry);
}

// Ids count up from 1 and are taken under the same lock as the insertion, so concurrent
// registrations get different ones.
int AddCallback(bool mainThread, Debug::Callback cb) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.callbacks.push_back(std::make_shared<Registration>(Registration{id, mainThread, std::move(cb)}));
    return id;
}

// The demangler returns a malloc'd buffer, hence std::free as deleter. If it fails, the mangled
// name is used.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Rethrows the exception to learn its type, then recurses into the cause it carries. The
// nested_exception handler must come first: an exception thrown with std::throw_with_nested may
// also be a std::exception, and that handler would drop the chain. Depth starts at 0, so levels 0
// to 16 are written and deeper causes are cut off.
void AppendException(std::string& out, const std::exception_ptr& e, int depth) {
    if (!e || depth > 16) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::nested_exception& nested) {
        try {
            // nested_exception has no message of its own, so the same exception is thrown again to
            // be caught as std::exception.
            throw;
        } catch (const std::exception& ex) {
            out += Demangle(typeid(ex).name()) + ": " + ex.what();
        } catch (...) {
            out += "unknown exception";
        }
        if (nested.nested_ptr()) {
            out += "\n ---> ";
            AppendException(out, nested.nested_ptr(), depth + 1);
        }
    } catch (const std::exception& ex) {
        out += Demangle(typeid(ex).name()) + ": " + ex.what();
    } catch (...) {
        out += "unknown exception";
    }
}

}  // namespace

// An empty pointer gets a fixed text, since rethrowing a null exception_ptr is not allowed.
std::string ExceptionText(const std::exception_ptr& e) {
    if (!e) return "null exception";
    std::string out;
    AppendException(out, e, 0);
    return out;
}

void Debug::Log(const std::string& message, const Object* context) {
    Emit({LogType::Log, message, {}, context});
}
void Debug::LogWarning(const std::string& message, const Object* context) {
    Emit({LogType::Warning, message, {}, context});
}
void Debug::LogError(const std::string& message, const Object* context) {
    Emit({LogType::Error, message, {}, context});
}
void Debug::LogException(const std::exception_ptr& e, const Object* context) {
    Emit({LogType::Exception, ExceptionText(e), {}, context});
}
void Debug::LogException(const std::exception& e, const Object* context) {
    // typeid on the reference yields the dynamic type, so a derived exception is logged under its
    // own name. Causes nested in it are not followed here.
    Emit({LogType::Exception, Demangle(typeid(e).name()) + ": " + e.what(), {}, context});
}

int Debug::AddThreadedCallback(Callback cb) { return AddCallback(false, std::move(cb)); }

int Debug::AddMainThreadCallback(Callback cb) { return AddCallback(true, std::move(cb)); }

// An unknown id removes nothing. When no main-thread callback is left, the waiting entries are
// dropped too, so one registered later does not receive them.
void Debug::RemoveCallback(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.callbacks, [id](const auto& r) { return r->id == id; });
    bool anyMain = false;
    for (auto& r : s.callbacks) anyMain |= r->mainThread;
    if (!anyMain) s.mainQueue.clear();
}

// Takes the whole queue in one swap and delivers it without the lock. Entries logged by a callback
// during delivery land in the fresh queue and wait for the next call, so the loop ends.
void Debug::DispatchMainThread() {
    auto& s = State();
    std::deque<LogEntry> pending;
    std::vector<std::shared_ptr<Registration>> mains;
    {
        std::lock_guard lock(s.mutex);
        pending.swap(s.mainQueue);
        for (auto& r : s.callbacks)
            if (r->mainThread) mains.push_back(r);
    }
    for (auto& entry : pending)
        for (auto& r : mains) r->cb(entry);
}

void Debug::SetConsoleOutput(bool on) { State().console.store(on); }
bool Debug::ConsoleOutput() { return State().console.load(); }

LogCapture::LogCapture() {
    wasConsole_ = Debug::ConsoleOutput();
    Debug::SetConsoleOutput(false);
    id_ = Debug::AddThreadedCallback([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

// Puts back the console state found at construction. With two nested captures the inner one saved
// false and restores false, and the outer one then restores the original value.
LogCapture::~LogCapture() {
    Debug::RemoveCallback(id_);
    Debug::SetConsoleOutput(wasConsole_);
}

// Returns a copy, because other threads may append while the caller reads.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : entries_) n += e.type == type;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
