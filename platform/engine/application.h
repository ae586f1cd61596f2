#pragma once
// Application information and control: identifier, version, installer, platform, the persistent-data
// and streaming-assets folders, opening a URL and the quit request.
// Thread-safe: every member may be called from any thread (one internal mutex guards the state).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// How the device reaches the internet, as the platform reports it (set by the host; tests script it).
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    // Reads the folder options from the command line ("--data-dir PATH" or "--data-dir=PATH",
    // "--streaming-assets PATH" or "--streaming-assets=PATH") and returns the other arguments,
    // program name excluded, in order. A folder option without its value throws std::invalid_argument.
    static std::vector<std::string> Init(int argc, const char* const* argv);

    // Where files that must survive a restart go. Defaults to "$XDG_DATA_HOME/<identifier>", else
    // "$HOME/.local/share/<identifier>". The folder is created by whoever writes into it first.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // A number that changes whenever the persistent data folder may have (its setting, the
    // identifier its default is made of, a reset): a path made from the folder may be kept while
    // the number stays. Lock-free.
    static std::uint64_t persistentDataPathVersion();
    // Read-only data shipped with the build. Defaults to "StreamingAssets" beside the executable.
    static std::string streamingAssetsPath();
    static void SetStreamingAssetsPath(const std::string& path);

    static std::string identifier();  // package name, e.g. "com.quorim.racer"
    static void SetIdentifier(const std::string& id);
    static std::string version();
    static void SetVersion(const std::string& v);
    // Name of the store or tool that installed the application; empty when unknown (side-loaded).
    static std::string installerName();
    static void SetInstallerName(const std::string& name);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static NetworkReachability internetReachability();  // ReachableViaLocalAreaNetwork unless set
    static void SetInternetReachability(NetworkReachability r);
    static bool isEditor();  // always false in this build; settable for tests of editor-only paths
    static void SetIsEditor(bool on);

    // Records the URL (see OpenedURLs). It is handed to the desktop ("xdg-open", started without a
    // shell) only when desktop opening is enabled, a desktop session exists ($DISPLAY or
    // $WAYLAND_DISPLAY) and the URL is a plain http, https or mailto address without control
    // characters. Returns whether it was handed to the desktop.
    static bool OpenURL(const std::string& url);
    static std::vector<std::string> OpenedURLs();
    static void SetDesktopOpenEnabled(bool on);  // off by default; the game's main turns it on

    // Asks the host loop to stop after the current frame; the world dispatches the quit callbacks.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitExitCode();

    // Restores every default (folders, identity, recorded URLs, quit request). For tests.
    static void ResetForTests();
};

}  // namespace engine
