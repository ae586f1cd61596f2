// The overlay's command line tied to the tree: a completion unfolds the tree to the command and
// scrolls to its group, clearing folds it and shows the invoke confirmation; the five buttons and
// the touch-screen field drive the same steps; group and instance folding by name.
#include <gtest/gtest.h>

#include "debugtools/commands/mobile_input_field.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/numeric_editors.h"
#include "debugtools/editor/utility_functions.h"
#include "debugtools/editor/value_editors.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/profiler.h"
#include "editor_sample.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "support/culture_guard.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

class OverlayNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleTypes();
        InGameEditor::ResetForTests();
        env.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        a = env.world().CreateGameObject("A")->AddComponent<SamplePanel>();
        b = env.world().CreateGameObject("B")->AddComponent<SamplePanel>();
        // Made inactive so that the controls are in place when the overlay wakes.
        overlayObject = env.world().CreateGameObject("Overlay");
        overlayObject->SetActive(false);
        overlay = overlayObject->AddComponent<InGameEditorUI>();
        auto* fieldObject = engine::GameObject::Create("Field", overlayObject->transform());
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<MobileInputField>();
        field->_textLabel = fieldObject->AddComponent<engine::Text>();
        field->_textLabel->text = "type a command";
        field->_openButton = engine::GameObject::Create("Open", fieldObject->transform())->AddComponent<engine::Button>();
        fieldObject->SetActive(true);
        overlay->_mobileInputField = field;
        engine::Button** buttons[] = {&overlay->_autoCompleteButton, &overlay->_historyUpButton, &overlay->_historyDownButton,
                                      &overlay->_validatedButton, &overlay->clearButton};
        for (engine::Button** button : buttons)
            *button = engine::GameObject::Create("Button", overlayObject->transform())->AddComponent<engine::Button>();
        auto* content = engine::GameObject::Create("Content", overlayObject->transform());
        overlay->_editorScrollRect = overlayObject->AddComponent<engine::ScrollRect>();
        overlay->_editorScrollRect->content = content->AddComponent<engine::RectTransform>();
        overlayObject->SetActive(true);
        InGameEditor::Instance()->EditorCanvas = overlay;
        overlay->CreateUI();
    }
    bool Unfolded(InGameEditorCell* cell) const { return cell->refs.cellSubContentHolder->activeSelf(); }
    CellGroup* Group() const { return overlay->tree.GetGroup("SamplePanel"); }
    CellGroupInstance* RowOf(SamplePanel* p) const { return overlay->tree.GetInstance(p, "SamplePanel"); }
    // The player types on the touch-screen keyboard; the field takes the text in its next frame.
    void Type(const std::string& text) {
        if (!field->Keyboard()) field->_openButton->Press();
        field->Keyboard()->text = text;
        env.Frame();
    }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
    SamplePanel *a = nullptr, *b = nullptr;
    engine::GameObject* overlayObject = nullptr;
    InGameEditorUI* overlay = nullptr;
    MobileInputField* field = nullptr;
};

TEST_F(OverlayNavigationTest, CompletingUnfoldsTheTreeToTheCommandAndClearingFoldsIt) {
    ASSERT_FALSE(Unfolded(Group()->cell)) << "the tree starts folded";
    Type("SamplePanel:B:cou");
    ASSERT_TRUE(overlay->_autoCompleteButton->Press());
    EXPECT_EQ(field->Text(), "SamplePanel:B:count(0)") << "the field shows the completion";
    EXPECT_EQ(overlay->commandLine._currentCommandString, "SamplePanel:B:cou") << "the typed text stays as typed";
    env.Frames(2, 0.06);
    EXPECT_TRUE(Unfolded(Group()->cell)) << "after 0.1 s the group unfolds";
    EXPECT_FALSE(Unfolded(RowOf(b)->cell)) << "the instance waits 0.5 s more";
    env.Frames(10, 0.06);
    EXPECT_TRUE(Unfolded(RowOf(b)->cell));
    EXPECT_FALSE(Unfolded(RowOf(a)->cell));
    EXPECT_EQ(overlay->_prevCellGroup, Group());
    EXPECT_EQ(overlay->_prevCellGroupInstance, RowOf(b));

    overlay->clearButton->Press();
    EXPECT_FALSE(Unfolded(Group()->cell));
    EXPECT_FALSE(Unfolded(RowOf(b)->cell));
    EXPECT_EQ(overlay->_prevCellGroup, nullptr);
    EXPECT_EQ(field->Text(), "type a command") << "the placeholder is back";
    EXPECT_TRUE(overlay->invokeMethodPopup->activeSelf()) << "the confirmation shows";
    env.Frames(30, 0.1);
    EXPECT_FALSE(overlay->invokeMethodPopup->activeSelf()) << "for 2 s";
}

