/*
 * Describes the privacy layer's classes, records and enum to the runtime type registry, so that
 * they can be found by name along with their bases, interfaces, fields and methods. One function
 * does it all: it registers the layers below, opens the module and then adds one entry per type.
 * The entries are written by hand, so a change to a described class has to be repeated here.
 */
#include "privacy/privacy_types.h"

#include "analytics/analytics_types.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "presentation/presentation_types.h"
#include "privacy/consent/consent_storage.h"
#include "privacy/consent/gdpr_manager.h"
#include "privacy/idfa/idfa_manager.h"
#include "privacy/popup/gdpr_config.h"
#include "privacy/popup/gdpr_popup_pages.h"
#include "privacy/popup/quorim_gdpr_provider.h"
#include "privacy/privacy_service/privacy_service.h"
#include "privacy/staff/quorimer_checker_service.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

void RegisterPrivacyTypes() {
    // The lower layers go first, so their types are in the registry before the entries below are
    // added.
    RegisterAnalyticsTypes();
    RegisterPresentationTypes();
    engine::RegisterTextAssetType();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Privacy");
    using namespace GDPR;

    // The quoted name is written apart from the C++ name. Renaming the class leaves it as it was,
    // and code that looks the type up by that text goes on working.
    RT_CLASS(m, ConsentStorage, "Quorim.GDPR.ConsentStorage") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // The interfaces are spelled out one by one; one newly added to the class is not recorded
    // until it is named here as well.
    RT_CLASS(m, GDPRManager, "Quorim.GDPR.GDPRManager")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride) RT_IMPLEMENTS(IUserInteractiveService)
    RT_END();
    RT_ENUM(m, ConsentTestFlow, "Quorim.GDPR.ConsentTestFlow")
        RT_ENUM_VALUE(Regular) RT_ENUM_VALUE(NoPopupWithConsent) RT_ENUM_VALUE(NoPopupWithoutConsent)
    RT_END();
    // Listed from the inside out: the enum, then the config with its consentTestFlow field, then
    // RemoteSettingsData, which holds the config under gdpr.
    RT_RECORD(m, GdprRemoteConfig, "Quorim.GDPR.GdprRemoteConfig")
        RT_FIELD(userCentricsNoticeId) RT_FIELD(useQuorimCmp) RT_FIELD(firstLayerImageUrl)
        RT_FIELD(firstLayerImageHeightScale) RT_FIELD(consentTestFlow)
    RT_END();
    RT_RECORD(m, RemoteSettingsData, "Quorim.GDPR.RemoteSettingsData") RT_FIELD(gdpr) RT_END();
    RT_RECORD(m, GdprConsent, "Quorim.GDPR.GdprConsent") RT_END();

    RT_CLASS(m, GdprFontAsset, "Quorim.GDPR.GdprFontAsset")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE() RT_FIELD(fontName)
    RT_END();
    // Described as two separate fields, keys and values, which have to be kept in step by whoever
    // fills them.
    RT_RECORD(m, SerializableTextDictionary, "Quorim.GDPR.SerializableTextDictionary") RT_FIELD(keys) RT_FIELD(values) RT_END();
    RT_RECORD(m, LanguageLocalisation, "Quorim.GDPR.LanguageLocalisation") RT_FIELD(isoCode) RT_FIELD(localisationMap) RT_END();
    // Unlike the records above, this is a ScriptableObject marked serializable, as GdprFontAsset
    // is.
    RT_CLASS(m, GdprConfig, "Quorim.GDPR.GdprConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(debugCulture) RT_FIELD(customTermsUrl) RT_FIELD(customPrivacyPolicyUrl) RT_FIELD(forceLandscapeInEditor)
        RT_FIELD(LanguageLocalisations) RT_FIELD(indexPageToUse)
    RT_END();

    // No members to describe: the popup controller adds this component in code, just to have
    // something to run its closing coroutine on.
    RT_CLASS(m, RoutineRunner, "Quorim.GDPR.RoutineRunner") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, LocalizedText, "Quorim.GDPR.LocalizedText")
        RT_BASE(engine::Behaviour) RT_FIELD(TextLabel) RT_FIELD(TextKey) RT_FIELD(LatTextKey)
    RT_END();
    RT_CLASS(m, ContentSizeManager, "Quorim.GDPR.ContentSizeManager") RT_BASE(engine::Behaviour) RT_METHOD(ForceResize) RT_END();
    // Abstract, and placed ahead of the three pages that name it as their base. The four fields
    // are listed once here and not again in the pages.
    RT_CLASS(m, AbstractPage, "Quorim.GDPR.AbstractPage")
        RT_BASE(engine::Behaviour) RT_ABSTRACT()
        RT_FIELD(LocalizedTexts) RT_FIELD(BodyLabel) RT_FIELD(PageTexts) RT_FIELD(VerticalScrollbar)
    RT_END();
    // FirstPage and MainPage each list an AcceptAll of their own, as AbstractPage lists no
    // methods.
    RT_CLASS(m, FirstPage, "Quorim.GDPR.FirstPage")
        RT_BASE(AbstractPage) RT_FIELD(contentSizeManager) RT_FIELD(goToDetails)
        RT_METHOD(AcceptAll) RT_METHOD(CustomizeConsent)
    RT_END();
    RT_CLASS(m, MainPage, "Quorim.GDPR.MainPage")
        RT_BASE(AbstractPage) RT_FIELD(Content) RT_FIELD(PurposeTemplate) RT_FIELD(BotHolder) RT_FIELD(BotHolderLat)
        RT_METHOD(AcceptAll) RT_METHOD(ValidateChoices)
    RT_END();
    RT_CLASS(m, PartnersPage, "Quorim.GDPR.PartnersPage")
        RT_BASE(AbstractPage) RT_FIELD(partnerLineTemplate) RT_FIELD(partnersParent) RT_FIELD(contentScrollView)
        RT_METHOD(ClosePage)
    RT_END();
    // Fields and methods are listed under their exact member names, so renaming one in the class
    // also changes the name that lookups must use.
    RT_CLASS(m, PurposeBehaviour, "Quorim.GDPR.PurposeBehaviour")
        RT_BASE(engine::Behaviour)
        RT_FIELD(titleLabel) RT_FIELD(descriptionLabel) RT_FIELD(partnersLabel) RT_FIELD(legitimateInterestLabel)
        RT_FIELD(toggleOn) RT_FIELD(toggleOff) RT_FIELD(toggleHolder) RT_FIELD(arrowUp) RT_FIELD(arrowDown)
        RT_FIELD(PurposeTexts)
        RT_METHOD(ClickOnArrow) RT_METHOD(ClickOnToggle) RT_METHOD(ClickOnPartners)
    RT_END();
    RT_CLASS(m, PartnerLineBehaviour, "Quorim.GDPR.PartnerLineBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(partnerNameLabel) RT_FIELD(LinkToUrlLabel) RT_METHOD(ClickOnLink)
    RT_END();
    RT_CLASS(m, GdprPopupBehaviour, "Quorim.GDPR.GdprPopupBehaviour") RT_BASE(engine::Behaviour) RT_FIELD(_pages) RT_END();

    // The using directive above covers GDPR alone, so types from Privacy and Idfa carry their
    // namespace.
    RT_CLASS(m, Privacy::PrivacyService, "Quorim.Privacy.PrivacyService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride) RT_IMPLEMENTS(IUserInteractiveService)
    RT_END();
    // An attribute belongs to the entry it follows: the first one is attached to the class, the
    // second to ShowPrivacyManifest.
    RT_CLASS(m, Privacy::PrivacyCommand, "Quorim.Privacy.PrivacyCommand")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(ShowPrivacyManifest) RT_ATTRIBUTE([] {
            // GroupName has to be set on the finished object, so a lambda builds the attribute and
            // is called on the spot. LogIds below sets no group and passes a plain new attribute.
            auto a = std::make_shared<ExposeMethodAttribute>();
            a->GroupName = "PrivacyService";
            return a;
        }())
    RT_END();
    RT_CLASS(m, Idfa::IdfaManager, "Quorim.Idfa.IdfaManager")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
    RT_CLASS(m, QuorimerCheckerService, "Quorim.QuorimerCheckerService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // Awake is not listed: it overrides a virtual method of the base, whereas LogIds below is an
    // ordinary method and needs its own entry.
    RT_CLASS(m, IsQuorimerToggle, "Quorim.IsQuorimerToggle") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, ConsoleCommands, "Quorim.ConsoleCommands")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(LogIds) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
}

}  // namespace Quorim
