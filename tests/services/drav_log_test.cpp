/*
 * Tests the path of a log line from the DravLog fronts to the engine log: the emitter id is given
 * or inferred, the settings filter by severity, and the line gets its prefix and colour. Ids are
 * inferred from the stack trace text in the store build and from the calling class, with a cache,
 * in the development build. Settings, build flag and cache are shared by the whole process, so the
 * main fixture resets them around each test. The last tests check the settings queries, the trace
 * and function name parsers and the cache without that fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "platform/runtime/main_thread_queue.h"
#include "services/logging/drav_log.h"
#include "services/logging/drav_logger_settings.h"
#include "services/logging/drav_logger_utils.h"
#include "services/logging/log_emitter_attribute.h"
#include "services/services_types.h"
#include "temp_resources.h"

namespace Quorim::Ads {
// A caller inside a namespace, as the services are.
struct AdsProbe {
    // Passes no id, so when inference is on the emitter has to come from this class, as AdsProbe.
    static void Error(const std::string& message) { Logging::DravLog::Error(message); }
};
// The attribute is registered for the outer class alone, so a line from Inner can get the id Ads
// just by way of the class around it.
struct MarkedProbe {
    struct Inner {
        static void Error(const std::string& message) { Logging::DravLog::Error(message); }
    };
};
}  // namespace Quorim::Ads

namespace Quorim::Hammer {
// A template gives many distinct C++ types cheaply, each of which can be registered under its own
// name.
template <int N> struct C {};
struct Outer {};
}  // namespace Quorim::Hammer

namespace {

using namespace Quorim::Logging;
using engine::LogType;

// Registers one numbered class with an id that differs from its name. For N = 3 the class is
// Quorim.Hammer.C3 and its emitter id is Id3, so a result shows whether the attribute or the class
// name was used.
template <int N> void RegisterHammerType(rt::Module& m) {
    RT_CLASS(m, Quorim::Hammer::C<N>, "Quorim.Hammer.C" + std::to_string(N))
        RT_ATTRIBUTE(std::make_shared<LogEmitterAttribute>("Id" + std::to_string(N)))
    RT_END();
}
// Multiplies the sequence by three: 0 to 7 registers C0, C3, C6 and so on up to C21. The numbers
// between stay unregistered on purpose, for the fallback to the class name.
template <int... N> void RegisterHammerTypes(rt::Module& m, std::integer_sequence<int, N...>) {
    (RegisterHammerType<N * 3>(m), ...);
}

void RegisterTestTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services.Tests");
    RT_CLASS(m, Quorim::Ads::MarkedProbe, "Quorim.Ads.MarkedProbe")
        RT_ATTRIBUTE(std::make_shared<LogEmitterAttribute>("Ads"))
    RT_END();
    // Registered without an attribute, so its id can come just from its name.
    RT_CLASS(m, Quorim::Hammer::Outer, "Quorim.Hammer.Outer") RT_END();
    RegisterHammerTypes(m, std::make_integer_sequence<int, 8>());
}

struct Line {
    LogType type;
    std::string message;
};

class DravLogTest : public testing::Test {
protected:
    void SetUp() override {
        // Settings are loaded on the main thread alone, so the thread running the test has to be
        // marked as that one.
        rt::MainQueue().BindToCurrentThread();
        Quorim::RegisterServicesTypes();
        DravLoggerUtils::ClearLogEmitterIdCache();
        // Installs plain defaults, since with no settings each logged line would be preceded by a
        // missing config error.
        Install([](DravLoggerSettings&) {});
    }
    // Puts back the state that would leak into later tests: the installed settings, the
    // development flag and the cached ids.
    void TearDown() override {
        DravLoggerSettings::SetInstance(nullptr);
        DravLogger::SetDevelopmentBuild(false);
        DravLoggerUtils::ClearLogEmitterIdCache();
    }

    // Starts from a new default object each time, so edits do not add up: a second Install drops
    // whatever the first one changed.
    static void Install(const std::function<void(DravLoggerSettings&)>& edit) {
        auto s = std::make_shared<DravLoggerSettings>();
        edit(*s);
        DravLoggerSettings::SetInstance(s);
    }

    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (const auto& e : capture.Entries()) out.push_back({e.type, e.message});
        return out;
    }

    engine::LogCapture capture;
};

// White, the default colour, means that no colour tag is written, so tests of filtering alone can
// leave it out.
LogEmitterSettings Emitter(std::string id, LogSeverity minimum, engine::Color color = engine::Color::white()) {
    LogEmitterSettings e(std::move(id), minimum);
    e.logColor = color;
    return e;
}

// A missing emitterId and an empty one are different inputs: the first allows inference, the
// second asks for no prefix. An empty expected list means that the line must be dropped.
struct FormatCase {
    const char* name;
    std::function<void(DravLoggerSettings&)> settings;
    std::optional<std::string> emitterId;
    LogSeverity severity;
    std::vector<Line> expected;
};

TEST_F(DravLogTest, LineFormatsAndFilters) {
    const engine::Color red{1, 0, 0, 1};
    const auto none = [](DravLoggerSettings&) {};
    const auto redAds = [&](DravLoggerSettings& s) { s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE, red)); };
    // For colour rounding, 0.5 * 255 = 127.5 rounds up to 80 in hex, 2.0 is limited to FF and -1
    // to 00, giving #80FF00. An alpha short of 1 by 0.000005 still counts as white. An emitter
    // minimum can drop lines the build would let through but cannot admit a warning the build
    // refuses. The level -1 turns the production limit off, so even info passes.
    const std::vector<FormatCase> cases = {
        {"no emitter", none, std::nullopt, LogSeverity::ERROR, {{LogType::Error, "x"}}},
        {"coloured emitter", redAds, "Ads", LogSeverity::ERROR, {{LogType::Error, "<color=#FF0000>[Ads] x</color>"}}},
        {"emitter without entry", none, "Ads", LogSeverity::ERROR, {{LogType::Error, "[Ads] x"}}},
        {"white entry", [](auto& s) { s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE)); }, "Ads", LogSeverity::ERROR,
         {{LogType::Error, "[Ads] x"}}},
        {"nearly white entry",
         [](auto& s) { s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE, {1, 1, 1, 1 - 5e-6f})); }, "Ads",
         LogSeverity::ERROR, {{LogType::Error, "[Ads] x"}}},
        {"colour off",
         [&](auto& s) {
             redAds(s);
             s.isColorSupportEnabled = false;
         },
         "Ads", LogSeverity::ERROR, {{LogType::Error, "[Ads] x"}}},
        {"colour rounding", [](auto& s) { s.AddLogEmitter(Emitter("A", LogSeverity::VERBOSE, {0.5f, 2.0f, -1, 1})); }, "A",
         LogSeverity::ERROR, {{LogType::Error, "<color=#80FF00>[A] x</color>"}}},
        {"empty id: no prefix, no inference",
         [](auto& s) { s.useStacktrace = true; }, "", LogSeverity::ERROR, {{LogType::Error, "x"}}},
        {"emitter minimum above the line", [](auto& s) { s.AddLogEmitter(Emitter("Ads", LogSeverity::EXCEPTION)); }, "Ads",
         LogSeverity::ERROR, {}},
        {"emitter minimum cannot lower the build's", [](auto& s) { s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE)); },
         "Ads", LogSeverity::WARNING, {}},
        {"production level exception drops errors",
         [](auto& s) { s.productionOverrideLevel = ProdLogSeverityWithEmitterLevel::EXCEPTION; }, std::nullopt,
         LogSeverity::ERROR, {}},
        {"production level exception keeps exceptions",
         [](auto& s) { s.productionOverrideLevel = ProdLogSeverityWithEmitterLevel::EXCEPTION; }, "Ads",
         LogSeverity::EXCEPTION, {{LogType::Exception, "std::runtime_error: [Ads] x"}}},
        {"production level off passes warnings",
         [](auto& s) { s.productionOverrideLevel = static_cast<ProdLogSeverityWithEmitterLevel>(-1); }, std::nullopt,
         LogSeverity::WARNING, {{LogType::Warning, "x"}}},
        {"production level off passes info to the plain log",
         [](auto& s) { s.productionOverrideLevel = static_cast<ProdLogSeverityWithEmitterLevel>(-1); }, std::nullopt,
         LogSeverity::INFO, {{LogType::Log, "x"}}},
        {"logs off", [](auto& s) { s.enableLogs = false; }, std::nullopt, LogSeverity::EXCEPTION, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.settings);
        // Forgets the lines of the case before, so the count below belongs to this case alone.
        capture.Clear();
        DravLogger::LogWithSeverity(c.emitterId, c.severity, "x");
        const auto lines = Lines();
        // Stops here on a mismatch, because the loop indexes both lists by the same position.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].type, c.expected[i].type);
            EXPECT_EQ(lines[i].message, c.expected[i].message);
        }
    }
}

// The Exception front logs what() as an ordinary error. This differs from LogWithSeverity with
// EXCEPTION, which the table above expects as an Exception entry with the type name in front.
TEST_F(DravLogTest, ExceptionFrontWritesOnlyTheMessageAsAnError) {
    DravLog::Exception(std::runtime_error("boom"));
    DravLog::Exception("Ads", std::runtime_error("boom"));
    EXPECT_EQ(capture.Messages(LogType::Error), (std::vector<std::string>{"boom", "[Ads] boom"}));
    EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

TEST_F(DravLogTest, ContextPointsTheLineWhileTheObjectLives) {
    auto context = std::make_shared<DravLoggerSettings>();
    DravLog::Error("x", context.get());
    // Destroys the engine object while the shared pointer still holds its memory. The address
    // passed next is therefore valid to read, but the object counts as gone and the line must
    // carry no context.
    engine::Object::DestroyImmediate(context.get());
    DravLog::Error("y", context.get());
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].context, context.get());
    EXPECT_EQ(entries[1].context, nullptr);
}

int evaluated = 0;
// In the store build the macros drop their arguments, which leaves this function without a caller;
// the attribute prevents a warning about that.
[[maybe_unused]] std::string Evaluate() {
    ++evaluated;
    return "costly";
}

TEST_F(DravLogTest, StoreBuildCompilesOutTheLowerFronts) {
    static_assert(QR_DRAVLOG_DEVELOPMENT == 0, "tests run the store build");
    // Opens the settings as far as they go, so a missing line below is due to the build and not to
    // a filter.
    Install([](auto& s) {
        s.productionOverrideLevel = static_cast<ProdLogSeverityWithEmitterLevel>(-1);
        s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE));
    });
    DRAVLOG_VERBOSE(Evaluate());
    DRAVLOG_INFO("Ads", Evaluate());
    DRAVLOG_DEBUG(Evaluate());
    DRAVLOG_WARNING("Ads", Evaluate());
    // The functions behind the macros are silent too when called directly. Their arguments are
    // evaluated as usual, so just the macros save the cost of building a message.
    DravLog::Info("Ads", "direct");
    DravLog::Warning("direct");
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(capture.Entries().empty());
    DravLog::Error("Ads", "kept");
    EXPECT_EQ(capture.Messages(LogType::Error), std::vector<std::string>{"[Ads] kept"});
}

// The id is the class name in the first trace frame after the logger's own. Blue in the entry for
// AdsProbe shows that the inferred id is also used to look up the settings.
TEST_F(DravLogTest, StoreBuildInfersTheEmitterFromTheStackTrace) {
    Install([](auto& s) {
        s.useStacktrace = true;
        s.AddLogEmitter(Emitter("AdsProbe", LogSeverity::VERBOSE, {0, 0, 1, 1}));
    });
    Quorim::Ads::AdsProbe::Error("x");
    Quorim::Ads::AdsProbe::Error("y");
    EXPECT_EQ(capture.Messages(LogType::Error),
              (std::vector<std::string>{"<color=#0000FF>[AdsProbe] x</color>", "<color=#0000FF>[AdsProbe] y</color>"}));
    // Not cached: each line takes and prints its own trace.
    const auto traces = capture.Messages(LogType::Log);
    // Each inferred line adds its trace as a plain log entry, and the id cache stays empty because
    // this route does not use it.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find("Quorim.Ads.AdsProbe:Error()"), std::string::npos);
    EXPECT_EQ(DravLoggerUtils::LogEmitterIdCacheSize(), 0u);
}

TEST_F(DravLogTest, DevelopmentBuildInfersTheEmitterFromTheCallingClass) {
    DravLogger::SetDevelopmentBuild(true);
    // Lets errors through in the development build. The next Install starts from defaults again
    // and so drops this level along with the rest.
    Install([](auto& s) { s.developmentOverrideLevel = LogSeverityWithEmitterLevel::ERROR; });
    Quorim::Ads::AdsProbe::Error("x");
    Install([](auto& s) { s.fallbackOnTypeName = false; });
    Quorim::Ads::AdsProbe::Error("cached");  // the first answer is kept per class
    // Clearing the cache makes the changed setting take effect. With the fallback off and no
    // attribute on AdsProbe, no id is found and the line has no prefix.
    DravLoggerUtils::ClearLogEmitterIdCache();
    Quorim::Ads::AdsProbe::Error("no fallback");
    RegisterTestTypes();
    // An attribute works with the fallback off, which limits just the use of the bare class name.
    Quorim::Ads::MarkedProbe::Inner::Error("outer class attribute");
    EXPECT_EQ(capture.Messages(LogType::Error), (std::vector<std::string>{"[AdsProbe] x", "[AdsProbe] cached",
                                                                          "no fallback", "[Ads] outer class attribute"}));
    EXPECT_EQ(capture.Count(LogType::Log), 0u);
}

// Eight threads write 200 lines each, 1600 in all, from the same class. No line may be lost or
// lack its prefix, and the cache must end with one entry, because it is keyed by class and not by
// call.
TEST_F(DravLogTest, LinesFromSeveralThreadsShareTheCache) {
    DravLogger::SetDevelopmentBuild(true);
    Install([](auto& s) { s.AddLogEmitter(Emitter("AdsProbe", LogSeverity::VERBOSE, {0, 1, 0, 1})); });
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Quorim::Ads::AdsProbe::Error(std::to_string(t));
        });
    }
    for (auto& th : threads) th.join();
    const auto lines = capture.Messages(LogType::Error);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    for (const auto& line : lines) {
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix without scanning the line.
        ASSERT_EQ(line.rfind("<color=#00FF00>[AdsProbe] ", 0), 0u) << line;
    }
    EXPECT_EQ(DravLoggerUtils::LogEmitterIdCacheSize(), 1u);
}

// The missing config is reported before each message on the main thread, so a failed load is tried
// again at each use. The line from the other thread comes without that report, because no load is
// attempted there.
TEST_F(DravLogTest, MissingSettingsAreReportedAtEachUseAndDefaultsApply) {
    services_test::TempResources resources;
    DravLoggerSettings::SetInstance(nullptr);
    DravLog::Error("one");
    DravLog::Error("two");
    // Joined at once, so its line is certain to come after the first two and the order can be
    // compared.
    std::thread([] { DravLog::Error("elsewhere"); }).join();  // off the main thread: defaults, no load
    const std::string missing = "Config not found at QuorimServices/DebugTools/DravLogger. Please create one.";
    EXPECT_EQ(capture.Messages(LogType::Error), (std::vector<std::string>{missing, "one", missing, "two", "elsewhere"}));

    resources.Write("QuorimServices/DebugTools/DravLogger",
                    R"({"_logEmitterSettings":[{"logEmitterId":"Ads","minimumLogSeverity":5}]})");
    // Drops the earlier reports, so the next check sees just what is logged with the loaded
    // settings.
    capture.Clear();
    // The minimum from the file lies above an error, so the Ads line is dropped. Web has no entry
    // there and passes.
    DravLog::Error("Ads", "dropped by the loaded emitter minimum");
    DravLog::Error("Web", "kept");
    EXPECT_EQ(capture.Messages(LogType::Error), std::vector<std::string>{"[Web] kept"});
    // Once loaded the settings are kept: two asks return the same object.
    EXPECT_EQ(DravLoggerSettings::Instance(), DravLoggerSettings::Instance());
}

TEST_F(DravLogTest, LoggerService) {
    Quorim::RegisterServicesTypes();
    DravLogger logger;
    EXPECT_EQ(logger.GetType().FullName(), "Quorim.Logging.DravLogger");
    auto init = logger.AsyncInit();
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_EQ(init.Result(), Quorim::ServiceInitializationResponse::Success());
    Install([](auto& s) {
        s.productionOverrideLevel = static_cast<ProdLogSeverityWithEmitterLevel>(-1);
        // DEBUG ranks above INFO in this scale, so with this minimum the info line for Ads is
        // dropped and the debug line passes. With the warning and the exception for Web that makes
        // three lines.
        s.AddLogEmitter(Emitter("Ads", LogSeverity::DEBUG));
    });
    logger.LogInfo("Ads", "dropped");
    logger.LogDebug("Ads", "d");
    logger.LogWarning("Web", "w");
    logger.LogException("Web", "e");
    EXPECT_EQ(Lines().size(), 3u);
    // LogException takes plain text, and the entry shows it wrapped as a std::runtime_error.
    EXPECT_EQ(capture.Messages(LogType::Exception), std::vector<std::string>{"std::runtime_error: [Web] e"});
    EXPECT_EQ(logger.GetEmitterSeverity("Ads"), LogSeverity::DEBUG);
    EXPECT_EQ(logger.GetEmitterSeverity("Web"), LogSeverity::ERROR);
}

TEST(DravLoggerSettingsTest, EmitterQueries) {
    DravLoggerSettings s;
    s.AddLogEmitter(Emitter("Ads", LogSeverity::WARNING));
    s.AddLogEmitter(Emitter("Ads", LogSeverity::VERBOSE));
    s.AddLogEmitter(Emitter("", LogSeverity::INFO));
    EXPECT_EQ(s.GetEmitterSeverity("Ads"), LogSeverity::WARNING);  // first entry wins
    // ERROR is the answer for an unknown emitter, but it does not act as a filter: ShouldLog below
    // still lets a verbose line from Web through.
    EXPECT_EQ(s.GetEmitterSeverity("Web"), LogSeverity::ERROR);
    EXPECT_EQ(s.GetEmitterSeverity(std::nullopt), LogSeverity::INFO);  // a missing id matches an entry without id
    // A line without an id is not filtered, although the severity query just above did match the
    // entry with an empty id and its INFO minimum.
    EXPECT_TRUE(s.ShouldLog(std::optional<std::string>{}, LogSeverity::VERBOSE));
    EXPECT_TRUE(s.ShouldLog("Web", LogSeverity::VERBOSE));
    EXPECT_FALSE(s.ShouldLog("Ads", LogSeverity::INFO));
    EXPECT_TRUE(DravLoggerSettings::ShouldLog(nullptr, LogSeverity::VERBOSE));
    // With default settings the production limit lies between warning and error. Setting the level
    // to -1 below removes it.
    EXPECT_FALSE(s.DoesEnvironmentSupportLoggingSeverity(LogSeverity::WARNING));
    EXPECT_TRUE(s.DoesEnvironmentSupportLoggingSeverity(LogSeverity::ERROR));
    s.productionOverrideLevel = static_cast<ProdLogSeverityWithEmitterLevel>(-1);
    EXPECT_TRUE(s.DoesEnvironmentSupportLoggingSeverity(LogSeverity::VERBOSE));
}

// The wanted frame is the one right after the DravLog frame, and it must be a full line with a
// colon and a line end. The id runs from the last dot or slash to the colon and is cut at a
// backtick, so Outer/Inner gives Inner and Pool`1 gives Pool. A frame with no class name still
// counts as found, with an empty id.
TEST(DravLoggerUtilsTest, StackTraceParsing) {
    struct Case {
        const char* trace;
        bool ok;
        const char* id;
    };
    const Case cases[] = {
        {"", false, ""},
        {"Foo.Bar:Baz()\n", false, ""},
        {"Quorim.Logging.DravLog:Error()", false, ""},
        {"Quorim.Logging.DravLog:Error()\n", false, ""},
        {"Quorim.Logging.DravLog:Error()\nQuorim.Ads.AdsService", false, ""},
        {"Quorim.Logging.DravLog:Error()\nQuorim.Ads.AdsService:Load()\n", true, "AdsService"},
        {"Quorim.Logging.DravLog:Error()\nQuorim.Ads.Outer/Inner:Load()\n", true, "Inner"},
        {"Quorim.Logging.DravLog:Error()\nQuorim.Ads.Pool`1:Get()\n", true, "Pool"},
        {"Quorim.Logging.DravLog:Error()\nPlain:Go()\n", true, "Plain"},
        {"Quorim.Logging.DravLog:Error()\n:Go()\n", true, ""},
        {"Quorim.Logging.A:B()\nQuorim.Logging.DravLog:Error()\nX.Y:Z()\n", true, "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // Starts with a value so that a failed parse has to clear it, not merely leave it alone.
        std::optional<std::string> id = "stale";
        EXPECT_EQ(DravLoggerUtils::TryGetLogEmitterIdFromStacktraceText(c.trace, id), c.ok);
        if (c.ok) EXPECT_EQ(id, std::optional<std::string>(c.id));
        else EXPECT_FALSE(id);
    }
}

// The inputs are full function signatures. Return type, parameters and template arguments are
// stripped, even when they contain :: or commas themselves, and the scopes are joined with dots. A
// lambda counts as the method around it, and a free function has an empty scope.
TEST(DravLoggerUtilsTest, CallerFrames) {
    struct Case {
        const char* function;
        const char* scopes;
        const char* method;
    };
    const Case cases[] = {
        {"void Quorim::Ads::AdsService::Load(int)", "Quorim.Ads.AdsService", "Load"},
        {"Quorim::Ads::AdsService::AdsService()", "Quorim.Ads.AdsService", "AdsService"},
        {"Quorim::Ads::AdsService::Load()::<lambda()>", "Quorim.Ads.AdsService", "Load"},
        {"void Quorim::Pool<T>::Get() [with T = std::vector<int>]", "Quorim.Pool", "Get"},
        {"std::map<int, int> Quorim::X::Y::Z(std::map<int, int>)", "Quorim.X.Y", "Z"},
        {"bool Quorim::X::operator()(int) const", "Quorim.X", "operator()"},
        {"virtual void Suite_Case_Test::TestBody()", "Suite_Case_Test", "TestBody"},
        {"int main()", "", "main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const auto frame = CallerFrame::FromFunctionName(c.function);
        EXPECT_EQ(frame.ScopeName(), c.scopes);
        EXPECT_EQ(frame.method, c.method);
    }
}

TEST(DravLoggerUtilsTest, EmitterCacheIsSafeAcrossThreads) {
    RegisterTestTypes();
    DravLoggerUtils::ClearLogEmitterIdCache();
    constexpr int kClasses = 24, kThreads = 8, kRounds = 400;
    // One counter per thread, sized before the threads start, so they never write to the same
    // element and need no lock.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int r = 0; r < kRounds; ++r) {
                // 7 and 24 share no factor, so any 24 rounds in a row visit all 24 classes; thread
                // 0 goes 0, 7, 14, 21, 4. The offset t makes the threads start on different
                // classes, so they fill and read the cache at the same time.
                const int c = (r * 7 + t) % kClasses;
                std::optional<std::string> id;
                const CallerFrame frame{{"Quorim", "Hammer", "C" + std::to_string(c)}, "M"};
                const bool ok = DravLoggerUtils::TryGetLogEmitterIdFromFrame(frame, id, true);
                // Multiples of three carry the attribute and the others use their name: 21 gives
                // Id21 and 7 gives C7.
                const std::string want = (c % 3 == 0 ? "Id" : "C") + std::to_string(c);
                if (!ok || id != want) ++wrong[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
    // One entry per class, whether its id came from an attribute or from the fallback, and no
    // duplicates from threads that met on the same class.
    EXPECT_EQ(DravLoggerUtils::LogEmitterIdCacheSize(), static_cast<size_t>(kClasses));

    struct Case {
        CallerFrame frame;
        bool fallback;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {{{"Quorim", "Hammer", "Outer", "Inner"}, "M"}, true, "Outer"},  // the outermost registered class
        {{{"Quorim", "Hammer", "Loose"}, "M"}, false, std::nullopt},
        {{{"engine", "Ui", "Button"}, "Click"}, true, std::nullopt},      // ignored namespace
        {{{"Free"}, "F"}, true, std::nullopt},                            // no namespace
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.ScopeName());
        std::optional<std::string> id;
        // The return value and the id must agree: true goes with an id that is set, false with one
        // that is empty.
        EXPECT_EQ(DravLoggerUtils::TryGetLogEmitterIdFromFrame(c.frame, id, c.fallback), c.id.has_value());
        EXPECT_EQ(id, c.id);
    }
    // No fixture clears the cache for this test, so it does so itself at both ends.
    DravLoggerUtils::ClearLogEmitterIdCache();
}

}  // namespace