TEST_F(OverlayNavigationTest, EmptyingTheFieldFoldsTheTree) {
    Type("SamplePanel:A:cou");
    overlay->TryAutoComplete();
    env.Frames(12, 0.06);
    ASSERT_TRUE(Unfolded(RowOf(a)->cell));
    overlay->OnInputFieldChanged("");
    EXPECT_FALSE(Unfolded(Group()->cell));
    EXPECT_FALSE(Unfolded(RowOf(a)->cell));
}

TEST_F(OverlayNavigationTest, TheButtonsLaunchAndRecallCommands) {
    Type("SamplePanel:A:count(7)");
    overlay->_validatedButton->Press();
    EXPECT_EQ(a->count, 7) << "the typed value is launched";
    EXPECT_EQ(b->count, 0);
    overlay->_historyUpButton->Press();
    EXPECT_EQ(field->Text(), "SamplePanel:A:count(7)");
    overlay->_historyDownButton->Press();
    EXPECT_EQ(field->Text(), "type a command") << "past the newest: empty, the placeholder shown";
}

TEST_F(OverlayNavigationTest, FoldingByGroupAndInstance) {
    overlay->SetGroupVisibility("SamplePanel", true, false);
    EXPECT_TRUE(Unfolded(Group()->cell));
    overlay->ToggleGroupVisibility("SamplePanel", false);
    EXPECT_FALSE(Unfolded(Group()->cell));
    overlay->SetGroupVisibility("NoSuchGroup", true, true);  // nothing happens
    overlay->SetInstanceVisibility(a, true, "SamplePanel", false);
    EXPECT_TRUE(Unfolded(RowOf(a)->cell));
    overlay->ToggleInstanceVisibility(a, "SamplePanel", false);
    EXPECT_FALSE(Unfolded(RowOf(a)->cell));
    overlay->ToggleAllInstancesVisibility();
    EXPECT_TRUE(Unfolded(RowOf(a)->cell));
    EXPECT_TRUE(Unfolded(RowOf(b)->cell));
    overlay->ToggleAllGroupsVisibility();
    for (auto& [name, g] : overlay->tree.groups) EXPECT_TRUE(Unfolded(g->cell)) << name;
}

TEST_F(OverlayNavigationTest, ScrollingToAGroupKeepsItsFirstOffset) {
    CellGroup* group = Group();
    auto* rect = group->cell->gameObject()->AddComponent<engine::RectTransform>();
    rect->set_offsetMax({0, 300});
    overlay->ScrollToCellGroup(group);
    env.Frame();
    EXPECT_EQ(overlay->_editorScrollRect->content->localPosition().y, -300);
    rect->set_offsetMax({0, 500});
    overlay->ScrollToCellGroup(group);
    env.Frame();
    EXPECT_EQ(overlay->_editorScrollRect->content->localPosition().y, -300) << "the offset measured the first time";
}

