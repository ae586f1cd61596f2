#pragma once
// A fresh resources folder for one test: files written into it are what the engine's resources
// find; the previous root comes back afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/engine/resources.h"

namespace services_test {

class TempResources {
public:
    TempResources() : previous_(engine::Resources::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-res-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
        engine::Resources::SetRoot(root_);
    }
    ~TempResources() {
        engine::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // Writes "<root>/<path>.json".
    void Write(const std::string& path, const std::string& json) const {
        const std::filesystem::path file = std::filesystem::path(root_) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

private:
    std::string previous_;
    std::string root_;
};

}  // namespace services_test
