#pragma once
// The system clipboard and the touch-screen keyboard, as stand-ins: the clipboard keeps its text
// in memory; the keyboard is a record the host (or a test) types into and closes.
// Thread-safe for the clipboard; the keyboard is main thread only.
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Clipboard {
public:
    static std::string Get() {
        std::lock_guard lock(Mutex());
        return Text();
    }
    static void Set(const std::string& text) {
        std::lock_guard lock(Mutex());
        Text() = text;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::string& Text() {
        static std::string t;
        return t;
    }
};

class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };
    // Opens the keyboard with the starting text; the previous one, if any, loses focus.
    static std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text) {
        if (auto old = Current()) old->status = Status::LostFocus;
        auto k = std::make_shared<TouchScreenKeyboard>();
        k->text = text;
        Current() = k;
        return k;
    }
    static bool isSupported() { return true; }
    static bool visible() { return Current() && Current()->active(); }
    // Host side: the user finished (or cancelled) typing.
    void Close(bool done) { status = done ? Status::Done : Status::Canceled; }

    std::string text;
    Status status = Status::Visible;
    bool active() const { return status == Status::Visible; }

private:
    static std::shared_ptr<TouchScreenKeyboard>& Current() {
        static std::shared_ptr<TouchScreenKeyboard> k;
        return k;
    }
};

}  // namespace engine
