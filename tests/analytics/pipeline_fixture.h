#pragma once
// The own pipeline's test bench: the hub's bench (data folder, virtual time, store, hub) plus a
// key file made for the test in its own streaming-assets folder, the publish services scripted on
// a server on 127.0.0.1, and the settings pointing there. Real transfers and virtual time meet in
// SettleUntil: virtual time moves only while no request of the pipeline awaits its answer.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analytics/pipeline/google_json_web_token.h"
#include "analytics/pipeline/in_flight_requests.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "analytics/pipeline/pub_sub_settings.h"
#include "analytics/pipeline/zurorororiz_config.h"
#include "analytics/pipeline/zurorororiz_events_controller.h"
#include "analytics/pipeline/zurorororiz_provider.h"
#include "analytics/pipeline/zurorororiz_user_properties_controller.h"
#include "analytics_fixture.h"
#include "data/local/store_journal.h"
#include "services/application_id/application_id_settings.h"
#include "services/logging/drav_logger_settings.h"
#include "support/pub_sub_test_backend.h"
#include "support/test_key_file.h"

namespace Quorim::Analytics::Tests {

namespace zr = Quorim::Zurorororiz;

// A folder of its own for the test's lifetime.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class PipelineTest : public AnalyticsTest {
protected:
    static constexpr const char* kPassword = "testpasswd";
    static constexpr const char* kAccount = "publisher@quorim-api.iam.gserviceaccount.com";
    static constexpr const char* kScope = "https://www.googleapis.com/auth/pubsub";

    PipelineTest() : key_(assets_.path(), kPassword), backend_(key_, kAccount, kScope) {
        engine::Application::SetStreamingAssetsPath(assets_.path());
        Logging::DravLoggerSettings::SetInstance(std::make_shared<Logging::DravLoggerSettings>());
        auto settings = std::make_shared<zr::PubSubSettings>();
        settings->serviceAccountEmail = kAccount;
        settings->scope = kScope;
        settings->tokenEndpoint = backend_.TokenUrl();
        settings->publishEndpoint = backend_.BaseUrl();
        settings->keyFilePassword = kPassword;
        settings_ = settings;
        zr::PubSubSettings::SetInstance(settings);
        config_ = std::make_shared<zr::ZurorororizConfig>();
        zr::ZurorororizConfig::SetInstance(config_);
        auto app = std::make_shared<ApplicationIdSettings>();
        app->_appSlug = "vaultro-race";
        app->_version = "1.14.0";
        app->_buildNumber = 8;
        app->OnAfterDeserialize();
        ApplicationIdSettings::SetInstance(app);
        engine::Application::SetVersion("1.14.0");
        ResetPipelineStatics();
        zr::GoogleJsonWebToken::SetRequestTimeout(1);
        TasksExtensions::HandleBackgroundException(dates_.UpdateRealTime());
    }
    ~PipelineTest() override {
        StopProvider();
        ResetPipelineStatics();
        zr::PubSubSettings::SetInstance(nullptr);
        zr::ZurorororizConfig::SetInstance(nullptr);
        ApplicationIdSettings::SetInstance(nullptr);
        IsQuorimUserStatic::ResetForTests();
        backend_.server.Stop();
        Logging::DravLoggerSettings::SetInstance(nullptr);
    }

    static void ResetPipelineStatics() {
        zr::ZurorororizEventsController::ResetForTests();
        zr::GoogleJsonWebToken::ResetForTests();
        zr::PubSubClient::ResetForTests();
    }

    zr::OnlineCheck Online() {
        return [this]() -> rt::Task<bool> { return rt::Task<bool>::FromResult(online_); };
    }

