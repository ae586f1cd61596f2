#pragma once
// A fresh temporary folder made the application's persistent data folder for the life of a test;
// removed afterwards, and the application's settings restored to their defaults.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/application.h"

namespace test_support {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
        engine::Application::SetPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        engine::Application::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace test_support
