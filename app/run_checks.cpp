/*
 * Compares the scene list with the files on disk before a run, and later sorts the engine's load
 * faults into warnings and faults that end the run. EssentialResources gives the relative paths
 * that MissingResources joins to the folder.
 */
#include "app/run_checks.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/load_faults.h"
#include "services/initializer/services_initializer_settings.h"

namespace app {

std::vector<std::pair<std::string, std::string>> EssentialResources(const std::vector<engine::SceneEntry>& scenes) {
    std::vector<std::pair<std::string, std::string>> needed = {
        {std::string(Quorim::ServicesInitializerSettings::kFolderPath) + "/" +
             Quorim::ServicesInitializerSettings::kFileName + ".json",
         "the services list"}};
    // A scene without a path names no file to look for, so it is left out.
    for (const engine::SceneEntry& scene : scenes)
        if (!scene.path.empty()) needed.push_back({scene.path + ".json", "the scene " + scene.name});
    return needed;
}

std::vector<std::string> MissingResources(const std::string& folder, const std::vector<engine::SceneEntry>& scenes) {
    namespace fs = std::filesystem;
    // The overloads that take an error code do not throw, so a path that cannot be examined is
    // reported as missing.
    std::error_code error;
    if (!fs::is_directory(folder, error)) return {"no resources folder at " + folder};
    std::vector<std::string> missing;
    for (const auto& [file, what] : EssentialResources(scenes))
        if (!fs::is_regular_file(fs::path(folder) / file, error))
            missing.push_back("the resources folder " + folder + " lacks " + file + " (" + what + ")");
    return missing;
}

bool ReportLoadFaults(std::FILE* err, int fatalScene, const std::vector<std::string>& essential) {
    bool fatal = false;
    for (const engine::LoadFault& fault : engine::LoadFaults::Take()) {
        std::fprintf(err, "quorim_racer: %s%s\n", fault.fatal ? "" : "warning: ", fault.message.c_str());
        const bool needed = std::find(essential.begin(), essential.end(), fault.file) != essential.end();
        // A non-fatal fault never ends the run, even in an essential file. The loop goes on after
        // a fatal one, so the rest are still printed.
        fatal = fatal || (fault.fatal && (fault.sceneBuildIndex == fatalScene || needed));
    }
    std::fflush(err);
    return fatal;
}

}  // namespace app
