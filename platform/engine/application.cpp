/*
 * Keeps one process-wide record of application values behind a mutex and answers the static
 * Application calls from it. Plain getters and setters go through Get and Set, which copy values
 * under the lock, so callers hold no reference into the record. Folder paths are worked out at
 * each call, from the override or, when that is empty, from a default. Each Set also moves a
 * counter that lets callers reuse a path they built.
 */
#include "platform/engine/application.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {
namespace {

constexpr const char* kDefaultIdentifier = "com.quorim.racer";

struct AppValues {
    std::string dataPath;       // empty: use the default
    std::string streamingPath;  // empty: use the default
    std::string identifier = kDefaultIdentifier;
    std::string version = "1.0.0";
    std::string installer;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool editor = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls;
    bool desktopOpen = false;
    bool quit = false;
    int exitCode = 0;
};

struct AppState {
    std::mutex mutex;
    AppValues v;
    // Moves with every change of the values (the data folder's setting, the identifier it defaults
    // from, a reset), so that a path made from them may be kept until it moves.
    std::atomic<std::uint64_t> version{0};
};

AppState& State() {
    static AppState* s = new AppState();  // never destroyed: read during exit
    return *s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// With XDG_DATA_HOME=/data the default identifier gives /data/com.quorim.racer; with neither
// variable set the result is the relative ./.local/share/com.quorim.racer. Env returns an empty
// string for an unset variable, so empty and unset count the same.
std::string DefaultDataPath(const std::string& identifier) {
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = Env("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/" + identifier;
}

std::string DefaultStreamingPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An executable at /opt/game/racer gives /opt/game/StreamingAssets. When the link cannot be
    // read, the current folder is used; the error_code overloads report file system errors without
    // throwing.
    auto folder = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return (folder / "StreamingAssets").string();
}

bool IsSafeDesktopUrl(const std::string& url) {
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::char_traits<char>::length(scheme);
    return false;
}

template <class T>
T Get(T AppValues::*member) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.v.*member;
}

template <class T>
void Set(T AppValues::*member, T value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.v.*member = std::move(value);
    // Moved under the same lock as the value. A caller that keeps a path should read the number
    // before the path: a change in between then pairs an old number with a newer path, which costs
    // one rebuild instead of keeping a stale path.
    s.version.fetch_add(1, std::memory_order_release);
}

bool HasDesktop() { return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty(); }

bool SpawnOpener(const std::string& url) {
    // argv form: the URL is one argument, never parsed by a shell; "--" is not needed since the URL
    // starts with its scheme.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // A detached thread waits for the child, so it does not stay a zombie and the caller does not
    // block. True therefore means the opener was started, not that it opened the URL.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

std::vector<std::string> Application::Init(int argc, const char* const* argv) {
    std::vector<std::string> rest;
    struct Option {
        const char* name;
        void (*apply)(const std::string&);
    };
    const Option options[] = {{"--data-dir", &SetPersistentDataPath},
                              {"--streaming-assets", &SetStreamingAssetsPath}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool used = false;
        for (const auto& opt : options) {
            std::string name = opt.name;
            if (arg == name) {
                if (i + 1 >= argc) throw std::invalid_argument("Missing value after " + name);
                // The increment consumes the value, so "--data-dir /d level1" sets the folder to
                // /d and returns just level1. arg is a copy and still holds the option's name for
                // the rest of the inner loop.
                opt.apply(argv[++i]);
                used = true;
            } else if (arg.rfind(name + "=", 0) == 0) {
                std::string value = arg.substr(name.size() + 1);
                if (value.empty()) throw std::invalid_argument("Missing value after " + name);
                opt.apply(value);
                used = true;
            }
        }
        if (!used) rest.push_back(arg);
    }
    return rest;
}

std::string Application::persistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Both fields are read under one lock, so they belong to the same moment; calling identifier()
    // here would lock the non-recursive mutex twice.
    return s.v.dataPath.empty() ? DefaultDataPath(s.v.identifier) : s.v.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) { Set(&AppValues::dataPath, path); }

std::uint64_t Application::persistentDataPathVersion() { return State().version.load(std::memory_order_acquire); }

std::string Application::streamingAssetsPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.v.streamingPath.empty() ? DefaultStreamingPath() : s.v.streamingPath;
}

void Application::SetStreamingAssetsPath(const std::string& path) { Set(&AppValues::streamingPath, path); }

std::string Application::identifier() { return Get(&AppValues::identifier); }
void Application::SetIdentifier(const std::string& id) { Set(&AppValues::identifier, id); }
std::string Application::version() { return Get(&AppValues::version); }
void Application::SetVersion(const std::string& v) { Set(&AppValues::version, v); }
std::string Application::installerName() { return Get(&AppValues::installer); }
void Application::SetInstallerName(const std::string& name) { Set(&AppValues::installer, name); }
RuntimePlatform Application::platform() { return Get(&AppValues::platform); }
void Application::SetPlatform(RuntimePlatform p) { Set(&AppValues::platform, p); }
NetworkReachability Application::internetReachability() { return Get(&AppValues::reachability); }
void Application::SetInternetReachability(NetworkReachability r) { Set(&AppValues::reachability, r); }
bool Application::isEditor() { return Get(&AppValues::editor); }
void Application::SetIsEditor(bool on) { Set(&AppValues::editor, on); }
void Application::SetDesktopOpenEnabled(bool on) { Set(&AppValues::desktopOpen, on); }
bool Application::quitRequested() { return Get(&AppValues::quit); }
int Application::quitExitCode() { return Get(&AppValues::exitCode); }

bool Application::OpenURL(const std::string& url) {
    bool hand;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.v.openedUrls.push_back(url);
        // Copied out so that the environment checks and the spawn run without the lock. The URL is
        // already recorded, even if it is then refused.
        hand = s.v.desktopOpen;
    }
    if (!hand || !HasDesktop() || !IsSafeDesktopUrl(url)) return false;
    return SpawnOpener(url);
}

std::vector<std::string> Application::OpenedURLs() { return Get(&AppValues::openedUrls); }

void Application::Quit(int exitCode) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Set together, so a reader who sees the request finds its exit code too; a later call
    // replaces the code.
    s.v.quit = true;
    s.v.exitCode = exitCode;
}

void Application::ResetForTests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.v = AppValues{};
    // Moved on, not set back to zero: a restarted count could match a number that a caller kept
    // with an old path.
    s.version.fetch_add(1, std::memory_order_release);
}

}  // namespace engine
