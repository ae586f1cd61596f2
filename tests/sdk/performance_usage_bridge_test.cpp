// The native performance plugin's stand-in: its readings of this machine and the texts it reads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/engine/native_bridge.h"
#include "platform/runtime/thread_pool.h"
#include "platform/sdk/performancechecker/performance_usage_bridge.h"

namespace {

using Bridge = sdk::PerformanceUsageBridgeStandIn;

TEST(PerformanceUsageBridge, ReadsTheKernelTexts) {
    // Only the first, combined line counts; cpu0 is ignored. The total is 100 + 0 + 50 + 800 + 50
    // = 1000, and taking off 800 idle and 50 iowait leaves 150 busy.
    const auto t = Bridge::ParseCpuTimes("cpu  100 0 50 800 50 0 0 0 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->total, 1000u);
    EXPECT_EQ(t->busy, 150u);  // idle and iowait are not busy
    EXPECT_FALSE(Bridge::ParseCpuTimes("intr 5"));
    EXPECT_FALSE(Bridge::ParseCpuTimes("cpu  1 x"));
    // The load comes from the difference of two samples: 100 more busy out of 200 more in total is
    // 50 percent.
    EXPECT_FLOAT_EQ(Bridge::CpuPercent({150, 1000}, {250, 1200}), 50.0f);
    // Two equal samples leave a total difference of zero, which must give 0 and not a division by
    // zero.
    EXPECT_FLOAT_EQ(Bridge::CpuPercent({150, 1000}, {150, 1000}), 0.0f);

    // The kernel gives kB, so 20480 / 1024 = 20 MB.
    EXPECT_FLOAT_EQ(*Bridge::ParseVmRssMB("Name:\tx\nVmRSS:\t   20480 kB\n"), 20.0f);
    EXPECT_FALSE(Bridge::ParseVmRssMB("VmSize: 1 kB"));
}

TEST(PerformanceUsageBridge, AnswersWithThisMachinesReadingsOnAPoolThread) {
    Bridge::Install();
    EXPECT_GT(engine::NativeBridge::CallStatic<std::int32_t>(Bridge::BRIDGE_CLASS_NAME, "getCoreNumber"), 0);
    EXPECT_GT(engine::NativeBridge::CallStatic<double>(Bridge::BRIDGE_CLASS_NAME, "getTotalRAM"), 0.0);
    // Both start at -2, which fails the range checks below, so a callback that never ran cannot
    // pass unnoticed.
    std::atomic<float> cpu{-2}, ram{-2};
    auto cpuProxy = std::make_shared<engine::NativeProxy>("com.quorim.performancechecker.ICpuPercentageCallback");
    cpuProxy->On("onSuccess", [&](const engine::NativeArgs& a) -> engine::NativeValue {
        cpu = engine::NativeCast<float>(a[0]);
        return {};
    });
    auto ramProxy = std::make_shared<engine::NativeProxy>("com.quorim.performancechecker.IRamConsumptionCallback");
    ramProxy->On("onSuccess", [&](const engine::NativeArgs& a) -> engine::NativeValue {
        ram = engine::NativeCast<float>(a[0]);
        return {};
    });
    engine::NativeBridge::CallStatic(Bridge::BRIDGE_CLASS_NAME, "getCPUPercentage", {cpuProxy});
    engine::NativeBridge::CallStatic(Bridge::BRIDGE_CLASS_NAME, "getConsumedRAM", {ramProxy});
    // The callbacks write to these locals by reference, so the pool has to finish before the
    // values are read or the test returns.
    rt::Pool().WaitIdle();
    EXPECT_GE(cpu.load(), 0.0f);
    EXPECT_LE(cpu.load(), 100.0f);
    EXPECT_GT(ram.load(), 0.0f);  // this process's resident memory
    Bridge::Uninstall();
}

}  // namespace