    // A provider of this run over the hub and the store, started as the registry would.
    zr::ZurorororizProvider& StartProvider() {
        provider_ = std::make_unique<zr::ZurorororizProvider>();
        provider_->Start(*hub_, *store_, &dates_, Online());
        provider_->Client()->SetRequestTimeout(1);
        return *provider_;
    }
    // Lets the requests on their way end, then takes the provider down.
    void StopProvider() {
        if (!provider_) return;
        SettleUntil([] { return !zr::InFlightRequests::Any(); });
        provider_->ResetService();
        provider_.reset();
        time_.Pump();
    }
    // A quit and a new launch of the whole program (`whileStopped` runs in between).
    void RestartAll(const std::function<void()>& whileStopped = nullptr) {
        StopProvider();
        Restart(whileStopped);
        ResetPipelineStatics();
        zr::GoogleJsonWebToken::SetRequestTimeout(1);
    }

    // The disk of this moment, as a kill would leave it. The store's writer may be replacing a file
    // meanwhile: one renamed away during the copy is left out, as a kill between the renames would.
    std::string SnapshotDisk() {
        namespace fs = std::filesystem;
        const fs::path from = folder_.path(), to = fs::path(snapshots_.path()) / std::to_string(++snapshotCount_);
        fs::create_directories(to);
        std::error_code ec;
        for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path target = to / fs::relative(it->path(), from);
            std::error_code one;
            if (it->is_directory(one)) fs::create_directories(target, one);
            else fs::copy_file(it->path(), target, one);
        }
        return to.string();
    }
    // Puts a snapshot back as the data folder (with nothing of the program running).
    void RestoreDisk(const std::string& snapshot) {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) std::filesystem::remove_all(entry);
        std::filesystem::copy(snapshot, folder_.path(), std::filesystem::copy_options::recursive);
        DataCacheLocalNS::StoreJournal::ForgetForTests();  // the next store reads the disk as a new process
    }

    // Virtual time and the main queue move on until `done` (at most `limitSeconds` of virtual
    // time); a request on its way is waited for in real time first.
    template <class Done>
    void SettleUntil(Done done, double limitSeconds = 120, double step = 0.05) {
        for (double waited = 0; waited <= limitSeconds;) {
            time_.Pump();
            if (done()) return;
            if (zr::InFlightRequests::Any() || DataCacheLocalNS::DataCacheLocal::AnyGroupBeingWritten()) {
                WaitForMainQueueWork();
                continue;
            }
            time_.Advance(step);
            waited += step;
        }
        FAIL() << "not done within " << limitSeconds << " s of virtual time";
    }
    void Settle(double seconds) {
        double until = 0;
        SettleUntil([&] { return (until += 0.05) > seconds; }, seconds + 1);
    }
    // Waits for the transport to post its completion; the deadline only guards against a hung test.
    static void WaitForMainQueueWork() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (rt::MainQueue().PendingCount() == 0 &&
               (zr::InFlightRequests::Any() || DataCacheLocalNS::DataCacheLocal::AnyGroupBeingWritten())) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no transfer completion";
            std::this_thread::yield();
        }
    }

    // The log, checked for every secret the run used.
    void ExpectNoSecretInLog() {
        std::vector<std::string> secrets = backend_.Secrets();
        // The settings kept out of the log too: identity, scope and endpoints.
        for (const std::string& setting : {std::string(kPassword), std::string(kAccount), std::string(kScope),
                                           backend_.TokenUrl(), backend_.BaseUrl(), std::string("Bearer")})
            secrets.push_back(setting);
        for (const auto& entry : log_.Entries())
            for (const auto& secret : secrets)
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << "secret in log: " << entry.message;
    }

    ScratchFolder assets_;
    ScratchFolder snapshots_;
    int snapshotCount_ = 0;
    test_support::TestKeyFile key_;
    test_support::PubSubTestBackend backend_;
    std::shared_ptr<zr::PubSubSettings> settings_;
    std::shared_ptr<zr::ZurorororizConfig> config_;
    zr::DummyDateTimeService dates_;
    bool online_ = true;
    std::unique_ptr<zr::ZurorororizProvider> provider_;
};

}  // namespace Quorim::Analytics::Tests
