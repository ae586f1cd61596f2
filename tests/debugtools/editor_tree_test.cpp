// The member tree built by the overlay (groups, instance rows, member rows, inherited marks), the
// value editors driven through the engine's widgets, method invocation from a row with converted
// arguments and remembered parameter values, and the numeric editor's limits per type.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/numeric_editors.h"
#include "foundation/decimal.h"
#include "foundation/string_parsing.h"
#include "debugtools/editor/utility_functions.h"
#include "platform/engine/preferences.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "editor_sample.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/toggle.h"
#include "platform/runtime/type_registry.h"
#include "support/culture_guard.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

class Numbers : public engine::Behaviour {
public:
    std::uint8_t small = 250;
    std::int32_t whole = 0;
    std::int32_t sliding = 0;
    std::int32_t halfStep = 3;
    float unit = 0.5f;
    std::int32_t floor5 = 5;
    std::int64_t big = 0;
    Decimal money = 1;
    Decimal wide = 0;
};

template <class A> std::shared_ptr<A> With(void (*set)(A&)) {
    auto a = std::make_shared<A>();
    set(*a);
    return a;
}

void RegisterNumbers() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Tests.Editor");
    RT_CLASS(m, Numbers, "Quorim.Tests.Numbers")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(small) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Shifter = true, a.ShifterValue = 10; }))
        RT_FIELD(whole) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Shifter = true; }))
        RT_FIELD(sliding) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Slider = true; }))
        RT_FIELD(halfStep) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Shifter = true, a.ShifterValue = 0.5f; }))
        RT_FIELD(unit) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Min = 0, a.Max = 1; }))
        RT_FIELD(floor5) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Min = 5, a.Shifter = true; }))
        RT_FIELD(big) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>())
        RT_FIELD(money) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Min = 0, a.Max = 100, a.Shifter = true, a.ShifterValue = 0.25f; }))
        RT_FIELD(wide) RT_ATTRIBUTE(With<ExposeFieldAttribute>([](ExposeFieldAttribute& a) { a.Shifter = true; }))
    RT_END();
}

class EditorTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleTypes();
        RegisterNumbers();
        InGame::Editor::InGameEditor::ResetForTests();
        InGameEditorUI::exposedParameterRepresentations().clear();
        env.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        overlayObject = env.world().CreateGameObject("Overlay");
        overlay = overlayObject->AddComponent<InGameEditorUI>();
        InGame::Editor::InGameEditor::Instance()->EditorCanvas = overlay;
    }
    InGameEditorCell* Row(const std::string& group, rt::Object* instance, const std::string& member) {
        CellGroupInstance* gi = overlay->tree.GetInstance(instance, group);
        if (!gi) return nullptr;
        for (auto& [r, cell] : gi->representations)
            if (r->MemberName() == member) return cell;
        return nullptr;
    }
    // Unfolds every row, so that the rows and their controls are enabled.
    void Unfold() {
        overlay->SetAllGroupsVisibility(true);
        overlay->SetAllInstancesVisibility(true);
    }
    template <class W> W* Widget(InGameEditorCell* row) { return row->typeSerialization->gameObject()->GetComponentInChildren<W>(true); }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
    engine::GameObject* overlayObject = nullptr;
    InGameEditorUI* overlay = nullptr;
};

