/*
 * Describes the UI enums and classes to the runtime type registry, in the module "Engine", so that
 * their members can be reached by name. Each class block gives the registered name, the base where
 * there is one, and the members. A plain field is listed by its member alone, while a property
 * names a getter and a setter, so that a write runs the class's own rules, such as clamping and
 * change events. Enums, bases and StoredCalls come ahead of the types here that use them.
 */
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterUiTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_ENUM(m, engine::RenderMode, "Engine.RenderMode")
        RT_ENUM_VALUE(ScreenSpaceOverlay) RT_ENUM_VALUE(ScreenSpaceCamera) RT_ENUM_VALUE(WorldSpace)
    RT_END();
    // The numeric order of these values matters as well as their names: Text works out row and
    // column from the number.
    RT_ENUM(m, engine::TextAnchor, "Engine.TextAnchor")
        RT_ENUM_VALUE(UpperLeft) RT_ENUM_VALUE(UpperCenter) RT_ENUM_VALUE(UpperRight) RT_ENUM_VALUE(MiddleLeft)
        RT_ENUM_VALUE(MiddleCenter) RT_ENUM_VALUE(MiddleRight) RT_ENUM_VALUE(LowerLeft) RT_ENUM_VALUE(LowerCenter)
        RT_ENUM_VALUE(LowerRight)
    RT_END();
    RT_CLASS(m, engine::Canvas, "Engine.Canvas") RT_BASE(engine::Behaviour)
        RT_FIELD(renderMode) RT_FIELD(worldCamera) RT_FIELD(sortingOrder) RT_FIELD(planeDistance) RT_FIELD(scaleFactor)
    RT_END();
    // alpha goes through its accessors, while the three flags are plain members.
    RT_CLASS(m, engine::CanvasGroup, "Engine.CanvasGroup") RT_BASE(engine::Behaviour)
        RT_PROPERTY(alpha, alpha, set_alpha) RT_FIELD(interactable) RT_FIELD(blocksRaycasts) RT_FIELD(ignoreParentGroups)
    RT_END();
    // Marked abstract: Text, Image and RawImage below name it as their base.
    RT_CLASS(m, engine::Graphic, "Engine.Graphic") RT_BASE(engine::Behaviour) RT_ABSTRACT()
        RT_FIELD(color) RT_FIELD(raycastTarget) RT_FIELD(material)
    RT_END();
    RT_CLASS(m, engine::Text, "Engine.Text") RT_BASE(engine::Graphic)
        RT_FIELD(text) RT_FIELD(font) RT_FIELD(fontSize) RT_FIELD(alignment) RT_FIELD(supportRichText)
    RT_END();
    RT_CLASS(m, engine::Image, "Engine.Image") RT_BASE(engine::Graphic)
        RT_FIELD(sprite) RT_FIELD(preserveAspect) RT_PROPERTY(fillAmount, fillAmount, set_fillAmount)
    RT_END();
    RT_CLASS(m, engine::RawImage, "Engine.RawImage") RT_BASE(engine::Graphic) RT_FIELD(texture) RT_FIELD(uvRect) RT_END();
    RT_CLASS(m, engine::Selectable, "Engine.Selectable") RT_BASE(engine::Behaviour)
        RT_FIELD(interactable) RT_FIELD(targetGraphic)
    RT_END();
    RT_CLASS(m, engine::StoredCalls, "Engine.StoredCalls") RT_END();
    // The data name onClick leads to the stored calls, not to the UiEvent that is called onClick
    // in C++. Listeners of that event are added from code.
    RT_CLASS(m, engine::Button, "Engine.Button") RT_BASE(engine::Selectable)
        .Field<&engine::Button::onClickCalls>("onClick")
    RT_END();
    // onValueChanged is mapped to the stored calls in the same way. Writes to isOn and group apply
    // the group rule: when two toggles that are on join one group, the later one stays on and the
    // earlier one goes off, raising its events.
    RT_CLASS(m, engine::Toggle, "Engine.Toggle") RT_BASE(engine::Selectable)
        RT_FIELD(graphic) .Field<&engine::Toggle::onValueChangedCalls>("onValueChanged") RT_PROPERTY(isOn, isOn, set_isOn) RT_PROPERTY(group, group, set_group)
    RT_END();
    RT_CLASS(m, engine::ToggleGroup, "Engine.ToggleGroup") RT_BASE(engine::Behaviour) RT_FIELD(allowSwitchOff) RT_END();
    // Each write re-applies the limits, so the order of writes counts: with the default range
    // 0..1, writing value 5 stores 1, and raising maxValue to 10 afterwards leaves it at 1.
    RT_CLASS(m, engine::Slider, "Engine.Slider") RT_BASE(engine::Selectable)
        RT_PROPERTY(minValue, minValue, set_minValue) RT_PROPERTY(maxValue, maxValue, set_maxValue)
        RT_PROPERTY(wholeNumbers, wholeNumbers, set_wholeNumbers) RT_PROPERTY(value, value, set_value)
    RT_END();
    RT_CLASS(m, engine::InputField, "Engine.InputField") RT_BASE(engine::Selectable)
        RT_FIELD(textComponent) RT_PROPERTY(text, text, set_text)
    RT_END();
    RT_CLASS(m, engine::Dropdown, "Engine.Dropdown") RT_BASE(engine::Selectable) RT_FIELD(options) RT_END();
    // A write to normalizedPosition is clamped and can raise onValueChanged. The velocity and the
    // drag's start position are not listed, as they are run-time state.
    RT_CLASS(m, engine::ScrollRect, "Engine.ScrollRect") RT_BASE(engine::Behaviour)
        RT_FIELD(content) RT_FIELD(viewport) RT_FIELD(horizontal) RT_FIELD(vertical) RT_FIELD(inertia)
        RT_FIELD(decelerationRate) RT_PROPERTY(normalizedPosition, normalizedPosition, set_normalizedPosition)
    RT_END();
    // The current page is not listed: Start derives it from startingScreen, so writing
    // startingScreen after Start does not change the page by itself.
    RT_CLASS(m, engine::PagedScrollSnap, "Engine.PagedScrollSnap") RT_BASE(engine::Behaviour)
        RT_FIELD(content) RT_FIELD(pagination) RT_FIELD(startingScreen)
    RT_END();
    RT_CLASS(m, engine::LayoutGroup, "Engine.LayoutGroup") RT_BASE(engine::Behaviour) RT_ABSTRACT()
        RT_FIELD(childAlignment)
    RT_END();
    // A second abstract level that holds the members shared by the horizontal and vertical groups,
    // which add none of their own below.
    RT_CLASS(m, engine::HorizontalOrVerticalLayoutGroup, "Engine.HorizontalOrVerticalLayoutGroup")
        RT_BASE(engine::LayoutGroup) RT_ABSTRACT()
        RT_FIELD(spacing) RT_FIELD(childControlWidth) RT_FIELD(childControlHeight) RT_FIELD(childForceExpandWidth)
        RT_FIELD(childForceExpandHeight) RT_FIELD(reverseArrangement)
    RT_END();
    RT_CLASS(m, engine::HorizontalLayoutGroup, "Engine.HorizontalLayoutGroup") RT_BASE(engine::HorizontalOrVerticalLayoutGroup) RT_END();
    RT_CLASS(m, engine::VerticalLayoutGroup, "Engine.VerticalLayoutGroup") RT_BASE(engine::HorizontalOrVerticalLayoutGroup) RT_END();
    RT_CLASS(m, engine::GridLayoutGroup, "Engine.GridLayoutGroup") RT_BASE(engine::LayoutGroup)
        RT_FIELD(cellSize) RT_FIELD(spacing) RT_FIELD(constraintCount)
    RT_END();
    RT_CLASS(m, engine::EventSystem, "Engine.EventSystem") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, engine::StandaloneInputModule, "Engine.StandaloneInputModule") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace engine
