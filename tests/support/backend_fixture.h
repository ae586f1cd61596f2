#pragma once
// The backend test bench, shared by the backend and cloud-save tests: the development backend
// in-process on an ephemeral port of 127.0.0.1 (its clock scripted), a temporary data folder with
// a started local store, virtual time with an engine world, and Settle, which runs the main queue
// until a task is done while virtual time moves only when no transfer is under way, so outcomes
// do not depend on the machine's speed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backend/api_v1/drav_api_client.h"
#include "backend/backend_types.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/web_request.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "services/logging/drav_logger_settings.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"

namespace backend_test {

using Quorim::DataCacheLocalNS::DataCacheLocal;

// A first-generation client of the development backend.
class TestApiClient : public Quorim::DravApiClient {
public:
    TestApiClient(DataCacheLocal* store, std::string base, std::string salt = "")
        : DravApiClient(nullptr, nullptr, store), base_(std::move(base)), salt_(std::move(salt)) {}
    std::string BaseUrl() override { return base_; }
    std::string Salt() override { return salt_.empty() ? DravApiClient::Salt() : salt_; }
    using DravApiClient::GetRequestBody;

private:
    std::string base_;
    std::string salt_;
};

class BackendFixture : public testing::Test {
protected:
    BackendFixture() {
        Quorim::RegisterBackendTypes();
        Quorim::Logging::DravLoggerSettings::SetInstance(std::make_shared<Quorim::Logging::DravLoggerSettings>());
        options.nowMs = [this] { return nowMs; };
        options.threads = 4;
        options.keepAlive = false;
    }
    ~BackendFixture() override {
        if (store) {
            store->Save();
            store.reset();
            rt::Pool().WaitIdle();
        }
        server.reset();
        Quorim::Logging::DravLoggerSettings::SetInstance(nullptr);
    }

    dev_backend::DevBackend& Server() {
        if (!server) server = std::make_unique<dev_backend::DevBackend>(options);
        return *server;
    }
    DataCacheLocal& Store() {
        if (!store) {
            store = std::make_unique<DataCacheLocal>();
            EXPECT_TRUE(store->AsyncInit().IsCompletedSuccessfully());
        }
        return *store;
    }
    std::unique_ptr<TestApiClient> Client(std::string salt = "") {
        return std::make_unique<TestApiClient>(&Store(), Server().Url(), std::move(salt));
    }

    // Runs the main queue until `task` is done. Virtual time moves (in steps of `stepSeconds`) only
    // while no transfer is under way; the real deadline only guards against a hung test.
    template <class T> T Settle(const rt::Task<T>& task, double stepSeconds = 0.1) {
        SettleUntil([&] { return task.IsCompleted(); }, stepSeconds);
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    // The same until `done` holds (work running in the background).
    void SettleUntil(const std::function<bool()>& done, double stepSeconds = 0.1, double maxVirtualSeconds = 600) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        double moved = 0;
        while (!done()) {
            if (rt::MainQueue().PendingCount() > 0) {
                rt::MainQueue().RunPending();
                continue;
            }
            if (engine::WebRequest::TransfersInFlight() > 0) {
                if (std::chrono::steady_clock::now() > giveUp) throw std::runtime_error("the test hung");
                std::this_thread::yield();
                continue;
            }
            if (moved >= maxVirtualSeconds) throw std::runtime_error("the condition never held");
            env.clock().Advance(stepSeconds);
            moved += stepSeconds;
            rt::MainQueue().RunUntilIdle();
        }
    }

    std::int64_t nowMs = 1'767'225'600'000;  // 2026-01-01 UTC
    dev_backend::BackendOptions options;
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    std::unique_ptr<dev_backend::DevBackend> server;
    std::unique_ptr<DataCacheLocal> store;
};

}  // namespace backend_test
