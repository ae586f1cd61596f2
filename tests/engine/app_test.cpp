/*
 * Exercises the process-wide state behind Application, DeviceInfo and Screen: start-up options,
 * data folders, URL opening, identity, quit requests, machine values and screen geometry. That
 * state is reached through static calls and outlives a single test, so the order of set, check and
 * reset matters. The application tests share a fixture that resets after each of them, while the
 * device and screen tests call Reset themselves. Environment variables that steer the results are
 * changed through a scope guard, which puts them back when its block ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/device_info.h"
#include "platform/engine/screen.h"

namespace {

using engine::Application;

// Sets (or unsets) an environment variable for one scope.
class EnvGuard {
public:
    // A null value means the variable is removed for the scope, which differs from setting it to
    // an empty string.
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may no longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind empty.
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

class AppTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so folders, identifier and recorded URLs from one test
    // don't reach the next.
    void TearDown() override { Application::ResetForTests(); }
};

TEST_F(AppTest, InitTakesTheFolderOptionsAndReturnsTheRest) {
    const char* argv[] = {"game", "--headless", "--data-dir", "/tmp/d1", "--streaming-assets=/tmp/s1", "--frames", "5"};
    // Both spellings are covered: the value as the next argument and the value after an equals
    // sign. The program name is dropped and the remaining arguments keep their order.
    auto rest = Application::Init(7, argv);
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--frames", "5"}));
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/d1");
    EXPECT_EQ(Application::streamingAssetsPath(), "/tmp/s1");

    // A folder option that ends the command line and one with nothing after its equals sign are
    // both rejected.
    for (auto bad : {std::vector<const char*>{"game", "--data-dir"}, std::vector<const char*>{"game", "--streaming-assets="}}) {
        EXPECT_THROW(Application::Init(static_cast<int>(bad.size()), bad.data()), std::invalid_argument);
    }
}

TEST_F(AppTest, DataFolderDefaultsToTheUsersDataDirectory) {
    Application::SetIdentifier("com.example.game");
    {
        EnvGuard xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::persistentDataPath(), "/xdg/data/com.example.game");
    }
    {
        // With XDG_DATA_HOME unset the path is built from HOME instead, so both variables have to
        // be controlled here.
        EnvGuard xdg("XDG_DATA_HOME", nullptr);
        EnvGuard home("HOME", "/home/player");
        EXPECT_EQ(Application::persistentDataPath(), "/home/player/.local/share/com.example.game");
    }
    EXPECT_NE(Application::streamingAssetsPath().find("StreamingAssets"), std::string::npos);
}

TEST_F(AppTest, OpenUrlIsRecordedAndNotHandedOnUnlessEnabled) {
    // False means nothing was opened, yet each address is still recorded in call order, whatever
    // its scheme.
    EXPECT_FALSE(Application::OpenURL("https://example.com/a?b=c"));
    EXPECT_FALSE(Application::OpenURL("market://details?id=x"));
    EXPECT_EQ(Application::OpenedURLs(), (std::vector<std::string>{"https://example.com/a?b=c", "market://details?id=x"}));

    // Enabled, but without a desktop session nothing is started either.
    EnvGuard display("DISPLAY", nullptr);
    // Both display variables are cleared before opening is enabled, so that running the test on a
    // desktop doesn't start a browser.
    EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
    Application::SetDesktopOpenEnabled(true);
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::OpenedURLs().size(), 3u);
}

TEST_F(AppTest, IdentityAndQuitRequest) {
    EXPECT_EQ(Application::identifier(), "com.quorim.racer");
    EXPECT_EQ(Application::installerName(), "");
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
    Application::SetVersion("2.3.4");
    Application::SetInstallerName("com.android.vending");
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::installerName(), "com.android.vending");

    EXPECT_FALSE(Application::quitRequested());
    // Quit records the request and its exit code and returns; the process keeps running, which
    // lets the next lines read them.
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitExitCode(), 3);
    Application::ResetForTests();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::version(), "1.0.0");
}

TEST(DeviceInfoTest, ReadsPlausibleValuesFromTheMachine) {
    engine::DeviceInfo::Reset();
    auto d = engine::DeviceInfo::Current();
    EXPECT_GE(d.processorCount, 1);
    EXPECT_EQ(d.processorCount, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    auto meminfo = engine::AtomicFile::Read("/proc/meminfo");
    ASSERT_TRUE(meminfo.has_value());
    // The expected value comes from the same parser, so this checks where the number is read from;
    // the parsing itself has its own table below.
    EXPECT_EQ(d.systemMemorySize, engine::DeviceInfo::ParseMemTotalMB(*meminfo));
    EXPECT_GT(d.systemMemorySize, 64);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(d.operatingSystem.rfind("Linux ", 0), 0u) << d.operatingSystem;
    EXPECT_FALSE(d.deviceModel.empty());
    EXPECT_EQ(d.deviceType, engine::DeviceType::Desktop);
    ASSERT_EQ(d.deviceUniqueIdentifier.size(), 32u);
    EXPECT_EQ(d.deviceUniqueIdentifier.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(engine::DeviceInfo::ReadFromSystem().deviceUniqueIdentifier, d.deviceUniqueIdentifier);  // stable
}

TEST(DeviceInfoTest, ValuesCanBeReplacedForTests) {
    engine::DeviceSnapshot s;
    s.deviceModel = "Pixel Test";
    s.deviceType = engine::DeviceType::Handheld;
    s.processorCount = 8;
    s.systemMemorySize = 4096;
    s.operatingSystem = "Android OS 14 / API-34";
    // The snapshot replaces the machine's values for all later reads until Reset is called.
    engine::DeviceInfo::SetForTests(s);
    EXPECT_EQ(engine::DeviceInfo::deviceModel(), "Pixel Test");
    EXPECT_EQ(engine::DeviceInfo::deviceType(), engine::DeviceType::Handheld);
    EXPECT_EQ(engine::DeviceInfo::processorCount(), 8);
    EXPECT_EQ(engine::DeviceInfo::systemMemorySize(), 4096);
    EXPECT_EQ(engine::DeviceInfo::operatingSystem(), "Android OS 14 / API-34");
    engine::DeviceInfo::Reset();
    EXPECT_NE(engine::DeviceInfo::deviceModel(), "Pixel Test");
}

TEST(DeviceInfoTest, ParsesTotalMemory) {
    const struct {
        const char* text;
        int mb;
    } cases[] = {
        {"MemTotal:       16314312 kB\nMemFree: 1 kB\n", 15931},
        {"MemFree: 10 kB\nMemTotal: 4194304 kB\n", 4096},
        {"MemTotal: 1023 kB\n", 0},
        {"MemFree: 10 kB\n", 0},
        {"MemTotal: lots\n", 0},
        {"MemTotal: 2048 MB\n", 0},
        {"XMemTotal: 2048 kB\n", 0},
    };
    // Kilobytes are divided by 1024 and rounded down: 16314312 kB gives 15931, and 1023 kB gives
    // 0. A missing entry, a value that isn't a number, another unit or a longer key also gives 0.
    for (const auto& c : cases) EXPECT_EQ(engine::DeviceInfo::ParseMemTotalMB(c.text), c.mb) << c.text;
}

TEST(ScreenTest, SizeOrientationAndSafeArea) {
    engine::Screen::Reset();
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
    auto full = engine::Screen::safeArea();
    EXPECT_EQ(full.width, 1080.0f);
    EXPECT_EQ(full.height, 1920.0f);

    engine::Screen::SetResolution(2400, 1080);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(engine::Screen::safeArea().width, 2400.0f);  // follows the size until one is set
    // The area starts 80 pixels in and is 2240 wide, so its right edge is 80 + 2240 = 2320, which
    // leaves another 80 of the 2400 free.
    engine::Screen::SetSafeArea({80, 0, 2240, 1080});
    auto safe = engine::Screen::safeArea();
    EXPECT_EQ(safe.x, 80.0f);
    EXPECT_EQ(safe.xMax(), 2320.0f);
    EXPECT_EQ(static_cast<int>(engine::Screen::orientation()), 3);
    engine::Screen::Reset();
}

}  // namespace
