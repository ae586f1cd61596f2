/*
 * Describes the presentation library's classes, records and enums to the runtime type registry,
 * under the module Quorim.Presentation. One function does it all: it registers the services' types
 * first, defines the module, hands the tween engine its easing function, then adds the types group
 * by group. Each entry ties a C++ type to a dotted text name and lists the base, interfaces,
 * fields, methods and attributes the registry is to know. The easing function casts the engine's
 * integer code straight to Easings::Functions, so the codes in use must match that enum's numeric
 * values. Run it before anything looks these types up by name.
 */
#include "presentation/presentation_types.h"

#include "platform/runtime/type_registry.h"
#include "presentation/addressables/asset_preloading.h"
#include "presentation/addressables/asset_releasers.h"
#include "presentation/audio/audio_player_behaviours.h"
#include "presentation/audio/audio_service.h"
#include "presentation/camera/camera_service.h"
#include "presentation/feedback/haptic_feedback_service.h"
#include "presentation/notifications/local_notifications_debug.h"
#include "presentation/notifications/local_notifications_service.h"
#include "foundation/interpolation_easings.h"
#include "platform/engine/tween/tween.h"
#include "presentation/layout/adjust_grid_layout_cell_size.h"
#include "presentation/layout/color_palette_scriptable.h"
#include "presentation/layout/safe_area_container.h"
#include "presentation/animation/animation_helpers.h"
#include "presentation/scenes/scenes_service.h"
#include "services/editor_flags/expose_attributes.h"
#include "presentation/scroll/recycling_scroll_list.h"
#include "presentation/tween/drav_tween.h"
#include "presentation/ui/button_view.h"
#include "presentation/ui/generic_views.h"
#include "presentation/ui/progress_bar_view.h"
#include "presentation/ui/samples/ui_service_samples.h"
#include "presentation/ui/ui_service.h"
#include "services/services_types.h"

namespace Quorim {

void RegisterPresentationTypes() {
    RegisterServicesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Presentation");
    // The tween engine eases with the foundation's easing equations.
    engine::Tweens::SetEaseFunction(
        [](float p, int code) { return Easings::Interpolate(p, static_cast<Easings::Functions>(code)); });
    // The text name is separate from the C++ name and need not match its namespace: here
    // AddressablesEssentials appears in the text alone. Renaming the C++ class leaves lookups by
    // text working, while changing the text breaks them.
    RT_CLASS(m, RequesterReleaser, "Quorim.AddressablesEssentials.RequesterReleaser") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, InstanceReleaser, "Quorim.AddressablesEssentials.InstanceReleaser") RT_BASE(engine::Behaviour) RT_END();

    RT_RECORD(m, AtlasedSpriteReferenceEntry, "Quorim.AddressablesEssentials.AtlasedSpriteReferenceEntry")
        RT_FIELD(key) RT_FIELD(spriteAddress)
    RT_END();
    // A ScriptableObject entry describes an asset that holds data, as opposed to the Behaviour
    // entries, which are components on game objects.
    RT_CLASS(m, AtlasedSpriteLibrary, "Quorim.AddressablesEssentials.AtlasedSpriteLibrary")
        RT_BASE(engine::ScriptableObject) RT_FIELD(sprites) RT_FIELD(defaultMissingSprite)
    RT_END();

