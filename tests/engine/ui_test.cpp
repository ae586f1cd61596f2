// UI widgets: presses, values and events, paged snapping, canvas groups and pointer hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

// Builds a small scene for each test, an event system plus a 1080 x 1920 canvas, and drives
// widgets in it by calling them directly or by queuing pointer input and running frames. Box hangs
// rectangles below the canvas or a given parent, and MakeButton adds the image and button that
// pointer tests can hit. The canvas is centred on pixel (540, 960), so a position in a test is an
// offset from there. Presses and hits depend on the event system being present and enabled, so
// tests that switch it off or destroy it affect every widget at once.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // Screen and Input hold static state that outlives a test, so both are reset before the
        // scene is built.
        Screen::Reset();
        Input::Reset();
        auto* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        canvasObject = GameObject::Create("Canvas");
        auto* rt = canvasObject->AddComponent<RectTransform>();
        rt->set_sizeDelta({1080, 1920});
        // Half of 1080 x 1920, which puts the canvas's lower left corner at pixel (0, 0).
        rt->set_localPosition({540, 960, 0});  // overlay canvas: world units are pixels
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTest() override { Input::Reset(); }

    // A rectangle of `size` centred at `centre` of its parent's rectangle (the parent's centre is 0,0).
    GameObject* Box(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the box goes directly under the canvas.
        auto* g = GameObject::Create(name, (parent ? parent : canvasObject)->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(centre);
        return g;
    }
    Button* MakeButton(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        auto* g = Box(name, centre, size, parent);
        // The image is the surface a pointer hits: with its raycastTarget off, the button is no
        // longer found.
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    }

    testsupport::EngineWorld w;
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, PressReachesListenersOnlyWhenTheButtonIsUsableAndInputIsOn) {
    struct Case {
        const char* name;
        bool interactable, active, enabled, groupInteractable, groupIgnoresParents, inputOn, expected;
    };
    // Each blocked row switches off one condition from the usable one, so a failure names the
    // check that broke. The ignoring row keeps the outer group blocked and expects the press to
    // pass.
    const Case cases[] = {
        {"usable", true, true, true, true, false, true, true},
        {"not interactable", false, true, true, true, false, true, false},
        {"inactive", true, false, true, true, false, true, false},
        {"component disabled", true, true, false, true, false, true, false},
        {"group not interactable", true, true, true, false, false, true, false},
        {"inner group ignores the outer one", true, true, true, false, true, true, true},
        {"input switched off", true, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = Box("Panel", {}, {500, 500});
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        auto* inner = Box("Inner", {}, {400, 400}, panel);
        // The inner group is added for this row alone; its own `interactable` keeps its default,
        // so it cuts off the blocked panel above without blocking the button.
        if (c.groupIgnoresParents) inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
        Button* b = MakeButton("Play", {}, {200, 100}, inner);
        int clicks = 0;
        b->onClick.AddListener([&] { ++clicks; });
        b->interactable = c.interactable;
        b->set_enabled(c.enabled);
        b->gameObject()->SetActive(c.active);
        events->set_enabled(c.inputOn);

        EXPECT_EQ(b->Press(), c.expected);
        EXPECT_EQ(clicks, c.expected ? 1 : 0);
        // Input goes back on for the next row, and the panel is destroyed immediately with its
        // children, so no button from this row is left behind.
        events->set_enabled(true);
        Object::DestroyImmediate(panel);
    }
}

TEST_F(UiTest, ListenersRunInOrderAndCanBeRemoved) {
    Button* b = MakeButton("B", {}, {10, 10});
    std::string log;
    // AddListener returns an id, which is what RemoveListener takes.
    int first = b->onClick.AddListener([&] { log += "1"; });
    b->onClick.AddListener([&] { log += "2"; });
    b->Press();
    b->onClick.RemoveListener(first);
    b->Press();
    // The first press logs "12", the second just "2".
    EXPECT_EQ(log, "122");
    EXPECT_EQ(b->onClick.GetListenerCount(), 1u);
}

TEST_F(UiTest, NoEventSystemMeansNoInput) {
    Button* b = MakeButton("B", {}, {100, 100});
    // `events` points to a destroyed component from here on and must not be used again in this
    // test.
    Object::DestroyImmediate(events->gameObject());
    EXPECT_FALSE(EventSystem::InputEnabled());
    EXPECT_FALSE(b->Press());
    // The button covers this point, so the empty result comes from the missing event system.
    EXPECT_TRUE(EventSystem::RaycastAll({540, 960}).empty());
}

TEST_F(UiTest, SliderClampsRoundsAndReportsChanges) {
    struct Case {
        float min, max;
        bool whole;
        float written, expected;
        bool raised;
    };
    // A row raises no event when the clamped value equals the current one. With limits 2..5,
    // setting the minimum has already lifted the value to 2, so writing 0 clamps to 2 and changes
    // nothing; writing 9 gives 5 and is reported.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, true},  {0, 1, false, 3, 1, true},  {0, 1, false, -2, 0, false},
        {0, 10, true, 4.6f, 5, true},       {0, 10, true, 4.4f, 4, true}, {2, 5, true, 0, 2, false},
        {2, 5, true, 9, 5, true},           {-10, -5, false, 0, -5, false}, {-10, -5, false, -7.5f, -7.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " <- " << c.written);
        auto* s = Box("Slider", {}, {100, 10})->AddComponent<Slider>();
        // Limits are set before the listener is added, so values they shift are not recorded in
        // `seen`.
        s->set_maxValue(c.max);
        s->set_minValue(c.min);
        s->set_wholeNumbers(c.whole);
        std::vector<float> seen;
        s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
        s->set_value(c.written);
        EXPECT_FLOAT_EQ(s->value(), c.expected);
        // The event carries the value after clamping and rounding, not the one written: 4.6 with
        // whole numbers reports 5.
        EXPECT_EQ(seen, c.raised ? std::vector<float>{c.expected} : std::vector<float>{});
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(UiTest, SliderLimitsReapplyToTheValueAndSilentWritesStaySilent) {
    auto* s = Box("Slider", {}, {100, 10})->AddComponent<Slider>();
    // The limit is raised first; under a lower one, 80 would be clamped on writing.
    s->set_maxValue(100);
    s->set_value(80);
    int events = 0;
    s->onValueChanged.AddListener([&](float) { ++events; });
    // Lowering the limit pulls 80 down to 50 and raises the event, the one counted at the end.
    s->set_maxValue(50);
    EXPECT_FLOAT_EQ(s->value(), 50);
    // 50 in a range of 0..50 is the full end.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
    s->SetValueWithoutNotify(10);
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_EQ(events, 1);
}

TEST_F(UiTest, TogglesRaiseChangesAndKeepOneOnInAGroup) {
    auto* groupObject = Box("Group", {}, {300, 100});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Centres at -100, 0 and 100 with widths of 90 keep the three from overlapping inside the
        // group.
        t.push_back(Box("T" + std::to_string(i), {i * 100.0f - 100, 0}, {90, 90}, groupObject)->AddComponent<Toggle>());
        t[i]->set_group(group);
        // `i` is copied because the listener runs after the loop has moved on; `log` is shared by
        // reference.
        t[i]->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    EXPECT_TRUE(t[0]->Press());
    EXPECT_TRUE(t[2]->Press());
    EXPECT_FALSE(t[2]->Press());  // the only one on stays on
    // Turning on toggle 2 switches toggle 0 off first, so "0-" comes before "2+". The refused
    // press leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});

    group->allowSwitchOff = true;
    EXPECT_TRUE(t[2]->Press());
    EXPECT_FALSE(group->AnyTogglesOn());
    t[1]->SetIsOnWithoutNotify(true);
    // Still the entry from switching toggle 2 off: the silent write on toggle 1 added none.
    EXPECT_EQ(log.back(), "2-");
    t[1]->interactable = false;
    // A toggle that is not interactable refuses the press and keeps its state.
    EXPECT_FALSE(t[1]->Press());
    EXPECT_TRUE(t[1]->isOn());
}

TEST_F(UiTest, PagedSnapStaysWithinItsPagesAndMovesTheDots) {
    auto* view = Box("View", {}, {1000, 600});
    auto* snap = view->AddComponent<PagedScrollSnap>();
    // Three pages of 1000 side by side, with centres at -1000, 0 and 1000.
    auto* content = Box("Content", {}, {3000, 600}, view);
    auto* dots = Box("Dots", {0, -250}, {300, 50}, view);
    snap->content = content->transform();
    snap->pagination = dots->transform();
    std::vector<Toggle*> dot;
    for (int i = 0; i < 3; ++i) {
        Box("Page" + std::to_string(i), {i * 1000.0f - 1000, 0}, {1000, 600}, content);
        dot.push_back(Box("Dot" + std::to_string(i), {i * 50.0f, 0}, {40, 40}, dots)->AddComponent<Toggle>());
        // The dots cannot be pressed, yet the snap still switches them as pages change.
        dot[i]->interactable = false;
    }
    // Beyond the last page, so it ends up as index 2.
    snap->startingScreen = 7;
    w.Frame();  // Start clamps the starting page
    ASSERT_EQ(snap->CurrentPage(), 2);

    std::vector<int> changes;
    // Added after the starting page is settled, so `changes` holds just the moves made below.
    snap->onPageChanged.AddListener([&](int p) { changes.push_back(p); });
    struct Step {
        const char* op;
        int arg, page;
        bool changed;
    };
    // Each step starts from the page the one before it left, beginning at 2. Targets are clamped
    // to 0..2: "go" -5 lands on 0 and "go" 99 on 2. A step ending where it began returns false.
    // `arg` is used by "go" alone.
    const Step steps[] = {
        {"next", 0, 2, false}, {"go", 0, 0, true},   {"previous", 0, 0, false}, {"next", 0, 1, true},
        {"go", -5, 0, true},   {"go", 99, 2, true},  {"go", 2, 2, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.arg);
        std::string op = s.op;
        bool changed = op == "next" ? snap->NextScreen() : op == "previous" ? snap->PreviousScreen() : snap->GoToScreen(s.arg);
        EXPECT_EQ(changed, s.changed);
        EXPECT_EQ(snap->CurrentPage(), s.page);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dot[i]->isOn(), i == s.page);
    }
    // One entry for each step marked as changed, and none for the other three.
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(snap->Page(1)->name(), "Page1");
    EXPECT_EQ(snap->Page(3), nullptr);
}

TEST_F(UiTest, PointerOverControlFollowsWhatIsHitOnScreen) {
    // Canvas centre is at pixel (540, 960).
    MakeButton("Play", {0, 0}, {200, 100});                           // x 440..640, y 910..1010
    // The label sits at pixel (840, 1560) in the middle of the Shop button. A hit on it counts as
    // being over the button, its parent.
    auto* label = Box("Label", {0, 0}, {100, 40}, MakeButton("Shop", {300, 600}, {200, 100})->gameObject());
    label->AddComponent<Text>()->text = "Shop";
    Box("Banner", {-300, 600}, {200, 100})->AddComponent<Image>();   // an image, no control
    auto* hidden = MakeButton("Hidden", {0, -600}, {200, 100});
    hidden->gameObject()->SetActive(false);
    auto* noTarget = MakeButton("NoTarget", {300, -600}, {200, 100});
    noTarget->GetComponent<Image>()->raycastTarget = false;
    auto* fading = Box("Fading", {-300, -600}, {200, 100});
    // Applies to the button placed inside this group, which has a normal image of its own and
    // would otherwise be hit at (240, 360).
    fading->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    MakeButton("InFading", {0, 0}, {200, 100}, fading);

    struct Case {
        const char* what;
        Vector2 at;
        bool over;
    };
    // Rows probe the pixel positions of the objects above, such as (540 - 300, 960 + 600) = (240,
    // 1560) for the banner. An exact corner counts as inside, one pixel further left does not.
    const Case cases[] = {
        {"button centre", {540, 960}, true},
        {"button corner", {440, 910}, true},
        {"just outside", {439, 960}, false},
        {"label of a button", {840, 1560}, true},
        {"plain image", {240, 1560}, false},
        {"inactive button", {540, 360}, false},
        {"not a raycast target", {840, 360}, false},
        {"under a non-blocking group", {240, 360}, false},
        {"empty screen", {10, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EventSystem::IsPointerOverControl(c.at), c.over);
    }
    // With the event system disabled, the point that hit the Play button in the first row gives
    // nothing.
    events->set_enabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverControl({540, 960}));
}

// The label's glyph layout: half a font size per character, words wrapped at the width, lines
// from the top in the alignment, links found under the character tapped.
TEST_F(UiTest, LabelsLayTheirCharactersOutAndFindTheLinkUnderAPoint) {
    // A 100 x 60 label centred on the canvas: pixels x 490..590, top at y 990; 20 px characters in
    // 48 px lines, five characters to a line.
    auto* label = Box("Body", {0, 0}, {100, 60})->AddComponent<Text>();
    // Half of 40 gives the 20 px character width; a line is 48 px high, 1.2 times the font size.
    label->fontSize = 40;
    label->text = "ab <u><link=\"t\">cdé</link></u> fghijkl";
    const auto glyphs = label->LayoutGlyphs();
    ASSERT_EQ(glyphs.size(), 14u);  // the tags take no room, "é" is one character
    std::vector<int> lines;
    for (const auto& g : glyphs) lines.push_back(g.line);
    // "ab " | "cdé " | "fghij" | "kl": a word that does not fit wraps, one wider than a line breaks.
    EXPECT_EQ(lines, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(glyphs[0].rect.x, 490);
    EXPECT_EQ(glyphs[0].rect.yMax(), 990);
    EXPECT_EQ(glyphs[0].rect.width, 20);
    EXPECT_EQ(glyphs[0].rect.height, 48);
    // The second line's top is one line height below the first: 990 - 48.
    EXPECT_EQ(glyphs[3].rect.yMax(), 942);
    EXPECT_EQ(glyphs[3].link, "t");
    EXPECT_EQ(glyphs[5].link, "t");
    // The space after "é" lies outside the link tags.
    EXPECT_EQ(glyphs[6].link, "");
    // Height 920 falls in the second line, which covers 894 to 942.
    EXPECT_EQ(label->LinkAt({495, 920}), std::optional<std::string>("t"));  // "c"
    EXPECT_EQ(label->LinkAt({540, 920}), std::optional<std::string>("t"));  // "é"
    EXPECT_EQ(label->LinkAt({495, 980}), std::nullopt);                     // "a"
    // Four characters of 20 px end at 570, so 575 has no character under it even though it is
    // inside the label.
    EXPECT_EQ(label->LinkAt({575, 920}), std::nullopt);                     // past "é "
    label->alignment = TextAnchor::UpperRight;
    // "é" fills 570..590, so the space that follows it on the line is left out when aligning
    // right.
    EXPECT_EQ(label->LayoutGlyphs()[5].rect.x, 570);  // "é" ends its line at the right edge
    label->supportRichText = false;
    // With rich text off, each character of the tags is laid out too: 24 of them besides the 14.
    EXPECT_EQ(label->LayoutGlyphs().size(), 38u);
}

TEST_F(UiTest, ALabelsPreferredHeightFollowsItsWrappedLinesAndSpacing) {
    // 20 px characters, five to a line of the 100 px label; lines 48 px at spacing 1.
    auto* label = Box("Body", {0, 0}, {100, 60})->AddComponent<Text>();
    label->fontSize = 40;
    struct Case {
        const char* text;
        float spacing;
        float height;
    };
    // Height is lines x 48 x spacing: "ab cd ef" wraps to two lines, giving 96 at spacing 1 and
    // 144 at 1.5. Eleven letters without a space need three lines of five.
    const Case cases[] = {
        {"", 1, 48},                 // an empty label still has its one line
        {"abcde", 1, 48},
        {"ab cd ef", 1, 96},         // "ab cd " | "ef"
        {"abcdefghijk", 1, 144},     // a long word breaks where it must
        {"ab\ncd\n", 1, 144},        // a final line feed opens a line
        {"ab cd ef", 1.5f, 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->lineSpacing = c.spacing;
        EXPECT_FLOAT_EQ(label->preferredHeight(), c.height);
    }
    label->lineSpacing = 1.5f;
    label->text = "ab cd ef";
    EXPECT_EQ(label->LayoutGlyphs().back().rect.height, 72) << "the layout uses the same spaced lines";
}

TEST_F(UiTest, TopmostHitComesFirstAndTheHostsPointerClicksIt) {
    Button* back = MakeButton("Back", {0, 0}, {400, 400});
    Button* front = MakeButton("Front", {0, 0}, {100, 100});  // later sibling: drawn on top
    int backClicks = 0, frontClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    front->onClick.AddListener([&] { ++frontClicks; });
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], front->gameObject());

    // Press and release are queued in separate frames, so the event system sees the button go down
    // in one and up in the next.
    Input::QueueMouseButton(0, true, {540, 960});
    w.Frame();
    Input::QueueMouseButton(0, false, {540, 960});
    w.Frame();
    // The back button spans x 340..740 and the front one 490..590, so 700 reaches the back button
    // alone.
    Input::QueueMouseButton(0, true, {700, 960});  // down on the back button, up elsewhere: no click
    w.Frame();
    Input::QueueMouseButton(0, false, {10, 10});
    w.Frame();
    EXPECT_EQ(frontClicks, 1);
    // The first click fell where both buttons lie, and the covered one was not told of it.
    EXPECT_EQ(backClicks, 0);
}

TEST_F(UiTest, ImageFillAndGroupAlphaAreClamped) {
    auto* img = Box("Fill", {}, {10, 10})->AddComponent<Image>();
    img->type = Image::Type::Filled;
    const float in[] = {-1, 0.3f, 2};
    const float out[] = {0, 0.3f, 1};
    for (int i = 0; i < 3; ++i) {
        img->set_fillAmount(in[i]);
        EXPECT_FLOAT_EQ(img->fillAmount(), out[i]);
    }
    auto* outer = Box("Outer", {}, {10, 10});
    // Stored as 1, so the product with the inner 0.5 stays 0.5; unclamped it would be 0.75.
    outer->AddComponent<CanvasGroup>()->set_alpha(1.5f);
    auto* inner = Box("Inner", {}, {10, 10}, outer);
    inner->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.5f);
    outer->GetComponent<CanvasGroup>()->set_alpha(0.5f);
    // Group alphas multiply up the hierarchy: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.25f);
}

