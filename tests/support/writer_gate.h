// Holds every file write made off the main thread (the local store's writer among them), or only
// those of the paths `holds` picks, until opened; the main thread's writes go through. Opened at
// the latest when it goes away.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/atomic_file.h"

namespace test_support {

class WriterGate {
public:
    explicit WriterGate(std::function<bool(const std::string& path)> holds = {})
        : mainThread_(std::this_thread::get_id()) {
        engine::AtomicFile::SetFaultHookForTests([this, holds = std::move(holds)](engine::AtomicFile::Operation op,
                                                                                  const std::string& path) {
            if (op != engine::AtomicFile::Operation::Write || std::this_thread::get_id() == mainThread_) return 0;
            if (holds && !holds(path)) return 0;
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [&] { return open_; });
            return 0;
        });
    }
    ~WriterGate() {
        Open();
        engine::AtomicFile::SetFaultHookForTests(nullptr);
    }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    const std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace test_support