    // Audio.
    RT_RECORD(m, ClipId, "Quorim.Audio.ClipId") RT_FIELD(Id) RT_END();
    // The ClipId listed first is this record's field, which shares its name with the record type
    // registered just above. A field added to the struct stays unknown to the registry until it is
    // listed here as well.
    RT_RECORD(m, AudioClipData, "Quorim.Audio.AudioClipData")
        RT_FIELD(ClipId) RT_FIELD(ReferencedClip) RT_FIELD(Loop) RT_FIELD(Priority) RT_FIELD(Volume) RT_FIELD(Pitch)
        RT_FIELD(SpatialBlend) RT_FIELD(DopplerLevel3D) RT_FIELD(Spread3D) RT_FIELD(MinDistance3D) RT_FIELD(MaxDistance3D)
        RT_FIELD(ChanceToTrigger) RT_FIELD(DelayToTrigger) RT_FIELD(VolumeCurve3D)
    RT_END();
    RT_RECORD(m, AudioCategory, "Quorim.Audio.AudioCategory") RT_FIELD(Id) RT_FIELD(Clips) RT_END();
    // Unlike a category, a group also carries RandomOrder; otherwise both list an Id and Clips.
    RT_RECORD(m, AudioGroup, "Quorim.Audio.AudioGroup") RT_FIELD(Id) RT_FIELD(RandomOrder) RT_FIELD(Clips) RT_END();
    // The names with a leading underscore are the members' real spelling, so renaming such a
    // member means changing its entry here too.
    RT_CLASS(m, AudioServiceSettings, "Quorim.Audio.AudioServiceSettings")
        RT_BASE(engine::ScriptableObject) RT_FIELD(OutputMixer) RT_FIELD(_categories) RT_FIELD(_audioGroups)
    RT_END();
    // Lists plain IService, so its entry declares no dependencies; services that have to wait for
    // others list IServiceWithDependencies instead.
    RT_CLASS(m, AudioService, "Quorim.Audio.AudioService") RT_IMPLEMENTS(IService) RT_END();
    // From here the notification types use LocalNotifications in their text names, though their
    // C++ namespace is Notifications. Code that looks one up by text needs the former.
    RT_ENUM(m, Notifications::ChannelImportance, "Quorim.LocalNotifications.ChannelImportance")
        RT_ENUM_VALUE(None) RT_ENUM_VALUE(Low) RT_ENUM_VALUE(Default) RT_ENUM_VALUE(High)
    RT_END();
    RT_RECORD(m, Notifications::AndroidNotifChannel, "Quorim.LocalNotifications.AndroidNotifChannel")
        RT_FIELD(channelId) RT_FIELD(name) RT_FIELD(importance) RT_FIELD(description) RT_FIELD(vibrations) RT_FIELD(lights)
    RT_END();
    RT_CLASS(m, Notifications::LocalNotificationsSettings, "Quorim.LocalNotifications.LocalNotificationsSettings")
        RT_BASE(engine::ScriptableObject) RT_FIELD(AreNotificationsEnabled) RT_FIELD(AskForPermissionOnStartup)
        RT_FIELD(notifTitle) RT_FIELD(addBadgeCount) RT_FIELD(notifChannel)
    RT_END();
    // An attribute belongs to the entry written just before it: the first to the class, the next
    // to the field, the last two to one method each. Moving a line without its attribute would
    // pass the attribute to a different member.
    RT_CLASS(m, Notifications::LocalNotificationsDebug, "Quorim.LocalNotifications.LocalNotificationsDebug")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(sendTestPushIn10sAfterBackground) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>())
        RT_METHOD(ShowNotifs) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(ShowTestNotif) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    // IServiceTimeoutOverride goes with the class's InitTimeoutDelay, which returns -1, and
    // IUserInteractiveService with its user interaction start and end events.
    // ILocalNotificationsService, a C++ base of the class as well, has no entry here.
    RT_CLASS(m, Notifications::LocalNotificationsService, "Quorim.LocalNotifications.LocalNotificationsService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride) RT_IMPLEMENTS(IUserInteractiveService) RT_END();
    // Registered as a service of its own, with its own dependency list, so it is initialised
    // separately from LocalNotificationsService.
    RT_CLASS(m, Notifications::AnalyticsNotificationService, "Quorim.LocalNotifications.AnalyticsNotificationService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, CameraService, "Quorim.CameraService.CameraService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, CameraHandle, "Quorim.CameraService.CameraHandle") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, HapticFeedbackService, "Quorim.HapticFeedback.HapticFeedbackService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // The + joins an outer type to a type nested in it, as .NET reflection names do; a dot there
    // would make a different name. The nested class must stay accessible from this function.
    RT_CLASS(m, AudioService::FrameRunner, "Quorim.Audio.AudioService+FrameRunner") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, AudioClipsCategoryLoader, "Quorim.Audio.AudioClipsCategoryLoader")
        RT_BASE(engine::Behaviour) RT_FIELD(categoriesToLoad) RT_FIELD(loadOnEnable) RT_FIELD(unloadOnDisable)
    RT_END();
    RT_CLASS(m, AudioClipHandler, "Quorim.Audio.AudioClipHandler") RT_BASE(engine::Behaviour) RT_END();
    // Marked abstract because it exists to be derived from. The clip id and the two enable/disable
    // switches are listed once here, and the entries of the two players below add just their own
    // fields.
    RT_CLASS(m, AAudioPlayerBehaviour, "Quorim.Audio.AAudioPlayerBehaviour")
        RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(clipId) RT_FIELD(playOnEnable) RT_FIELD(stopOnDisable)
    RT_END();
    RT_CLASS(m, AudioSfxPlayerBehaviour, "Quorim.Audio.AudioSfxPlayerBehaviour")
        RT_BASE(AAudioPlayerBehaviour) RT_FIELD(PlayAtThisPosition) RT_FIELD(PlayFollowingThis)
    RT_END();
    // All three of its own fields are durations in seconds, and the changeover between two tracks
    // has a setting apart from the plain fade-in and fade-out.
    RT_CLASS(m, AudioMusicPlayerBehaviour, "Quorim.Audio.AudioMusicPlayerBehaviour")
        RT_BASE(AAudioPlayerBehaviour) RT_FIELD(changeMusicCrossfadeSeconds) RT_FIELD(fadeOutSeconds) RT_FIELD(fadeInSeconds)
    RT_END();
    // Derives from Behaviour directly, not from AAudioPlayerBehaviour, since it is keyed by a
    // groupId in place of a clipId. That is why it lists playOnEnable and stopOnDisable again; a
    // field added to the abstract player does not reach it.
    RT_CLASS(m, AudioGroupSfxPlayerBehaviour, "Quorim.Audio.AudioGroupSfxPlayerBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(groupId) RT_FIELD(playOnEnable) RT_FIELD(stopOnDisable)
        RT_FIELD(PlayAtThisPosition) RT_FIELD(PlayFollowingThis)
    RT_END();

    // Tween layer.
    RT_ENUM(m, Easings::Functions, "Quorim.Easings+Functions")
        RT_ENUM_VALUE(Linear) RT_ENUM_VALUE(EaseInQuad) RT_ENUM_VALUE(EaseOutQuad) RT_ENUM_VALUE(EaseInOutQuad)
        RT_ENUM_VALUE(EaseInCubic) RT_ENUM_VALUE(EaseOutCubic) RT_ENUM_VALUE(EaseInOutCubic) RT_ENUM_VALUE(EaseInQuart)
        RT_ENUM_VALUE(EaseOutQuart) RT_ENUM_VALUE(EaseInOutQuart) RT_ENUM_VALUE(EaseInQuint) RT_ENUM_VALUE(EaseOutQuint)
        RT_ENUM_VALUE(EaseInOutQuint) RT_ENUM_VALUE(EaseInSine) RT_ENUM_VALUE(EaseOutSine) RT_ENUM_VALUE(EaseInOutSine)
        RT_ENUM_VALUE(EaseInExpo) RT_ENUM_VALUE(EaseOutExpo) RT_ENUM_VALUE(EaseInOutExpo) RT_ENUM_VALUE(EaseInCirc)
        RT_ENUM_VALUE(EaseOutCirc) RT_ENUM_VALUE(EaseInOutCirc) RT_ENUM_VALUE(EaseInElastic) RT_ENUM_VALUE(EaseOutElastic)
        RT_ENUM_VALUE(EaseInOutElastic) RT_ENUM_VALUE(EaseInBack) RT_ENUM_VALUE(EaseOutBack) RT_ENUM_VALUE(EaseInOutBack)
        RT_ENUM_VALUE(EaseInBounce) RT_ENUM_VALUE(EaseOutBounce) RT_ENUM_VALUE(EaseInOutBounce)
    RT_END();
    // The kinds of change a tween can make. DravTweenData below pairs one of these with an
    // AnimationMethods value, To or By, so the two enums are registered ahead of it.
    RT_ENUM(m, AnimationTypes, "Quorim.UIService.AnimationTypes")
        RT_ENUM_VALUE(Move) RT_ENUM_VALUE(Scale) RT_ENUM_VALUE(Rotate) RT_ENUM_VALUE(Fade)
    RT_END();
    RT_ENUM(m, AnimationMethods, "Quorim.UIService.AnimationMethods") RT_ENUM_VALUE(To) RT_ENUM_VALUE(By) RT_END();
    RT_ENUM(m, SequenceMethod, "Quorim.UIService.SequenceMethod") RT_ENUM_VALUE(Sequence) RT_ENUM_VALUE(Parallel) RT_END();
    // Describes one tween as plain data: what to change, how, with which easing and for how long.
    // EaseType belongs with the easing enum above, and From and To are fields here, although To is
    // also an enumerator of AnimationMethods.
    RT_RECORD(m, DravTweenData, "Quorim.UIService.DravTweenData")
        RT_FIELD(Target) RT_FIELD(AnimationType) RT_FIELD(AnimationMethod) RT_FIELD(EaseType) RT_FIELD(Duration)
        RT_FIELD(Delay) RT_FIELD(Loop) RT_FIELD(PingPong) RT_FIELD(StartOffset) RT_FIELD(From) RT_FIELD(To)
    RT_END();
    // Groups several tweens under one SequenceMethod, either one after another or side by side.
    RT_RECORD(m, DravTweenSequence, "Quorim.UIService.DravTweenSequence") RT_FIELD(method) RT_FIELD(tweenDatas) RT_END();
    RT_CLASS(m, DravTweenerComponent, "Quorim.UIService.DravTweenerComponent")
        RT_BASE(engine::Behaviour) RT_FIELD(_data) RT_FIELD(playOnEnable)
    RT_END();

    // Controls and views.
    RT_CLASS(m, ButtonView, "Quorim.UIService.ButtonView")
        RT_BASE(engine::Behaviour) RT_FIELD(_pointerDownTweenData) RT_FIELD(_pointerUpTweenData) RT_FIELD(_enabled)
        RT_FIELD(_textTMP) RT_FIELD(_image) RT_FIELD(_onClickSound)
    RT_END();
    // Base of the two text-bearing bars below, and registered before them. It knows the fill
    // alone, so each of them lists a _progressBarText of its own.
    RT_CLASS(m, ProgressBarView, "Quorim.UIService.ProgressBarView") RT_BASE(engine::Behaviour) RT_FIELD(_progressBarFill) RT_END();
    RT_CLASS(m, PercentProgressBarView, "Quorim.UIService.PercentProgressBarView")
        RT_BASE(ProgressBarView) RT_FIELD(_progressBarText)
    RT_END();
    RT_CLASS(m, TextualProgressBarView, "Quorim.UIService.TextualProgressBarView")
        RT_BASE(ProgressBarView) RT_FIELD(_progressBarText)
    RT_END();
    RT_CLASS(m, ViewAnimationInfo, "Quorim.UIService.ViewAnimationInfo")
        RT_BASE(engine::Behaviour) RT_FIELD(ShowSequence) RT_FIELD(HideSequence)
    RT_END();
    // Abstract base of the page and popup views, including those of the sample scene at the end.
    // It lists no fields, so a view's registered fields are just those in its own entry.
    RT_CLASS(m, AUIView, "Quorim.UIService.AUIView") RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_END();
    RT_CLASS(m, UIRoot, "Quorim.UIService.UIRoot")
        RT_BASE(engine::Behaviour) RT_FIELD(hudContainer) RT_FIELD(pageContainer) RT_FIELD(popupContainer)
        RT_FIELD(backgroundLayer)
    RT_END();
    RT_CLASS(m, UIServiceSettings, "Quorim.UIService.UIServiceSettings") RT_BASE(engine::ScriptableObject) RT_FIELD(createUIRoot) RT_END();
    RT_CLASS(m, UIService, "Quorim.UIService.UIService") RT_IMPLEMENTS(IService) RT_END();
    // Has no fields of its own to list, but still needs an entry to be found by name as a concrete
    // view.
    RT_CLASS(m, GenericPageView, "Quorim.UIService.GenericPageView") RT_BASE(AUIView) RT_END();
    RT_CLASS(m, GenericPopupStackView, "Quorim.UIService.GenericPopupStackView")
        RT_BASE(AUIView) RT_FIELD(_titleText) RT_FIELD(_messageText) RT_FIELD(_okButton) RT_FIELD(_closeButton)
        RT_FIELD(_onAppearSound) RT_FIELD(_onHideSound)
    RT_END();

    // Layout helpers.
    RT_CLASS(m, ASafeAreaContainer, "Quorim.SafeArea.ASafeAreaContainer")
        RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(rectTransformTarget) RT_FIELD(rectTransformCanvas)
        RT_FIELD(_conformX) RT_FIELD(_conformY)
    RT_END();
    // The concrete form of the abstract container above. It adds no fields, so its set-up is
    // wholly the inherited targets and the two conform switches.
    RT_CLASS(m, SimpleSafeAreaContainer, "Quorim.SafeArea.SimpleSafeAreaContainer") RT_BASE(ASafeAreaContainer) RT_END();
    RT_CLASS(m, AdjustGridLayoutCellSize, "Quorim.AdjustGridLayoutCellSize") RT_BASE(engine::Behaviour) RT_FIELD(adjustBothAxis) RT_END();
    // A record nested in the palette class, hence the + in its name. It comes before the palette
    // that owns it, and both have a materialNames field: the one here belongs to a single save,
    // the other to the palette.
    RT_RECORD(m, ColorPaletteScriptable::ColorPaletteSave, "Quorim.ColorPalette.ColorPaletteScriptable+ColorPaletteSave")
        RT_FIELD(name) RT_FIELD(materialNames) RT_FIELD(materialColors)
    RT_END();
    RT_CLASS(m, ColorPaletteScriptable, "Quorim.ColorPalette.ColorPaletteScriptable")
        RT_BASE(engine::ScriptableObject) RT_FIELD(selectedSave) RT_FIELD(materialNames) RT_FIELD(materials) RT_FIELD(saves)
    RT_END();

    // Scroll lists.
    RT_ENUM(m, EDirectionType, "Quorim.UIService.EDirectionType") RT_ENUM_VALUE(Vertical) RT_ENUM_VALUE(Horizontal) RT_END();
    // The one class here that extends the engine's ScrollRect instead of Behaviour or
    // ScriptableObject, so it is itself the scroll view and not a helper placed beside one.
    RT_CLASS(m, RecyclingScrollList, "Quorim.UIService.RecyclingScrollList")
        RT_BASE(engine::ScrollRect) RT_FIELD(IsGrid) RT_FIELD(Direction) RT_FIELD(PrototypeCell) RT_FIELD(_segments)
    RT_END();
    // Unrelated by type to RecyclingScrollList: a plain Behaviour that is set up with a template
    // and a container.
    RT_CLASS(m, ScrollList, "Quorim.UIService.ScrollList") RT_BASE(engine::Behaviour) RT_FIELD(_template) RT_FIELD(_container) RT_END();

    // Scenes.
    RT_ENUM(m, SCENES_CONTROLLER_TYPE, "Quorim.Scenes.SCENES_CONTROLLER_TYPE") RT_ENUM_VALUE(REGULAR) RT_ENUM_VALUE(ADDRESSABLES) RT_END();
    RT_CLASS(m, ScenesServiceSettings, "Quorim.Scenes.ScenesServiceSettings")
        RT_BASE(engine::ScriptableObject) RT_FIELD(_scenesControllerType)
    RT_END();
    RT_CLASS(m, ScenesCommands, "Quorim.Scenes.ScenesCommands")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>()) RT_METHOD(RestartGame)
        RT_ATTRIBUTE([] {
            // The attribute needs a property set after it is made, and the macro takes a single
            // expression, so a lambda called on the spot builds it. It must return the finished
            // attribute; without the closing call the macro would be handed the lambda itself.
            auto a = std::make_shared<ExposeMethodAttribute>();
            a->AutoCloseEditor = true;
            return a;
        }())
    RT_END();
    // Entered as a plain service without fields; its set-up has a separate asset type,
    // ScenesServiceSettings.
    RT_CLASS(m, ScenesService, "Quorim.Scenes.ScenesService") RT_IMPLEMENTS(IService) RT_END();

    // Animation helpers.
    RT_CLASS(m, AnimationEventsListener, "Quorim.AnimationHelpers.AnimationEventsListener")
        RT_BASE(engine::Behaviour) RT_METHOD(Raise)
    RT_END();

    // The sample scene.
    RT_CLASS(m, TestMenuPage, "Quorim.UIService.Samples.TestMenuPage") RT_BASE(AUIView) RT_FIELD(_closeButton) RT_END();
    // The sample types are registered along with the rest and under no condition, so they are
    // present in each program that calls this function.
    RT_CLASS(m, TestGamePage, "Quorim.UIService.Samples.TestGamePage") RT_BASE(AUIView) RT_FIELD(_closeButton) RT_END();
    // This and the next three popups list the same four fields yet share no base beyond AUIView,
    // so a field added to one has to be added to the others by hand. Distinct classes give each
    // popup its own registered name.
    RT_CLASS(m, TestPopupStack, "Quorim.UIService.Samples.TestPopupStack")
        RT_BASE(AUIView) RT_FIELD(_okButton) RT_FIELD(_closeButton) RT_FIELD(_onAppearSound) RT_FIELD(_onHideSound)
    RT_END();
    RT_CLASS(m, TestPopupStack2, "Quorim.UIService.Samples.TestPopupStack2")
        RT_BASE(AUIView) RT_FIELD(_okButton) RT_FIELD(_closeButton) RT_FIELD(_onAppearSound) RT_FIELD(_onHideSound)
    RT_END();
    RT_CLASS(m, TestPopupQueue, "Quorim.UIService.Samples.TestPopupQueue")
        RT_BASE(AUIView) RT_FIELD(_okButton) RT_FIELD(_closeButton) RT_FIELD(_onAppearSound) RT_FIELD(_onHideSound)
    RT_END();
    RT_CLASS(m, TestPopupQueue2, "Quorim.UIService.Samples.TestPopupQueue2")
        RT_BASE(AUIView) RT_FIELD(_okButton) RT_FIELD(_closeButton) RT_FIELD(_onAppearSound) RT_FIELD(_onHideSound)
    RT_END();
    // The sample scene's driver: four popup openers and two page setters, each a field of its own,
    // so a further sample needs another field both in the class and here.
    RT_CLASS(m, UIServiceTestScript, "Quorim.UIService.Samples.UIServiceTestScript")
        RT_BASE(engine::Behaviour) RT_FIELD(_openPopup1) RT_FIELD(_openPopup2) RT_FIELD(_openPopup3) RT_FIELD(_openPopup4)
        RT_FIELD(_setGamePage) RT_FIELD(_setMenuPage)
    RT_END();
}

}  // namespace Quorim
