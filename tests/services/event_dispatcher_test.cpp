/*
 * Checks the event dispatcher through its static interface: handlers are registered under an event
 * name with an owner reference, run by a trigger that carries a value, and dropped by id or once
 * their owner is disposed. The dispatcher's state is shared by the whole process, so the fixture
 * resets it before and after a test, and ids can be expected to start at 1. Handlers note what
 * they receive in vectors that belong to the test, and the assertions compare content and order.
 * Captured log output shows when a trigger found nobody to listen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"
#include "services/events/event_dispatcher.h"
#include "services/shell_log/shell_log.h"

namespace {

using namespace Quorim::Services::DevTools::Event;

// The counter belongs to the test and is passed on to copies, so cloning a clone still adds to the
// same total. The counter must outlive the payloads that point to it.
class Payload : public rt::Object, public ICloneable {
public:
    explicit Payload(int v, int* clones) : value(v), clones_(clones) {}
    std::shared_ptr<rt::Object> Clone() const override {
        ++*clones_;
        return std::make_shared<Payload>(value, clones_);
    }
    int value;

private:
    int* clones_;
};

class EventDispatcherTest : public testing::Test {
protected:
    void SetUp() override {
        EventDispatcher::ResetForTesting();
        // IdsAndUnlisten expects a "[shell]" line in the capture, so the shell tag is switched on
        // before a test logs anything.
        auto tags = std::make_shared<Quorim::ConsoleTagEnablerObject>();
        tags->EnableTag(Quorim::LogSource::Shell, true);
        Quorim::ShellLog::consoleTagEnablerObject = tags;
    }
    void TearDown() override {
        EventDispatcher::ResetForTesting();
        Quorim::ShellLog::consoleTagEnablerObject.reset();
    }

    // No test disposes this owner, so handlers tied to it go away only through Unlisten or the
    // reset.
    std::shared_ptr<ListenerRef> alive = std::make_shared<ListenerRef>();
    std::vector<std::string> calls;
    engine::LogCapture capture;
};

TEST_F(EventDispatcherTest, IdsAndUnlisten) {
    const int a = EventDispatcher::Listen<int>(alive, "e1", [](int) {});
    const int b = EventDispatcher::Listen<int>(alive, "e2", [](int) {});
    const int c = EventDispatcher::Listen<int>(alive, "e1", [](int) {});
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));

    // The three answers: -1 when the event has no list, -2 when the list exists but lacks the id,
    // 1 when the handler was removed. Id b is real but belongs to e2, so asking for it under e1
    // gives -2.
    EXPECT_EQ(EventDispatcher::Unlisten("unknown", a), -1);
    EXPECT_EQ(EventDispatcher::Unlisten("e1", b), -2);
    EXPECT_EQ(EventDispatcher::Unlisten("e1", a), 1);
    EXPECT_EQ(EventDispatcher::Unlisten("e1", a), -2);
    EXPECT_EQ(EventDispatcher::Unlisten("e1", c), 1);
    EXPECT_EQ(EventDispatcher::Unlisten("e1", c), -1);  // the emptied list is gone

    EventDispatcher::Trigger("e1", 5);
    EXPECT_EQ(capture.Messages(engine::LogType::Log),
              std::vector<std::string>{"[shell]: Event e1 triggered but there is no body to listen... \ne1 is very sad"});
    // Three registrations used ids 1 to 3, and unlistening gave none of them back.
    EXPECT_EQ(EventDispatcher::GetId(), 4);
}

TEST_F(EventDispatcherTest, RegistrationOrderAndDeadListeners) {
    engine::World world;
    auto* holder = engine::GameObject::Create("listener");
    auto* component = holder->AddComponent<ComponentListenerRef>();
    // Shares ownership with the component, so IsDisposed can still be asked after the game object
    // is destroyed.
    std::shared_ptr<IListenerRef> onObject =
        std::dynamic_pointer_cast<ComponentListenerRef>(component->shared_from_this());
    auto disposed = std::make_shared<ListenerRef>();

    EventDispatcher::Listen<int>(alive, "go", [&](int v) { calls.push_back("a" + std::to_string(v)); });
    EventDispatcher::Listen<int>(onObject, "go", [&](int v) { calls.push_back("b" + std::to_string(v)); });
    EventDispatcher::Listen<int>(disposed, "go", [&](int v) { calls.push_back("c" + std::to_string(v)); });
    // The extra predicate filters by value: 1 fails v > 1 and d is skipped, 2 passes and d runs. A
    // skipped handler stays registered.
    EventDispatcher::Listen<int>(alive, "go", [&](int v) { calls.push_back("d" + std::to_string(v)); },
                                 [](const int& v) { return v > 1; });
    EventDispatcher::Listen<int>(alive, "go", [&](int v) { calls.push_back("e" + std::to_string(v)); });

    EventDispatcher::Trigger("go", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "e1"}));

    calls.clear();
    // The two ways an owner can end: an explicit Dispose for c, and destruction of its game object
    // for b.
    disposed->Dispose();
    engine::Object::DestroyImmediate(holder);
    EXPECT_TRUE(onObject->IsDisposed());
    EventDispatcher::Trigger("go", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2", "e2"}));

    // Dropped handlers are gone: unlisten of their ids finds nothing.
    EXPECT_EQ(EventDispatcher::Unlisten("go", 2), -2);
    EXPECT_EQ(EventDispatcher::Unlisten("go", 3), -2);
}

TEST_F(EventDispatcherTest, ListsEmptiedByDeadListenersStaySilent) {
    auto gone = std::make_shared<ListenerRef>();
    EventDispatcher::Listen<int>(gone, "quiet", [&](int) { calls.push_back("x"); });
    gone->Dispose();
    // The first trigger meets a list holding one dead handler, the second comes after that handler
    // was dropped. Neither may log the complaint that Unlisten's removed list leads to.
    EventDispatcher::Trigger("quiet", 1);
    EventDispatcher::Trigger("quiet", 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(capture.Count(engine::LogType::Log), 0u);
}

TEST_F(EventDispatcherTest, ListenerRefDisposal) {
    struct Counting : ListenerRef {
        int* n;
        explicit Counting(int* c) : n(c) {}
        void OnDispose() override { ++*n; }
    };
    int disposals = 0;
    Counting ref(&disposals);
    // OnDispose runs on the change from live to disposed, so the second call adds nothing.
    // Dispose(false) makes the reference live again, and the next Dispose counts once more, giving
    // 2.
    ref.Dispose();
    ref.Dispose();
    EXPECT_TRUE(ref.IsDisposed());
    EXPECT_EQ(disposals, 1);
    ref.Dispose(false);
    EXPECT_FALSE(ref.IsDisposed());
    ref.Dispose(true);
    EXPECT_EQ(disposals, 2);
}

TEST_F(EventDispatcherTest, EachHandlerGetsItsOwnClone) {
    int clones = 0;
    std::vector<std::shared_ptr<Payload>> seen;
    for (int i = 0; i < 3; ++i) {
        EventDispatcher::Listen<std::shared_ptr<Payload>>(alive, "p", [&](std::shared_ptr<Payload> p) {
            EXPECT_EQ(p->value, 7);
            seen.push_back(p);
        });
    }
    auto original = std::make_shared<Payload>(7, &clones);
    EventDispatcher::Trigger("p", rt::Value(original));
    // One clone per handler: three handlers, three clones, and the first handler's object is
    // neither the original nor the second handler's.
    EXPECT_EQ(clones, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0], original);
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(EventDispatcherTest, ValuesReachHandlersConverted) {
    std::vector<int> ints;
    std::vector<std::string> texts;
    EventDispatcher::Listen<int>(alive, "v", [&](int v) { ints.push_back(v); });
    EventDispatcher::Listen<std::string>(alive, "v", [&](std::string v) { texts.push_back(v); });
    // Both handlers run on each trigger, so a 5 arrives as the number 5 and as the text "5", and
    // the text "12" also arrives as the number 12.
    EventDispatcher::Trigger("v", rt::Value(int64_t{5}));
    EventDispatcher::Trigger("v", rt::Value("12"));
    EventDispatcher::Trigger("v", rt::Value());  // none: the defaults
    EventDispatcher::Trigger("v", rt::Value(std::make_shared<rt::Object>()));  // not convertible: the defaults
    EXPECT_EQ(ints, (std::vector<int>{5, 12, 0, 0}));
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "12", "", ""}));
    // A convertible value that does not convert throws out of the trigger.
    EXPECT_ANY_THROW(EventDispatcher::Trigger("v", rt::Value("abc")));
}

TEST_F(EventDispatcherTest, ThrowingHandlerStopsTheTrigger) {
    EventDispatcher::Listen<int>(alive, "t", [&](int) { calls.push_back("first"); });
    EventDispatcher::Listen<int>(alive, "t", [](int) { throw std::runtime_error("handler"); });
    EventDispatcher::Listen<int>(alive, "t", [&](int) { calls.push_back("never"); });
    // The second handler's exception leaves through Trigger itself, so the third handler is not
    // reached.
    EXPECT_THROW(EventDispatcher::Trigger("t", 1), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

}  // namespace
