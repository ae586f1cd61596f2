/*
 * Registers the sample classes and their expose marks with the runtime type registry, which is
 * where the editor's discovery reads them. The engine's types come first, then the enum, then each
 * class after its base, so that a name is known before it is used. What counts as private or
 * marked is decided here and not by the C++ declarations.
 */
#include "editor_sample.h"

#include <memory>

#include "debugtools/debugtools_types.h"
#include "foundation/foundation_types.h"
#include "platform/engine/object.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/parameter_names.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim::Tests {

namespace {
// Makes a new mark at each call, so that setting a group on one leaves the others alone.
template <class A> std::shared_ptr<A> Mark() { return std::make_shared<A>(); }
}  // namespace

void RegisterSampleTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterWidgetTypes();
    RegisterFoundationTypes();
    RegisterDebugToolsTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Tests.Editor");
    RT_ENUM(m, SampleMode, "Quorim.Tests.SampleMode") RT_ENUM_VALUE(Off) RT_ENUM_VALUE(Slow) RT_ENUM_VALUE(Fast) RT_END();
    // A mark belongs to the entry just before it, and the one after the base to the class.
    // "lastCall" and "Unmarked" carry none, so they stay hidden.
    RT_CLASS(m, SamplePanel, "Quorim.Tests.SamplePanel")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(Mark<ExposeClassAttribute>())
        RT_FIELD(count) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(ratio) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(on) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(label) RT_ATTRIBUTE([] {
            auto a = Mark<ExposeFieldAttribute>();
            a->GroupName = "Labels";
            return a;
        }())
        RT_FIELD(token) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>()) RT_ATTRIBUTE(Mark<SecretMemberAttribute>())
        RT_FIELD(level) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(mode) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(shared) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
        RT_FIELD(lastCall)
        RT_PROPERTY(Speed, Speed, SetSpeed) RT_ATTRIBUTE(Mark<ExposePropertyAttribute>())
        RT_METHOD(Reset) RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
        RT_METHOD(Name) RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
        RT_METHOD(Scale) RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
        RT_METHOD(Hidden) RT_NONPUBLIC() RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
        RT_METHOD(Unmarked)
        RT_METHOD(Ping) RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
    RT_END();
    // The names follow the order of the parameters: the string, then the integer.
    rt::SetParameterNames(rt::TypeOf<SamplePanel>(), "Name", {"text", "n"});
    // The class, "Speed" and "Reset" are left without marks on purpose: they must inherit them
    // from SamplePanel. Only "Own" has its own.
    RT_CLASS(m, FastPanel, "Quorim.Tests.FastPanel")
        RT_BASE(SamplePanel)
        RT_PROPERTY(Speed, Speed, SetSpeed)
        RT_METHOD(Reset)
        RT_METHOD(Own) RT_NONPUBLIC() RT_ATTRIBUTE(Mark<ExposeMethodAttribute>())
    RT_END();
    RT_CLASS(m, SampleSettings, "Quorim.Tests.SampleSettings")
        RT_BASE(engine::ScriptableObject) RT_ATTRIBUTE(Mark<ExposeClassAttribute>())
        RT_FIELD(volume) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
    RT_END();
    RT_CLASS(m, PlainSample, "Quorim.Tests.PlainSample")
        RT_ATTRIBUTE(Mark<ExposeClassAttribute>()) RT_FIELD(value) RT_ATTRIBUTE(Mark<ExposeFieldAttribute>())
    RT_END();
}

}  // namespace Quorim::Tests
