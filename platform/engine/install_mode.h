#pragma once
// How the application was installed, as the platform reports it: "Store" when a store installed
// it, "DeveloperBuild" otherwise (side-loaded or run from a build folder), unless set.
// Thread-safe.
#include <string>

namespace engine {

enum class ApplicationInstallMode { Unknown = 0, Store = 1, DeveloperBuild = 2, Adhoc = 3, Enterprise = 4, Editor = 5 };

class InstallMode {
public:
    static ApplicationInstallMode Current();
    static void Set(ApplicationInstallMode mode);
    static void Reset();  // back to what the platform reports
    static std::string Name(ApplicationInstallMode mode);
};

}  // namespace engine