TEST_F(UiTest, ACameraCanvasIsHitWhereItsCameraShowsIt) {
    // 1000 pixels across 20 world units, and 500 across 10, make 50 pixels per unit.
    Screen::SetResolution(1000, 500);
    auto* cam = GameObject::Create("UiCamera")->AddComponent<Camera>();
    cam->orthographic = true;  // size 5, aspect 2: x -10..10, y -5..5 fill the screen
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvasObject->transform()->set_position({0, 0, 10});
    canvasObject->transform()->set_localScale({0.01f, 0.01f, 0.01f});  // 100 canvas units per world unit
    // On screen that is x 450..550 and y 225..275, so (549, 274) is just inside and (560, 250) is
    // outside.
    MakeButton("Play", {0, 0}, {200, 100});                           // world x -1..1, y -0.5..0.5
    EXPECT_TRUE(EventSystem::IsPointerOverControl({500, 250}));
    EXPECT_TRUE(EventSystem::IsPointerOverControl({549, 274}));
    EXPECT_FALSE(EventSystem::IsPointerOverControl({560, 250}));
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;  // now read as pixels around (0, 0)
    EXPECT_FALSE(EventSystem::IsPointerOverControl({500, 250}));
    // Without the camera, the same rectangle covers just -1..1 by -0.5..0.5 pixels.
    EXPECT_TRUE(EventSystem::IsPointerOverControl({0.5f, 0.25f}));
}

TEST_F(UiTest, WidgetTypesAreRegisteredAndCanBeAddedByName) {
    // The lookups by name below depend on this registration.
    RegisterEngineTypes();
    for (const char* name : {"Engine.Canvas", "Engine.CanvasGroup", "Engine.Text", "Engine.Image", "Engine.RawImage",
                             "Engine.Button", "Engine.Toggle", "Engine.ToggleGroup", "Engine.Slider", "Engine.ScrollRect",
                             "Engine.PagedScrollSnap", "Engine.GridLayoutGroup", "Engine.EventSystem", "Engine.Camera",
                             "Engine.Light", "Engine.ParticleSystem", "Engine.LineRenderer", "Engine.TrailRenderer",
                             "Engine.MeshRenderer", "Engine.AudioSource", "Engine.AudioListener"}) {
        SCOPED_TRACE(name);
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(name);
        // Stops the test on an unknown name, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr);
        // Each type goes on a fresh host that already has a RectTransform.
        EXPECT_NE(Box("Host", {}, {1, 1})->AddComponent(*type), nullptr);
    }
}

}  // namespace