TEST_F(EditorTreeTest, TreeOfASampleClassWithInheritedMarks) {
    auto* a = env.world().CreateGameObject("A")->AddComponent<SamplePanel>();
    auto* b = env.world().CreateGameObject("B")->AddComponent<FastPanel>();
    overlay->CreateUI();
    std::vector<std::string> groups;
    for (auto& [name, g] : overlay->tree.groups) groups.push_back(name);
    auto pos = [&](const std::string& n) { return std::find(groups.begin(), groups.end(), n) - groups.begin(); };
    ASSERT_LT(pos("SamplePanel"), static_cast<long>(groups.size()));
    EXPECT_LT(pos("SamplePanel"), pos("Labels")) << "groups in order of first appearance";
    EXPECT_LT(pos("Labels"), pos("FastPanel"));
    EXPECT_EQ(pos("SampleSettings"), static_cast<long>(groups.size())) << "no instance, no rows";

    CellGroup* samples = overlay->tree.GetGroup("SamplePanel");
    ASSERT_EQ(samples->groupInstances.size(), 2u) << "the subclass's instance is one of the class's";
    EXPECT_EQ(samples->groupInstances[0].second->cell->Label(), "A");
    ASSERT_NE(samples->staticInstance, nullptr) << "the static member's row";
    EXPECT_EQ(samples->staticInstance->cell->Label(), "STATIC");
    EXPECT_NE(Row("Labels", a, "label"), nullptr) << "another group name, its own instance row for the same object";
    EXPECT_NE(Row("FastPanel", b, "Own"), nullptr);
    EXPECT_EQ(Row("FastPanel", b, "Hidden"), nullptr) << "a base class's private method";
    InGameEditorCell* reset = Row("FastPanel", b, "Reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->Label(), "Reset()");
    EXPECT_FALSE(samples->cell->refs.cellSubContentHolder->activeSelf()) << "the tree starts folded";
    reset->InvokeMethod();
    EXPECT_EQ(b->lastCall, "derived") << "the override runs";
}

TEST_F(EditorTreeTest, ReadsAndWritesEachValueKindThroughTheWidgets) {
    auto* a = env.world().CreateGameObject("A")->AddComponent<SamplePanel>();
    a->label = "old";
    overlay->CreateUI();
    Unfold();
    InGameEditorCell* count = Row("SamplePanel", a, "count");
    InGameEditorCell* on = Row("SamplePanel", a, "on");
    InGameEditorCell* mode = Row("SamplePanel", a, "mode");
    InGameEditorCell* label = Row("Labels", a, "label");
    InGameEditorCell* ratio = Row("SamplePanel", a, "ratio");
    ASSERT_TRUE(count && on && mode && label && ratio);
    EXPECT_NE(dynamic_cast<IntSerialization*>(count->typeSerialization), nullptr);
    EXPECT_NE(dynamic_cast<EnumSerialization*>(mode->typeSerialization), nullptr);
    EXPECT_EQ(Widget<engine::InputField>(label)->text(), "old") << "shown when the row was built";

    ASSERT_TRUE(Widget<engine::InputField>(count)->TypeText("42"));
    EXPECT_EQ(a->count, 42);
    ASSERT_TRUE(Widget<engine::Toggle>(on)->Press());
    EXPECT_TRUE(a->on);
    ASSERT_TRUE(Widget<engine::Dropdown>(mode)->Select(2));
    EXPECT_EQ(a->mode, SampleMode::Fast);
    ASSERT_TRUE(Widget<engine::InputField>(label)->TypeText("new"));
    EXPECT_EQ(a->label, "new");
    ASSERT_TRUE(Widget<engine::InputField>(ratio)->TypeText("0.25"));
    EXPECT_FLOAT_EQ(a->ratio, 0.25f);

    a->count = 7;
    count->UpdateVisualValue();
    EXPECT_EQ(Widget<engine::InputField>(count)->text(), "7");
    Widget<engine::Toggle>(on)->interactable = false;
    EXPECT_FALSE(Widget<engine::Toggle>(on)->Press()) << "a control that cannot be used changes nothing";
}

TEST_F(EditorTreeTest, InvokesMethodsWithConvertedArgumentsAndRemembersThem) {
    auto* a = env.world().CreateGameObject("A")->AddComponent<SamplePanel>();
    overlay->CreateUI();
    Unfold();
    InGameEditorCell* name = Row("SamplePanel", a, "Name");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->childrenCells.size(), 2u);
    EXPECT_EQ(name->childrenCells[0]->gameObject()->name(), "text") << "rows named as the code names the parameters";
    EXPECT_EQ(name->childrenCells[1]->gameObject()->name(), "n");
    EXPECT_EQ(*name->childrenCells[0]->parameterValue, rt::Value(std::string())) << "a text parameter starts empty";
    EXPECT_EQ(*name->childrenCells[1]->parameterValue, rt::Value(0)) << "an int parameter starts at 0";
    ASSERT_TRUE(Widget<engine::InputField>(name->childrenCells[0])->TypeText("go"));
    ASSERT_TRUE(Widget<engine::InputField>(name->childrenCells[1])->TypeText("12"));
    EXPECT_EQ(a->count, 0) << "a parameter row writes no member";
    name->InvokeMethod();
    EXPECT_EQ(a->lastCall, "go/12");

    overlay->CreateUI();
    env.Frame();
    Unfold();
    InGameEditorCell* again = Row("SamplePanel", a, "Name");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again->childrenCells[1]->parameterValue, rt::Value(12)) << "the remembered value";
    again->InvokeMethod();
    EXPECT_EQ(a->lastCall, "go/12");
}

TEST_F(EditorTreeTest, LayoutRebuildsAreCoalesced) {
    overlay->CreateUI();
    env.Frames(3);
    const int before = overlay->layoutRebuilds;
    overlay->RebuildLayout();
    overlay->RebuildLayout();
    env.Frames(3);
    EXPECT_EQ(overlay->layoutRebuilds - before, 3) << "one routine, three passes";
}

