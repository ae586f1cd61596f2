#pragma once
// Shared pieces of the request core tests: a client that opens every core operation, a fixture
// that binds the main queue and runs it until a send has finished, and a scoped CA bundle.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "backend/core/abstract_api_client.h"
#include "platform/runtime/main_thread_queue.h"
#include "support/http_test_server.h"
#include "support/temp_data_folder.h"

namespace request_core_test {

class OpenClient : public Quorim::AbstractApiClient {
public:
    using AbstractApiClient::CancelPendingRequests;
    using AbstractApiClient::DisposeRequest;
    using AbstractApiClient::GetRequestBody;
    using AbstractApiClient::GetRequestHeader;
    using AbstractApiClient::IsDisposed;
    using AbstractApiClient::ReturnRequestBody;
    using AbstractApiClient::ReturnRequestHeader;
    using AbstractApiClient::SendGetRequest;
    using AbstractApiClient::SendGetTextureRequest;
    using AbstractApiClient::SendPostRequest;
    using AbstractApiClient::SendRequest;
};

// Makes `pem` the CA bundle of every web request created while it lives.
class ScopedCaBundle {
public:
    ScopedCaBundle(const test_support::TempDataFolder& folder, const std::string& pem) : file_(folder.File("ca.pem")) {
        std::ofstream(file_) << pem;
        engine::WebRequest::SetDefaultCaFile(file_);
    }
    ~ScopedCaBundle() { engine::WebRequest::SetDefaultCaFile(""); }
    ScopedCaBundle(const ScopedCaBundle&) = delete;
    ScopedCaBundle& operator=(const ScopedCaBundle&) = delete;

private:
    std::string file_;
};

class RequestCoreTest : public ::testing::Test {
protected:
    void SetUp() override { rt::MainQueue().BindToCurrentThread(); }

    // Runs the main queue until `task` is done and returns its result. The transport completes on
    // its worker thread and posts to the main queue; the deadline only guards against a hung test.
    template <class T>
    static T Await(const rt::Task<T>& task) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted()) {
            if (rt::MainQueue().PendingCount() == 0) {
                if (std::chrono::steady_clock::now() > giveUp) throw std::runtime_error("send did not finish");
                std::this_thread::yield();
                continue;
            }
            rt::MainQueue().RunPending();
        }
        return task.Result();
    }

    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    OpenClient client_;
    test_support::HttpTestServer server_;
};

}  // namespace request_core_test
