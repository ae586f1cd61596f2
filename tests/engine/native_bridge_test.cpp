#include <gtest/gtest.h>

#include "platform/engine/native_bridge.h"
#include "platform/engine/permission.h"
#include "platform/runtime/main_thread_queue.h"

namespace {

using namespace engine;

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NativeBridge::Reset(); }
    void TearDown() override { NativeBridge::Reset(); }
};

TEST_F(NativeBridgeTest, StaticCallsFieldsAndInstances) {
    NativeClass build{"android.os.Build$VERSION", {}, {{"SDK_INT", std::int32_t{34}}}, {}, {}};
    NativeBridge::RegisterClass(build);

    NativeClass popup;
    popup.name = "com.tag.nativepopup.PopupManager";
    // The constructor keeps its argument as a field of the new object, and getOwner reads that
    // field back, so the test shows that state belongs to the instance.
    popup.constructor = [](NativeObject& self, const NativeArgs& args) { self.Set("owner", args.at(0)); };
    popup.staticMethods["ShowRatePopup"] = [](NativeObject*, const NativeArgs& args) -> NativeValue {
        return NativeCast<std::string>(args.at(0)) + "/" + std::to_string(args.size());
    };
    popup.instanceMethods["getOwner"] = [](NativeObject* self, const NativeArgs&) { return self->Get("owner"); };
    NativeBridge::RegisterClass(popup);

    EXPECT_EQ(NativeBridge::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT"), 34);
    EXPECT_EQ(NativeBridge::GetStatic<std::int64_t>("android.os.Build$VERSION", "SDK_INT"), 34);  // widened
    // The method joins its first argument and the number of arguments, so three strings give "Rate
    // us/3" and show that all of them arrived.
    EXPECT_EQ((NativeBridge::CallStatic<std::string>("com.tag.nativepopup.PopupManager", "ShowRatePopup", std::string("Rate us"),
                                                      std::string("b"), std::string("c"))),
              "Rate us/3");
    auto obj = NativeBridge::New("com.tag.nativepopup.PopupManager", {std::string("game")});
    EXPECT_EQ(obj->className(), "com.tag.nativepopup.PopupManager");
    EXPECT_EQ(obj->Call<std::string>("getOwner"), "game");

    auto calls = NativeBridge::Calls();
    // Five uses of the bridge leave three records: reading a static field is not recorded, while
    // creating an object is, under the name <init>.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "ShowRatePopup");
    EXPECT_EQ(calls[1].method, "<init>");
    EXPECT_EQ(calls[2].method, "getOwner");
}

// A long run calls the native side without end: the record keeps the latest calls only.
TEST_F(NativeBridgeTest, CallRecordKeepsTheLatestWindow) {
    NativeClass counter{"com.x.Counter", {}, {}, {}, {}};
    counter.staticMethods["tick"] = [](NativeObject*, const NativeArgs& args) -> NativeValue { return args.at(0); };
    NativeBridge::RegisterClass(counter);
    // With a window of W this makes 2W + 3 calls, numbered from 0. The last W run from W + 3 to 2W
    // + 2, which are the front and back checked below. The odd 3 keeps the end of the run off a
    // multiple of the window.
    const int calls = static_cast<int>(NativeBridge::kCallWindow) * 2 + 3;
    for (int i = 0; i < calls; ++i) NativeBridge::CallStatic<std::int32_t>("com.x.Counter", "tick", i);
    const auto kept = NativeBridge::Calls();
    ASSERT_EQ(kept.size(), NativeBridge::kCallWindow);
    EXPECT_EQ(NativeCast<std::int32_t>(kept.front().args.at(0)), calls - static_cast<int>(NativeBridge::kCallWindow));
    EXPECT_EQ(NativeCast<std::int32_t>(kept.back().args.at(0)), calls - 1);
}

// Each kind of lookup fails with a NativeBridgeError that names the class and, where the class is
// known, the member. The cast row shows that text is not parsed: the string "7" does not become a
// number.
TEST_F(NativeBridgeTest, MissingNamesGiveClearErrors) {
    NativeBridge::RegisterClass(NativeClass{"com.x.Known", {}, {}, {}, {}});
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { NativeBridge::CallStatic("com.x.Y", "m"); }, "Native class not found: com.x.Y"},
        {[] { NativeBridge::New("com.x.Y"); }, "Native class not found: com.x.Y"},
        {[] { NativeBridge::GetStatic("com.x.Y", "F"); }, "Native class not found: com.x.Y"},
        {[] { NativeBridge::CallStatic("com.x.Known", "nope"); }, "Native method not found: com.x.Known.nope"},
        {[] { NativeBridge::GetStatic("com.x.Known", "F"); }, "Native field not found: com.x.Known.F"},
        {[] { NativeBridge::New("com.x.Known")->Call("nope"); }, "Native method not found: com.x.Known.nope"},
        {[] { NativeCast<std::int32_t>(NativeValue(std::string("7"))); }, "Native value of type String"},
        {[] { NativeProxy("com.x.Callback").Invoke("onFinished"); }, "Native proxy com.x.Callback has no handler for onFinished"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const NativeBridgeError& e) {
            // The expected text may be just a part of the message, so an error can say more than
            // the table lists.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(NativeBridgeTest, CallbackProxiesAndTheActivity) {
    // A stand-in that answers through the callback interface it was given.
    NativeClass getter;
    getter.name = "com.quorim.appset.AppSetGetter";
    getter.staticMethods["getAppSetId"] = [](NativeObject*, const NativeArgs& args) -> NativeValue {
        // Argument 0 is the context and argument 1 the proxy, in the order the call below passes
        // them. The proxy travels as a shared_ptr, and the cast has to name exactly that type.
        auto cb = NativeCast<std::shared_ptr<NativeProxy>>(args.at(1));
        cb->Invoke("onFinished", {std::string("app-set-id")});
        return {};
    };
    NativeBridge::RegisterClass(getter);

    // Nothing was registered for the activity, its context or its intent: the bridge supplies them
    // itself, even right after a Reset.
    auto activity = NativeBridge::CurrentActivity();
    EXPECT_EQ(activity->className(), "android.app.Activity");
    auto context = activity->Call<std::shared_ptr<NativeObject>>("getApplicationContext");
    EXPECT_EQ(context->className(), "android.content.Context");
    EXPECT_EQ(activity->Call<std::shared_ptr<NativeObject>>("getIntent")->className(), "android.content.Intent");

    std::string received;
    auto proxy = std::make_shared<NativeProxy>("com.quorim.appset.IAppSetIdCallback");
    proxy->On("onFinished", [&](const NativeArgs& a) -> NativeValue {
        received = NativeCast<std::string>(a.at(0));
        return {};
    });
    NativeBridge::CallStatic<void>("com.quorim.appset.AppSetGetter", "getAppSetId", context, proxy);
    EXPECT_EQ(received, "app-set-id");
}

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scripted answers are posted to the main queue, so the test thread has to own it before a
        // request is made. TearDown drains the queue before the reset, so no posted answer is left
        // for the next test.
        rt::MainQueue().BindToCurrentThread();
        Permission::Reset();
    }
    void TearDown() override {
        rt::MainQueue().RunUntilIdle();
        Permission::Reset();
    }

    // Callbacks that record their answers and, like the notification controller, clear all three
    // handlers at the first answer.
    std::shared_ptr<PermissionCallbacks> Recording(std::vector<std::string>& answers) {
        auto cb = std::make_shared<PermissionCallbacks>();
        // The handlers are stored in the callbacks object itself, so a shared_ptr captured here
        // would form a cycle and keep it alive for good. The weak_ptr avoids that.
        auto make = [&answers, weak = std::weak_ptr<PermissionCallbacks>(cb)](const char* name) {
            return [&answers, weak, name](const std::string&) {
                // The answer is recorded before the handlers are cleared, because clearing them
                // may destroy the closure that is running, together with what it captured.
                answers.push_back(name);
                if (auto c = weak.lock()) c->PermissionGranted = c->PermissionDenied = c->PermissionDeniedAndDontAskAgain = nullptr;
            };
        };
        cb->PermissionGranted = make("granted");
        cb->PermissionDenied = make("denied");
        cb->PermissionDeniedAndDontAskAgain = make("dont-ask");
        return cb;
    }
};