class NumericEditorTest : public EditorTreeTest {
protected:
    void SetUp() override {
        EditorTreeTest::SetUp();
        numbers = env.world().CreateGameObject("N")->AddComponent<Numbers>();
        overlay->CreateUI();
        Unfold();
    }
    template <class E> E* Editor(const std::string& member) {
        InGameEditorCell* row = Row("Numbers", numbers, member);
        return row ? dynamic_cast<E*>(row->typeSerialization) : nullptr;
    }
    Numbers* numbers = nullptr;
};

TEST_F(NumericEditorTest, StepsStopAtTheTypesLimits) {
    auto* small = Editor<ByteSerialization>("small");
    ASSERT_NE(small, nullptr);
    small->IncreaseShifter();
    EXPECT_EQ(numbers->small, 255);
    small->vars.inputField->SetTextWithoutNotify("5");
    small->DecreaseShifter();
    EXPECT_EQ(numbers->small, 0) << "unsigned: no wrap below zero";

    auto* whole = Editor<IntSerialization>("whole");
    whole->vars.inputField->SetTextWithoutNotify(std::to_string(INT_MAX));
    whole->IncreaseShifter();
    EXPECT_EQ(numbers->whole, INT_MAX);
    whole->DecreaseShifter();
    EXPECT_EQ(numbers->whole, INT_MAX - 1);

    auto* floor5 = Editor<IntSerialization>("floor5");
    floor5->DecreaseShifter();
    EXPECT_EQ(numbers->floor5, 5) << "the range clamp after the step";
    floor5->IncreaseShifter();
    EXPECT_EQ(numbers->floor5, 6);

    EXPECT_TRUE(env.log().Contains("Couldn't parse '0.5' to System.Int32")) << "a fractional step on an integer editor";
    auto* half = Editor<IntSerialization>("halfStep");
    half->IncreaseShifter();
    EXPECT_EQ(numbers->halfStep, 3);
}

TEST_F(NumericEditorTest, LimitsSliderAndTyping) {
    auto* sliding = Editor<IntSerialization>("sliding");
    ASSERT_NE(sliding, nullptr);
    EXPECT_FLOAT_EQ(sliding->vars.slider->minValue(), -2147483648.f);
    EXPECT_FLOAT_EQ(sliding->vars.slider->maxValue(), 2147483648.f);
    EXPECT_TRUE(sliding->vars.slider->wholeNumbers());
    EXPECT_TRUE(sliding->vars.sliderContent->activeSelf());

    auto* unit = Editor<FloatSerialization>("unit");
    EXPECT_FALSE(unit->vars.sliderContent->activeSelf());
    unit->OnInputChanged("1.5");
    EXPECT_FLOAT_EQ(numbers->unit, 1) << "explicit limits clamp without a slider";
    unit->OnInputChanged("-2");
    EXPECT_FLOAT_EQ(numbers->unit, 0);
    unit->OnInputChanged("0.");
    EXPECT_FLOAT_EQ(numbers->unit, 0);
    EXPECT_EQ(unit->vars.inputField->text(), "0") << "still typing: nothing written";
    unit->OnInputChanged("-");
    numbers->unit = 0.75f;
    unit->OnInputChanged("");
    EXPECT_FLOAT_EQ(numbers->unit, 0) << "an empty field writes 0";

    auto* small = Editor<ByteSerialization>("small");
    small->OnInputChanged("300");
    EXPECT_EQ(numbers->small, 255) << "an out-of-range number saturates";
    small->OnInputChanged("abc");
    EXPECT_EQ(numbers->small, 255);
    EXPECT_TRUE(env.log().Contains("Couldn't parse 'abc' to System.Byte"));

    auto* big = Editor<LongSerialization>("big");
    big->DisplayValue(rt::Value(1.5));
    EXPECT_TRUE(env.log().Contains("Unable to cast `1.5` to System.Int64"));
}