TEST_F(OverlayNavigationTest, InstancesOfAnObjectAndItsChildren) {
    auto* parent = env.world().CreateGameObject("Parent");
    auto* own = parent->AddComponent<SamplePanel>();
    auto* child = engine::GameObject::Create("Child", parent->transform())->AddComponent<SamplePanel>();
    engine::GameObject::Create("Empty", parent->transform());
    EXPECT_EQ(InGameEditorUI::GetAllInstancesOf(parent, rt::TypeOf<SamplePanel>()),
              (std::vector<rt::Object*>{own, child}));
}

TEST(MobileInputFieldTest, TakesTheKeyboardsTextAndKeepsItsPlaceholderUntilTheFirstInput) {
    testsupport::EngineWorld env;
    env.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    auto* object = env.world().CreateGameObject("Field");
    object->SetActive(false);
    auto* field = object->AddComponent<MobileInputField>();
    field->_textLabel = object->AddComponent<engine::Text>();
    field->_textLabel->text = "placeholder";
    field->_openButton = object->AddComponent<engine::Button>();
    object->SetActive(true);
    EXPECT_EQ(field->labelStyle, LabelStyle::BoldAndItalic);
    int updates = 0;
    field->inputUpdated.AddListener([&] { ++updates; });
    env.Frame();
    EXPECT_EQ(updates, 0) << "no keyboard yet";
    field->_openButton->Press();
    ASSERT_NE(field->Keyboard(), nullptr);
    env.Frame();
    EXPECT_EQ(field->Text(), "placeholder") << "shown while the keyboard is empty";
    EXPECT_EQ(field->labelStyle, LabelStyle::Normal);
    field->Keyboard()->text = "ab\xC3\xA9";  // "abé"
    env.Frame();
    EXPECT_EQ(field->Text(), "ab\xC3\xA9");
    EXPECT_EQ(updates, 2) << "raised every frame the keyboard is active";
    field->DeleteText();
    EXPECT_EQ(field->Text(), "ab") << "one character, not one byte";
    field->Keyboard()->Close(true);
    env.Frame();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(field->SetText("x"));
    EXPECT_FALSE(field->SetText("x"));
    field->Clear();
    EXPECT_EQ(field->Text(), "placeholder");
    EXPECT_EQ(field->labelStyle, LabelStyle::BoldAndItalic);
}

}  // namespace
}  // namespace Quorim::Tests

namespace Quorim::Tests {
namespace {

TEST(MemoryReadOut, LinesOfTheValidCountersAndTheColourAlongTheScale) {
    RegisterSampleTypes();
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
    auto* object = env.world().CreateGameObject("Memory");
    object->SetActive(false);
    auto* memory = object->AddComponent<MemoryConsumption>();
    memory->_text = object->AddComponent<engine::Text>();
    memory->_minMemory = 100;
    memory->_maxMemory = 300;
    const std::int64_t mb = 1048576;
    memory->Show(512 * mb, -1, 200 * mb);
    EXPECT_EQ(memory->statsText, "TotRM 512.00MB\nSysUM 200.00MB\n") << "an invalid counter is left out";
    EXPECT_EQ(memory->_text->color, memory->colorGradient(0.5f));
    memory->Show(512 * mb, 3 * mb / 2, 50 * mb);
    EXPECT_EQ(memory->statsText, "TotRM 512.00MB\nGCRM 1.50MB\nSysUM 50.00MB\n");
    EXPECT_EQ(memory->_text->color, memory->colorGradient(0)) << "below the scale: its low end";
    memory->_maxMemory = memory->_minMemory;
    memory->Show(0, 0, 900 * mb);
    EXPECT_EQ(memory->_text->color, memory->colorGradient(0)) << "equal ends: the low end";
    EXPECT_EQ(MemoryConsumption::ToSize(1536, MemoryConsumption::SizeUnits::KB), "1.50KB");
    EXPECT_EQ(MemoryConsumption::ToSize(3.0 * 1024 * 1024 * 1024, MemoryConsumption::SizeUnits::GB), "3.00GB");
    // The process's own figures: the resident and virtual sizes are read, a managed heap is not.
    object->SetActive(true);
    env.Frame();
    EXPECT_NE(memory->statsText.find("TotRM "), std::string::npos);
    EXPECT_NE(memory->statsText.find("SysUM "), std::string::npos);
    EXPECT_EQ(memory->statsText.find("GCRM "), std::string::npos);
}

TEST(FrameTimings, TheThirdRequestOnReadsTheLoopsOwnFrameTimes) {
    RegisterSampleTypes();
    testsupport::EngineWorld env;
    engine::LogCapture log;
    engine::FrameTimingManager::ResetForTests();
    auto* counter = env.world().CreateGameObject("FPS")->AddComponent<FPSCounter>();
    counter->ReadFrameTimings();
    counter->ReadFrameTimings();
    EXPECT_FALSE(log.Contains("Skipping frame")) << "the first two requests read nothing";
    counter->ReadFrameTimings();
    EXPECT_TRUE(log.Contains("Skipping frame 3, didn't get enough frame timings.")) << "no frame measured yet";
    env.Frames(3);
    counter->ReadFrameTimings();
    EXPECT_FALSE(log.Contains("Skipping frame 4"));
    EXPECT_GE(counter->CpuFrameTime(), 0.0);
    EXPECT_EQ(counter->GpuFrameTime(), 0.0) << "no GPU time here";
}

}  // namespace
}  // namespace Quorim::Tests