TEST_F(PermissionTest, ScriptedAnswersArriveThroughTheMainQueue) {
    const std::string p = Permission::PostNotifications;
    const struct {
        PermissionAnswer answer;
        const char* callback;
        bool grantedAfter;
    } cases[] = {
        {PermissionAnswer::Granted, "granted", true},
        {PermissionAnswer::Denied, "denied", false},
        {PermissionAnswer::DeniedAndDontAskAgain, "dont-ask", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        Permission::Reset();
        Permission::ScriptAnswer(p, c.answer);
        std::vector<std::string> answers;
        Permission::RequestUserPermission(p, Recording(answers));
        // Even a scripted answer must not arrive inside the request call; it waits until the queue
        // runs.
        EXPECT_TRUE(answers.empty());
        rt::MainQueue().RunUntilIdle();
        EXPECT_EQ(answers, std::vector<std::string>{c.callback});
        EXPECT_EQ(Permission::HasUserAuthorizedPermission(p), c.grantedAfter);
    }
    // After "don't ask again" the next request is refused without a dialog, whatever is scripted.
    Permission::ScriptAnswer(p, PermissionAnswer::Granted);
    // This part relies on the last row of the table being the "don't ask again" one, since no
    // Reset follows the loop. Moving that row would change what is tested here.
    std::vector<std::string> again;
    Permission::RequestUserPermission(p, Recording(again));
    rt::MainQueue().RunUntilIdle();
    EXPECT_EQ(again, std::vector<std::string>{"dont-ask"});
}

TEST_F(PermissionTest, UnscriptedRequestsWaitForTheAnswer) {
    const std::string p = Permission::PostNotifications;
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(p));
    std::vector<std::string> answers;
    Permission::RequestUserPermission(p, Recording(answers));
    // A request without callbacks is allowed and still waits in the pending list, in the order of
    // asking.
    Permission::RequestUserPermission("android.permission.CAMERA", nullptr);
    rt::MainQueue().RunUntilIdle();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Permission::PendingRequests(), (std::vector<std::string>{p, "android.permission.CAMERA"}));

    // Answer returns how many waiting requests it settled: 1, then 0 because none is left for this
    // permission. It calls the handler before it returns, so the result is checked without running
    // the queue.
    EXPECT_EQ(Permission::Answer(p, PermissionAnswer::Granted), 1);
    EXPECT_EQ(Permission::Answer(p, PermissionAnswer::Denied), 0);  // only the first answer counts
    EXPECT_EQ(answers, std::vector<std::string>{"granted"});
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(p));
    EXPECT_EQ(Permission::PendingRequests(), std::vector<std::string>{"android.permission.CAMERA"});

    std::vector<std::string> second;  // already granted: answered at once, no dialog
    Permission::RequestUserPermission(p, Recording(second));
    rt::MainQueue().RunUntilIdle();
    EXPECT_EQ(second, std::vector<std::string>{"granted"});
    // The request that needed no dialog is recorded too: two for notifications and one for the
    // camera.
    EXPECT_EQ(Permission::Requests().size(), 3u);
}

}  // namespace
