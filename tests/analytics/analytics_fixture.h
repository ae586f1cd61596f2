#pragma once
// The hub's test bench: a fresh data folder, virtual time on the main queue, a local store that
// restarts the way the program does, a registry whose start-up the test ends, and a hub whose
// notifications are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/analytics_types.h"
#include "analytics/center/analytics_service.h"
#include "analytics/center/pending_queue_file.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/session/session_events.h"
#include "backend/staff/is_quorim_user_static.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace Quorim::Analytics::Tests {

using Store = DataCacheLocalNS::DataCacheLocal;

inline std::shared_ptr<ParamDict> Params(std::initializer_list<std::pair<std::string, rt::Value>> entries) {
    auto dict = AnalyticsService::ParamDictPool().GetOne();
    for (const auto& [k, v] : entries) dict->insert_or_assign(k, v);
    return dict;
}

inline std::vector<std::string> Keys(const AnalyticsParameters& list) {
    std::vector<std::string> keys;
    for (const auto& a : list) keys.push_back(a.Key);
    return keys;
}

inline std::string Param(const AnalyticsObject& record, const std::string& key) {
    for (const auto& a : record.Parameters)
        if (a.Key == key) return a.Value;
    return "<absent>";
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        RegisterAnalyticsTypes();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        AnalyticsService::ResetProcessStateForTests();
        IsQuorimUserStatic::ResetForTests();
        engine::Preferences::Reload();
        world_ = std::make_unique<engine::World>();
        AnalyticsService::IsFreshInstall();  // first thing at start-up, before the store exists
        StartStore();
    }
    ~AnalyticsTest() override {
        hub_.reset();
        time_.Pump();
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        SessionEvents::OnFocusChanged().Clear();  // tests subscribe lambdas over their locals
        SessionEvents::OnSessionRestart().Clear();
    }

    void StartStore() {
        store_ = std::make_unique<Store>();
        auto init = store_->AsyncInit();
        ASSERT_TRUE(init.IsCompleted());
    }
    // A hub of a new run, recording what it delivers; the registry is still starting.
    AnalyticsService& StartHub() {
        hub_ = std::make_unique<AnalyticsService>();
        hub_->UseDataCache(store_.get());
        hub_->OnEvent.Add([this](const auto& e) { events_.push_back(e); });
        hub_->OnEarlyEvent.Add([this](const auto& e) { early_.push_back(e); });
        hub_->OnAdRevenue.Add([this](const auto& e) { ads_.push_back(e); });
        hub_->OnConversionEvent.Add([this](const auto& e) { conversions_.push_back(e); });
        hub_->OnUserProperty.Add([this](const auto& p) { properties_.push_back(p); });
        auto init = hub_->AsyncInit();
        EXPECT_TRUE(init.IsCompleted());
        return *hub_;
    }
    // The registry reports the end of its start-up.
    void EndStartup() {
        ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZED;
        ServicesManagerEvents::InvokeOnServicesInitialized();
        time_.Pump();
    }
    // A started hub past the registry's start-up, with the launch's own events forgotten.
    AnalyticsService& StartOpenHub() {
        StartHub();
        EndStartup();
        events_.clear();
        early_.clear();
        properties_.clear();
        return *hub_;
    }
    // Quit and launch again: the hub's queue saves land, the store saves on quit, memory is gone.
    // `whileStopped` runs between the two runs, with nothing of the program alive.
    void Restart(const std::function<void()>& whileStopped = nullptr) {
        time_.Pump();
        hub_.reset();
        world_->Quit();
        store_.reset();
        rt::Pool().WaitIdle();
        if (whileStopped) whileStopped();
        engine::Preferences::Reload();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        AnalyticsService::ResetProcessStateForTests();
        world_ = std::make_unique<engine::World>();
        AnalyticsService::IsFreshInstall();
        StartStore();
        events_.clear();
        early_.clear();
        properties_.clear();
    }
    // The stored queue of the key in the wrapped form the queues had in the local store:
    // {"value":[record,...]}; any other key's local-store file.
    std::string StoredText(const std::string& key) {
        time_.Pump();
        store_->Save();
        rt::Pool().WaitIdle();
        Analytics::PendingQueueFile queue(Analytics::PendingQueueFile::PathFor(key));
        if (queue.Exists()) {
            std::string text = "{\"value\":[";
            for (const auto& [seq, json] : queue.Load()) text += (text.back() == '[' ? "" : ",") + json;
            return text + "]}";
        }
        std::ifstream in(folder_.File("DataCacheLocal/" + key), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events_) names.push_back(e->Key);
        return names;
    }

    test_support::TempDataFolder folder_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<AnalyticsService> hub_;
    std::vector<std::shared_ptr<const UserEvent>> events_, early_;
    std::vector<std::shared_ptr<const AdRevenueEvent>> ads_;
    std::vector<std::shared_ptr<const ConversionEvent>> conversions_;
    std::vector<std::shared_ptr<const UserProperties>> properties_;
};

}  // namespace Quorim::Analytics::Tests
