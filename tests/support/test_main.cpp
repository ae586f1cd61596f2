// The main of every test executable: the engine's resources folder starts as an empty temporary
// folder, so no test reads the game's own settings objects by accident; tests that need settings
// write them (tests/services/temp_resources.h) or point at their own data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/resources.h"

namespace {

class EmptyResources : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-empty-res-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        engine::Resources::SetRoot(folder_.empty() ? "/nonexistent-resources" : folder_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

private:
    std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EmptyResources);
    return RUN_ALL_TESTS();
}
