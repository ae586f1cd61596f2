#pragma once
// The local store's test bench: a fresh persistent data folder, virtual time, a muted log that
// records lines, an engine world for focus and quit, and a store that can be restarted the way the
// program restarts (quit, drop the store and the preferences' memory, start again from the folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_types.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/thread_pool.h"
#include "platform/runtime/type_registry.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace Quorim::StoreTests {

struct Profile {
    std::string name;
    int level = 0;
    std::vector<int> scores;
    bool operator==(const Profile&) const = default;
};

class Wallet : public rt::Object {
public:
    int coins = 0;
    std::vector<std::string> items;
};

enum class Town { Default = 1, Paris = 3, Tokyo = 4 };

inline void RegisterStoreTestTypes() {
    RegisterDataTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data.Tests");
    RT_RECORD(m, Profile, "Quorim.StoreTests.Profile") RT_FIELD(name) RT_FIELD(level) RT_FIELD(scores) RT_END();
    RT_CLASS(m, Wallet, "Quorim.StoreTests.Wallet") RT_SERIALIZABLE() RT_FIELD(coins) RT_FIELD(items) RT_END();
    RT_ENUM(m, Town, "Quorim.StoreTests.Town") RT_ENUM_VALUE(Default) RT_ENUM_VALUE(Paris) RT_ENUM_VALUE(Tokyo) RT_END();
}

class LocalStoreTest : public ::testing::Test {
protected:
    using Store = DataCacheLocalNS::DataCacheLocal;
    using Files = DataCacheLocalNS::FileStorage;

    LocalStoreTest() {
        RegisterStoreTestTypes();
        engine::Preferences::Reload();
        world_ = std::make_unique<engine::World>();
    }
    ~LocalStoreTest() override {
        store_.reset();
        rt::Pool().WaitIdle();
        world_.reset();
    }

    Store& Start() {
        store_ = std::make_unique<Store>();
        auto init = store_->AsyncInit();
        EXPECT_TRUE(init.IsCompleted());
        if (init.IsCompletedSuccessfully()) {
            EXPECT_EQ(init.Result()->status, ServiceStatus::SUCCESS);
        }
        return *store_;
    }
    // What a quit and a new launch do: the store saves on quit, memory is gone afterwards.
    Store& Restart() {
        world_->Quit();
        store_.reset();
        rt::Pool().WaitIdle();
        engine::Preferences::Reload();
        NewWorld();
        return Start();
    }
    // The old world goes first: a world restores the one current before it when it ends.
    void NewWorld() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
    }
    // Virtual time, then whatever the delayed flush posted to the pool.
    void AdvanceMs(int ms) {
        time_.AdvanceMs(ms);
        rt::Pool().WaitIdle();
    }

    std::string FilePath(const std::string& name) const { return folder_.File(std::string("DataCacheLocal/") + name); }
    // The files and the log as they stand once the per-key writes a save left to the pool are done.
    bool FileExists(const std::string& name) const {
        rt::Pool().WaitIdle();
        return std::filesystem::exists(FilePath(name));
    }
    std::string FileText(const std::string& name) const {
        rt::Pool().WaitIdle();
        std::ifstream in(FilePath(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(folder_.File("DataCacheLocal"));
        std::ofstream(FilePath(name), std::ios::binary) << text;
    }
    bool Logged(const std::string& fragment) const {
        rt::Pool().WaitIdle();
        return log_.Contains(fragment);
    }

    test_support::TempDataFolder folder_;
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Store> store_;
};

}  // namespace Quorim::StoreTests
