/*
 * Checks the type-reflection queries against the probe types that RegisterProbeTypes puts in the
 * registry before each test. Queries that return types are compared directly as lists of TypeInfo
 * pointers, so both the order and the identity of each descriptor count. Queries that return
 * objects are mostly turned into the same kind of list by TypesOf, which shows what was created
 * and in which order. Asset queries go through replaceable hooks, shared by the whole process, so
 * a test that installs them relies on TearDown to clear them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/type_reflection.h"
#include "foundation/reflection_test_types.h"
#include "platform/engine/debug_log.h"

namespace {

using namespace Quorim::Probe;
using Quorim::TypeReflection;
using rt::TypeOf;
using Types = std::vector<const rt::TypeInfo*>;

class ReflectionTest : public ::testing::Test {
protected:
    // Registration repeats for each test in the process, and the count of HandlerA below expects a
    // single entry even so.
    void SetUp() override { RegisterProbeTypes(); }
    // The asset test's hooks capture its locals by reference, so they must be gone before another
    // test can trigger them.
    void TearDown() override { TypeReflection::SetAssetInstanceHooks({}); }

    // T may be an interface such as IHandler that has no rt::Object base, so the cast has to cross
    // the hierarchy at run time. Entries must not be null, and an object that is not an rt::Object
    // raises std::bad_cast.
    template <class T> static Types TypesOf(const std::vector<std::shared_ptr<T>>& objects) {
        Types out;
        for (const auto& o : objects) out.push_back(&dynamic_cast<const rt::Object&>(*o).GetType());
        return out;
    }
};

TEST_F(ReflectionTest, VersionHolder) { EXPECT_EQ(Quorim::ReflectionVersion::Version, "2.1.2"); }

TEST_F(ReflectionTest, AllTypesFollowModuleAndRegistrationOrder) {
    Types all = TypeReflection::GetAllTypes();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), &TypeOf<rt::Object>());  // the core module comes first
    auto a = std::find(all.begin(), all.end(), &TypeOf<HandlerA>());
    auto b = std::find(all.begin(), all.end(), &TypeOf<HandlerB>());
    ASSERT_NE(a, all.end());
    // Registration puts HandlerB straight after HandlerA; a type registered between them would
    // break this.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), &TypeOf<HandlerA>()), 1);
}

TEST_F(ReflectionTest, ConcreteImplementationsOfInterfacesAndClasses) {
    struct Case {
        const rt::TypeInfo& of;
        // Lists follow registration order. AbstractHandler is absent from its own row and from the
        // IHandler row, while a concrete class such as HandlerA is listed under itself.
        Types expected;
    } cases[] = {
        {TypeOf<IHandler>(), {&TypeOf<HandlerA>(), &TypeOf<HandlerB>(), &TypeOf<NoDefaultCtor>(), &TypeOf<FieldWithHandler>()}},
        {TypeOf<AbstractHandler>(), {&TypeOf<HandlerA>(), &TypeOf<HandlerB>()}},
        {TypeOf<HandlerA>(), {&TypeOf<HandlerA>(), &TypeOf<HandlerB>()}},
        {TypeOf<HandlerB>(), {&TypeOf<HandlerB>()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.of.FullName());
        EXPECT_EQ(TypeReflection::GetTypesThatImplementsInterface(c.of), c.expected);
    }
    // Reuses the HandlerA row by index, so reordering the rows means changing the index here and
    // below.
    EXPECT_EQ(TypeReflection::GetTypesThatInheritFrom<HandlerA>(), cases[2].expected);

    auto made = TypeReflection::GetClassesThatInheritFrom<HandlerA>();
    EXPECT_EQ(TypesOf(made), cases[2].expected);
    // A type without a parameterless constructor fails the whole call.
    EXPECT_THROW(TypeReflection::GetClassesThatImplementsInterface<IHandler>(), rt::MissingMethodException);
}

TEST_F(ReflectionTest, GetInstancesLogsCreationErrorsAndFiltersModules) {
    engine::LogCapture log;
    // Unlike the call that throws above, this one logs the failure for NoDefaultCtor and carries
    // on with the remaining types.
    auto made = TypeReflection::GetInstances<IHandler>("Quorim.ReflectionProbe");
    EXPECT_EQ(TypesOf(made), (Types{&TypeOf<HandlerA>(), &TypeOf<HandlerB>(), &TypeOf<FieldWithHandler>()}));
    ASSERT_EQ(log.Messages(engine::LogType::Exception).size(), 1u);
    EXPECT_NE(log.Messages(engine::LogType::Exception)[0].find("Quorim.Probe.NoDefaultCtor"), std::string::npos);

    EXPECT_EQ(TypeReflection::GetInstances<IHandler>().size(), 3u);
    EXPECT_TRUE(TypeReflection::GetInstances<IHandler>("No.Such.Module").empty());
    // The count runs over the whole test: one from the filtered scan, one from the unfiltered scan
    // and none from the unknown module, which makes two.
    EXPECT_EQ(log.Messages(engine::LogType::Exception).size(), 2u);  // only the prefix-less scan logged again
}

TEST_F(ReflectionTest, GenericClassAndOpenGenericInterfaceScans) {
    // IntField and FieldWithHandler match through NumberField<int> and FloatField through
    // NumberField<float>. DeepIntField is missing because its direct base is IntField.
    EXPECT_EQ(TypeReflection::GetTypesThatImplementsGenericClass(TypeOf<NumberFieldDefinition>()),
              (Types{&TypeOf<IntField>(), &TypeOf<FloatField>(), &TypeOf<FieldWithHandler>()}));  // direct base only
    // IntField is not a generic definition, so nothing matches, although DeepIntField derives from
    // it.
    EXPECT_TRUE(TypeReflection::GetTypesThatImplementsGenericClass<IntField>().empty());
    EXPECT_TRUE(TypeReflection::GetClassesThatImplementsGenericClass<IntField>().empty());

    // One entry per passing interface: twice for two generic interfaces, never without interfaces.
    EXPECT_EQ(TypeReflection::GetAllTypesImplementingOpenGenericInterface(TypeOf<ValueHandlerDefinition>()),
              (Types{&TypeOf<MultiHandler>(), &TypeOf<MultiHandler>()}));
    // FieldWithHandler has one interface, IHandler, and so one entry, with the match coming from
    // its generic base. IntField, DeepIntField and FloatField share such a base but have no
    // interface to pass through.
    EXPECT_EQ(TypeReflection::GetAllTypesImplementingOpenGenericInterface(TypeOf<NumberFieldDefinition>()),
              (Types{&TypeOf<FieldWithHandler>()}));
}

TEST_F(ReflectionTest, SimpleNames) {
    // A nested type loses its outer name when asked for directly, giving "Inner", but keeps it as
    // a list element, giving "List<Outer+Inner>".
    struct Case {
        const rt::TypeInfo& type;
        const char* name;
    } cases[] = {
        {TypeOf<std::vector<std::shared_ptr<Item>>>(), "List<Item>"},
        {TypeOf<std::vector<std::shared_ptr<Outer::Inner>>>(), "List<Outer+Inner>"},
        {TypeOf<std::vector<std::vector<int>>>(), "List<Int32]>"},
        {TypeOf<Outer::Inner>(), "Inner"},
        {TypeOf<Item>(), "Item"},
        {TypeOf<int>(), "Int32"},
        {TypeOf<NumberField<Item>>(), "Item]"},
        {TypeOf<rt::Array<int>>(), "Int32[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.FullName());
        EXPECT_EQ(TypeReflection::GetSimpleName(c.type), c.name);
    }
}

TEST_F(ReflectionTest, SubclassOfRawGeneric) {
    struct Case {
        const rt::TypeInfo* toCheck;
        const rt::TypeInfo& generic;
        // Type arguments do not matter, only the generic definition: DeepIntField reaches
        // NumberField<int> two steps up and still matches NumberField<float>.
        bool expected;
    } cases[] = {
        {&TypeOf<IntField>(), TypeOf<NumberField<int>>(), true},
        {&TypeOf<IntField>(), TypeOf<NumberFieldDefinition>(), true},
        {&TypeOf<DeepIntField>(), TypeOf<NumberField<float>>(), true},
        {&TypeOf<NumberField<int>>(), TypeOf<NumberField<double>>(), true},
        {&TypeOf<IntField>(), TypeOf<std::vector<int>>(), false},
        {&TypeOf<MultiHandler>(), TypeOf<IValueHandler<int>>(), false},  // interfaces are not walked
        {&TypeOf<rt::Object>(), TypeOf<NumberField<int>>(), false},
        {nullptr, TypeOf<NumberField<int>>(), false},
        {&TypeOf<HandlerB>(), TypeOf<int>(), false},  // no generic class on the way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toCheck ? c.toCheck->FullName() : "null");
        EXPECT_EQ(TypeReflection::IsSubclassOfRawGeneric(c.toCheck, c.generic), c.expected);
    }
    // The walk up from IntField meets a generic class and then needs a definition from int, which
    // has none. HandlerB with the same argument meets no generic class and just returns false.
    EXPECT_THROW(TypeReflection::IsSubclassOfRawGeneric(&TypeOf<IntField>(), TypeOf<int>()),
                 rt::InvalidOperationException);
}

TEST_F(ReflectionTest, AssetInstancesTakeLoadedOnesCreateTheRestAndSkipFoundTypes) {
    auto loadedA = std::make_shared<AssetA>();
    int created = 0;
    // The first hook reports instances already loaded, the second creates one when none was
    // reported. Only AssetA is reported, so AssetB has to come from the second.
    TypeReflection::SetAssetInstanceHooks({
        [&](const rt::TypeInfo& t) {
            std::vector<std::shared_ptr<rt::Object>> out;
            if (&t == &TypeOf<AssetA>()) out.push_back(loadedA);
            return out;
        },
        [&](const rt::TypeInfo& t) {
            ++created;
            return t.CreateInstance();
        },
    });
    auto all = TypeReflection::GetAssetInstances<AssetBase>("Assets/Settings");
    ASSERT_EQ(all.size(), 2u);  // AssetBase itself is left out
    EXPECT_EQ(all[0], loadedA);
    EXPECT_EQ(&all[1]->GetType(), &TypeOf<AssetB>());
    EXPECT_EQ(created, 1);

    // A live AssetA in the found list takes that type out of the search, leaving AssetB alone.
    std::vector<std::shared_ptr<AssetBase>> found{loadedA};
    auto rest = TypeReflection::GetAssetInstances<AssetBase>("", &found);
    EXPECT_EQ(TypesOf(rest), (Types{&TypeOf<AssetB>()}));

    // The shared pointers still own the memory, so the entry in the found list can be examined
    // after the engine object is destroyed.
    engine::Object::Destroy(loadedA.get());  // no longer live: A is looked for again
    EXPECT_EQ(TypeReflection::GetAssetInstances<AssetBase>("", &found).size(), 2u);
    EXPECT_TRUE(TypeReflection::GetAssetInstances<AssetBase>("", nullptr, "No.Such").empty());
}

}  // namespace
