// A native plugin's answer reaches a method of a scene object, both named: delivered on the main
// queue, to the first component with a one-text method of that name; nobody there drops it with a
// warning.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine_test_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/native_messages.h"
#include "support/engine_world.h"

namespace {

class Answers : public engine::Behaviour {
public:
    void OnAnswer(const std::string& text) { received.push_back(text); }
    void Count(int) {}
    std::vector<std::string> received;
};

void RegisterAnswers() {
    enginetest::RegisterTestTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine.Tests.NativeMessages");
    RT_CLASS(m, Answers, "Tests.Answers") RT_BASE(engine::Behaviour) RT_METHOD(OnAnswer) RT_METHOD(Count) RT_END();
}

class NativeMessagesTest : public ::testing::Test {
protected:
    NativeMessagesTest() { RegisterAnswers(); }
    testsupport::EngineWorld bench_;
};

TEST_F(NativeMessagesTest, AMessageFromAnyThreadArrivesOnTheMainQueue) {
    Answers* answers = engine::GameObject::Create("Dialog")->AddComponent<Answers>();
    std::thread plugin([] { engine::NativeMessages::Send("Dialog", "OnAnswer", "1"); });
    plugin.join();
    EXPECT_TRUE(answers->received.empty());
    bench_.Frame();
    EXPECT_EQ(answers->received, (std::vector<std::string>{"1"}));
}

TEST_F(NativeMessagesTest, AMessageNobodyTakesIsDroppedWithAWarning) {
    engine::GameObject::Create("Dialog")->AddComponent<Answers>();
    struct Case {
        const char* object;
        const char* method;
    };
    for (const Case& c : {Case{"Nobody", "OnAnswer"}, Case{"Dialog", "Missing"}, Case{"Dialog", "Count"}}) {
        bench_.log().Clear();
        EXPECT_FALSE(engine::NativeMessages::Deliver(c.object, c.method, "x")) << c.object << "." << c.method;
        EXPECT_TRUE(bench_.log().Contains("found no receiver")) << c.object << "." << c.method;
    }
}

}  // namespace