TEST_F(NumericEditorTest, DecimalEditsStepTypeAndKeepTheirDigits) {
    auto* money = Editor<DecimalSerialization>("money");  // 0..100, steps of 0.25
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->vars.inputField->text(), "1");
    enum class Edit { Plus, Minus, Type };
    struct Case {
        const char* field;
        Edit edit;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"1.5", Edit::Plus, "", "1.75"},
        {"1.5", Edit::Minus, "", "1.25"},
        {"0.1", Edit::Minus, "", "0"},            // below the minimum after the step
        {"99.9", Edit::Plus, "", "100"},          // above the maximum after the step
        {"0.1000000000000000000000000001", Edit::Plus, "", "0.3500000000000000000000000001"},
        {"", Edit::Type, "12.345678901234567890123456789", "12.345678901234567890123456789"},
        {"", Edit::Type, "150", "100"},
        {"", Edit::Type, "-5", "0"},
        {"", Edit::Type, "2.50", "2.50"},
        {"", Edit::Type, "1e3", "2.50"},          // not decimal text: kept as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + c.typed);
        if (c.edit == Edit::Type) {
            money->OnInputChanged(c.typed);
        } else {
            money->vars.inputField->SetTextWithoutNotify(c.field);
            c.edit == Edit::Plus ? money->IncreaseShifter() : money->DecreaseShifter();
        }
        EXPECT_EQ(numbers->money.ToString(), c.written);
        if (c.edit != Edit::Type || std::string(c.typed) != "1e3") {
            EXPECT_EQ(money->vars.inputField->text(), c.written);
        }
    }
    EXPECT_TRUE(env.log().Contains("Couldn't parse '1e3' to System.Decimal"));

    auto* wide = Editor<DecimalSerialization>("wide");  // no limits: the type's own stop the steps
    wide->vars.inputField->SetTextWithoutNotify("79228162514264337593543950335");
    wide->IncreaseShifter();
    EXPECT_EQ(numbers->wide, Decimal::MaxValue());
    wide->vars.inputField->SetTextWithoutNotify("-79228162514264337593543950335");
    wide->DecreaseShifter();
    EXPECT_EQ(numbers->wide, Decimal::MinValue());
    wide->DisplayValue(rt::ToValue(StringExtensions::Parse<Decimal>("-0.5")));
    EXPECT_EQ(wide->vars.inputField->text(), "-0.5");
    wide->DisplayValue(rt::Value(1.5));
    EXPECT_TRUE(env.log().Contains("Unable to cast `1.5` to System.Decimal"));
}

}  // namespace
}  // namespace Quorim::Tests

namespace Quorim::Tests {
namespace {

TEST_F(EditorTreeTest, OpenButtonPlacesAndViewSwitch) {
    auto* buttonObject = env.world().CreateGameObject("Open");
    auto* rect = buttonObject->AddComponent<engine::RectTransform>();
    overlay->openButtonRefs.openButtonRectTransform = rect;
    overlay->openButtonRefs.openButtonCanvasGroup = buttonObject->AddComponent<engine::CanvasGroup>();
    struct Case {
        EditorButtonPosition position;
        bool square;
        engine::Vector2 anchor, size;
    };
    const Case cases[] = {{EditorButtonPosition::TopLeft, true, {0, 1}, {200, 200}},
                          {EditorButtonPosition::BottomCenter, false, {0.5f, 0}, {600, 162}},
                          {EditorButtonPosition::BottomRight, true, {1, 0}, {200, 200}}};
    for (const Case& c : cases) {
        overlay->SetupButton({true, c.position, true});
        EXPECT_EQ(overlay->openButtonRefs.squareShown, c.square);
        EXPECT_EQ(rect->pivot(), c.anchor);
        EXPECT_EQ(rect->anchorMin(), c.anchor);
        EXPECT_EQ(rect->sizeDelta(), c.size);
        EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
        EXPECT_FLOAT_EQ(overlay->openButtonRefs.openButtonCanvasGroup->alpha(), 0) << "invisible but working";
    }
    overlay->SetupButton({false, EditorButtonPosition::TopLeft, false});
    EXPECT_FALSE(buttonObject->activeSelf());

    overlay->CreateScreen();
    InGame::Editor::InGameEditor* settings = InGame::Editor::InGameEditor::Instance();
    settings->Show();
    EXPECT_TRUE(settings->displayConsoleByDefault) << "no preference: the console view";
    EXPECT_FALSE(overlay->editor->activeSelf());
    settings->Switch();
    EXPECT_TRUE(overlay->editor->activeSelf());
    EXPECT_EQ(engine::Preferences::GetInt("displayConsoleByDefault"), 0);
    settings->Switch();
    EXPECT_EQ(engine::Preferences::GetInt("displayConsoleByDefault"), 1);
}

TEST(FPSCounterTest, ColoursByRate) {
    using C = engine::Color;
    auto same = [](C a, C b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    EXPECT_TRUE(same(FPSCounter::ColorFor(29), C(1, 0, 0)));
    EXPECT_TRUE(same(FPSCounter::ColorFor(30), C(1, 235.f / 255, 4.f / 255)));
    EXPECT_TRUE(same(FPSCounter::ColorFor(49), C(1, 235.f / 255, 4.f / 255)));
    EXPECT_TRUE(same(FPSCounter::ColorFor(50), C(0, 1, 0)));
}

}  // namespace
}  // namespace Quorim::Tests