namespace Quorim::Tests {
namespace {

TEST(EditorTemplates, TheAssetsWidgetTableOverridesTheCodesDefaults) {
    RegisterSampleTypes();
    testsupport::EngineWorld env;
    engine::LogCapture log;
    TemplatesRefs refs;
    refs.typeSerializationsTemplates = {
        {"System.Int32", "StringSerialization"}, {"System.Double", "NoSuchEditor"}, {"Quorim.Tests.Custom", "BoolSerialization"}};
    const TypeSerializationTemplates table = TypeSerializationTemplates::FromRefs(refs);
    auto* holder = env.world().CreateGameObject("Holder");
    auto make = [&](const std::string& type) { return table.byTypeName.at(type)(holder); };
    EXPECT_NE(dynamic_cast<StringSerialization*>(make("System.Int32")), nullptr) << "the asset's choice";
    EXPECT_NE(dynamic_cast<DoubleSerialization*>(make("System.Double")), nullptr) << "an unknown editor keeps the default";
    EXPECT_TRUE(log.Contains("No value editor 'NoSuchEditor' for System.Double"));
    EXPECT_NE(dynamic_cast<BoolSerialization*>(make("Quorim.Tests.Custom")), nullptr) << "a type the code does not list";
    EXPECT_NE(dynamic_cast<FloatSerialization*>(make("System.Single")), nullptr) << "the rest from the code";
}

TEST(EditorTemplates, TheShippedSettingsNameAKnownEditorForEachBuiltInType) {
    RegisterSampleTypes();
    testsupport::EngineWorld env;
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    engine::Resources::UnloadAll();
    InGameEditor::ResetForTests();
    const TemplatesRefs& refs = InGameEditor::Instance()->templatesRefs;
    EXPECT_EQ(refs.typeSerializationsTemplates.size(), TypeSerializationTemplates::Defaults().byTypeName.size());
    for (const auto& [type, editor] : refs.typeSerializationsTemplates)
        EXPECT_TRUE(TypeSerializationTemplates::EditorsByName().count(editor)) << type << " " << editor;
    EXPECT_EQ(engine::Resources::LastError(), "") << "the asset loads";
    EXPECT_EQ(InGameEditor::CreateOrFetchAsset(), InGameEditor::Instance()) << "the one held is kept";
    InGameEditor::ResetForTests();
    engine::Resources::SetRoot(root);
    engine::Resources::UnloadAll();
}

}  // namespace
}  // namespace Quorim::Tests
