/*
 * Exercises the runtime type registry from the outside: how types are named, found and related,
 * how members are read, written and invoked, and how values convert. The fixture registers the
 * runtime's types and the sample types before each test; the tests then reach a TypeInfo through
 * TypeOf or a registry search. Results are often compared by address, since a type is expected to
 * have one TypeInfo however it is reached. The registry and the static field
 * ServiceBase::instances outlive a single test, so expectations must hold whichever tests ran
 * earlier in the process.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <map>
#include <thread>

#include "platform/runtime/culture.h"
#include "platform/runtime/type_registry.h"
#include "runtime/registry_test_types.h"
#include "support/culture_guard.h"

namespace {

using namespace Quorim::Analytics;
using rt::BindingFlags;
using rt::TypeOf;

class RegistryTest : public ::testing::Test {
protected:
    // Runs before each test, so both functions are called repeatedly in one process and have to
    // tolerate it.
    void SetUp() override {
        rt::RegisterRuntimeTypes();
        RegisterRegistryTestTypes();
    }
};

// One row of the naming table. The type is held by reference, so the loop can compare its address
// with what the registry returns.
struct NameCase {
    const rt::TypeInfo& type;
    const char* fullName;
    const char* name;
    const char* ns;
};

// The text forms differ in what they keep. FullName has the namespace, the outer class joined by
// '+' and the generic arguments; Name drops those but keeps the arity mark and array brackets;
// Namespace leaves out the outer class.
TEST_F(RegistryTest, TextFormsOfBuiltInNestedGenericAndArrayTypes) {
    // Building the array calls TypeOf for the constructed types, so they exist before the loop
    // looks them up by name. Rows that share a full name, such as std::int64_t and long long, or
    // AnalyticsService and a shared_ptr to it, must yield one TypeInfo for the address check to
    // pass.
    const NameCase cases[] = {
        {TypeOf<std::int32_t>(), "System.Int32", "Int32", "System"},
        {TypeOf<std::int64_t>(), "System.Int64", "Int64", "System"},
        {TypeOf<long long>(), "System.Int64", "Int64", "System"},
        {TypeOf<float>(), "System.Single", "Single", "System"},
        {TypeOf<double>(), "System.Double", "Double", "System"},
        {TypeOf<bool>(), "System.Boolean", "Boolean", "System"},
        {TypeOf<std::string>(), "System.String", "String", "System"},
        {TypeOf<std::uint8_t>(), "System.Byte", "Byte", "System"},
        {TypeOf<std::int16_t>(), "System.Int16", "Int16", "System"},
        {TypeOf<std::uint32_t>(), "System.UInt32", "UInt32", "System"},
        {TypeOf<std::uint64_t>(), "System.UInt64", "UInt64", "System"},
        {TypeOf<rt::Object>(), "System.Object", "Object", "System"},
        {TypeOf<rt::Value>(), "System.Object", "Object", "System"},
        {TypeOf<AnalyticsService>(), "Quorim.Analytics.AnalyticsService", "AnalyticsService", "Quorim.Analytics"},
        {TypeOf<std::shared_ptr<AnalyticsService>>(), "Quorim.Analytics.AnalyticsService", "AnalyticsService",
         "Quorim.Analytics"},
        {TypeOf<Outer::Inner>(), "Quorim.Analytics.Outer+Inner", "Inner", "Quorim.Analytics"},
        {TypeOf<Mode>(), "Quorim.Analytics.Mode", "Mode", "Quorim.Analytics"},
        {rt::ListDefinition(), "System.Collections.Generic.List`1", "List`1", "System.Collections.Generic"},
        {TypeOf<std::vector<std::shared_ptr<Outer::Inner>>>(),
         "System.Collections.Generic.List`1[Quorim.Analytics.Outer+Inner]", "List`1", "System.Collections.Generic"},
        {TypeOf<std::vector<std::vector<int>>>(),
         "System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.Int32]]", "List`1",
         "System.Collections.Generic"},
        {TypeOf<std::map<std::string, int>>(), "System.Collections.Generic.Dictionary`2[System.String,System.Int32]",
         "Dictionary`2", "System.Collections.Generic"},
        {TypeOf<rt::Array<std::string>>(), "System.String[]", "String[]", "System"},
        {TypeOf<BoxDefinition>(), "Quorim.Analytics.Box`1", "Box`1", "Quorim.Analytics"},
        {TypeOf<Box<Mode>>(), "Quorim.Analytics.Box`1[Quorim.Analytics.Mode]", "Box`1", "Quorim.Analytics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(c.type.FullName(), c.fullName);
        EXPECT_EQ(c.type.Name(), c.name);
        EXPECT_EQ(c.type.Namespace(), c.ns);
        EXPECT_EQ(rt::TypeRegistry::Instance().FindByFullName(c.fullName), &c.type);
    }
}

TEST_F(RegistryTest, LookupByModuleQualifiedAndSimpleName) {
    auto& reg = rt::TypeRegistry::Instance();
    const rt::TypeInfo& svc = TypeOf<AnalyticsService>();
    EXPECT_EQ(svc.AssemblyQualifiedName(),
              "Quorim.Analytics.AnalyticsService, Quorim.Analytics, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    // Spaces around the name are ignored, and a module part narrows the search: AnalyticsService
    // is found with Quorim.Analytics after the comma but not with mscorlib. Version, culture and
    // token may be left out, or given in part as in the System.Int32 row.
    struct Case {
        const char* name;
        const rt::TypeInfo* expected;
    } cases[] = {
        {"Quorim.Analytics.AnalyticsService", &svc},
        {"  Quorim.Analytics.AnalyticsService ", &svc},
        {"Quorim.Analytics.AnalyticsService, Quorim.Analytics", &svc},
        {"Quorim.Analytics.AnalyticsService, Quorim.Analytics, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null", &svc},
        {"Quorim.Analytics.AnalyticsService, mscorlib", nullptr},
        {"Quorim.Analytics.AnalyticsService, No.Such.Module", nullptr},
        {"System.Int32, mscorlib, Version=4.0.0.0", &TypeOf<int>()},
        {"AnalyticsService", nullptr},
        {"", nullptr},
        // An instantiation no other test makes, so that it is not constructed yet whatever the order.
        {"Quorim.Analytics.Box`1[System.Int16], Quorim.Analytics", nullptr},
    };
    // This loop has to finish before Box<std::int16_t> is passed to TypeOf below. Looking up a
    // name does not build a constructed type, so the last row expects null, and the same text is
    // found once TypeOf has made the type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.GetType(c.name), c.expected);
    }
    (void)TypeOf<Box<std::int16_t>>();
    EXPECT_EQ(reg.GetType("Quorim.Analytics.Box`1[System.Int16], Quorim.Analytics"), &TypeOf<Box<std::int16_t>>());
    // A simple name need not be unique, so the check asks whether Outer::Inner is among the
    // matches, not whether it is the only one. An unknown name gives an empty collection, not an
    // error.
    auto inners = reg.FindBySimpleName("Inner");
    EXPECT_NE(std::find(inners.begin(), inners.end(), &TypeOf<Outer::Inner>()), inners.end());
    EXPECT_TRUE(reg.FindBySimpleName("NoTypeIsCalledThis").empty());
}

TEST_F(RegistryTest, ModulesListTheirTypesInRegistrationOrderOnce) {
    RegisterRegistryTestTypes();  // registration is idempotent
    auto& reg = rt::TypeRegistry::Instance();
    auto modules = reg.GetModules();
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.front(), &reg.CoreModule());
    EXPECT_EQ(reg.CoreModule().FullName(), "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
    const rt::Module* m = reg.FindModule("Quorim.Analytics");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->FullName(), "Quorim.Analytics, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    // The expected list follows the calls in RegisterRegistryTestTypes, so adding or moving a type
    // there means changing it here. Only the open Box`1 appears: constructed forms such as
    // Box<Mode>, which other tests build, must stay out of the module's list.
    std::vector<std::string> names;
    for (auto* t : m->GetTypes()) names.push_back(t->FullName());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Quorim.Analytics.IService", "Quorim.Analytics.IUserInteractiveService",
                         "Quorim.Analytics.ServiceBase", "Quorim.Analytics.AnalyticsService",
                         "Quorim.Analytics.AbstractService", "Quorim.Analytics.Outer", "Quorim.Analytics.Outer+Inner",
                         "Quorim.Analytics.Mode", "Quorim.Analytics.Box`1"}));
    EXPECT_EQ(TypeOf<AnalyticsService>().GetModule(), m);
    // A constructed list belongs to no module, so callers of GetModule have to expect null.
    EXPECT_EQ(TypeOf<std::vector<int>>().GetModule(), nullptr);
}

TEST_F(RegistryTest, FlagsAndAssignability) {
    const auto& obj = TypeOf<rt::Object>();
    const auto& iface = TypeOf<IService>();
    const auto& interactive = TypeOf<IUserInteractiveService>();
    const auto& base = TypeOf<ServiceBase>();
    const auto& svc = TypeOf<AnalyticsService>();
    const auto& abs = TypeOf<AbstractService>();
    // A row reads as to <- from. Interfaces reached through another interface count, so IService
    // accepts AnalyticsService, which names only IUserInteractiveService. ServiceBase does not
    // implement IService although its subclasses do, hence {iface, base, false}. The last row
    // shows that numeric widening is not assignability.
    struct Case {
        const rt::TypeInfo& to;
        const rt::TypeInfo& from;
        bool assignable;
    } cases[] = {
        {iface, svc, true}, {iface, abs, true},  {iface, interactive, true}, {interactive, svc, true},
        {interactive, abs, false}, {base, svc, true}, {svc, base, false}, {iface, base, false},
        {obj, svc, true},  {obj, iface, true},  {obj, TypeOf<int>(), true}, {svc, svc, true},
        {TypeOf<std::int64_t>(), TypeOf<int>(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.FullName() + " <- " + c.from.FullName());
        EXPECT_EQ(c.to.IsAssignableFrom(c.from), c.assignable);
    }
    EXPECT_TRUE(iface.IsInterface() && iface.IsAbstract());
    // An interface has no base type, although rt::Object accepts it in the table above. A walk up
    // the BaseType chain from an interface therefore ends at once.
    EXPECT_EQ(iface.BaseType(), nullptr);
    EXPECT_TRUE(abs.IsAbstract());
    EXPECT_FALSE(svc.IsAbstract());
    EXPECT_EQ(svc.BaseType(), &base);
    EXPECT_EQ(base.BaseType(), &obj);
    // Comparing vectors makes the order count: the interface the class names itself comes first,
    // then the one it brings in.
    EXPECT_EQ(svc.GetInterfaces(), (std::vector<const rt::TypeInfo*>{&interactive, &iface}));
    EXPECT_TRUE(TypeOf<int>().IsValueType() && TypeOf<int>().IsPrimitive());
    EXPECT_TRUE(TypeOf<Mode>().IsEnum() && TypeOf<Mode>().IsValueType());
    EXPECT_EQ(TypeOf<Mode>().GetEnumUnderlyingType(), &TypeOf<int>());
    EXPECT_FALSE(TypeOf<std::string>().IsValueType());
    EXPECT_TRUE(TypeOf<rt::Array<int>>().IsArray());
    EXPECT_EQ(TypeOf<rt::Array<int>>().GetElementType(), &TypeOf<int>());

    // A constructed type, its definition and a plain type answer differently: Box<int> is generic
    // but no definition, BoxDefinition is the definition, int is neither. BoxDefinition is an
    // ordinary empty struct standing for the open form, because in C++ Box without an argument is
    // not a type.
    const auto& box = TypeOf<Box<int>>();
    EXPECT_TRUE(box.IsGenericType());
    EXPECT_FALSE(box.IsGenericTypeDefinition());
    EXPECT_EQ(box.GetGenericTypeDefinition(), &TypeOf<BoxDefinition>());
    EXPECT_EQ(box.GetGenericArguments(), std::vector<const rt::TypeInfo*>{&TypeOf<int>()});
    EXPECT_TRUE(TypeOf<BoxDefinition>().IsGenericTypeDefinition());
    EXPECT_EQ(TypeOf<BoxDefinition>().GenericArity(), 1);
    EXPECT_EQ(TypeOf<std::vector<int>>().GetGenericTypeDefinition(), &rt::ListDefinition());
    EXPECT_FALSE(TypeOf<int>().IsGenericType());
}

TEST_F(RegistryTest, FactoriesCreateInstancesOfTheirType) {
    // The factory returns a shared pointer to the root type, so the concrete class is confirmed
    // both by reflection and by a C++ cast.
    auto made = TypeOf<AnalyticsService>().CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->GetType(), &TypeOf<AnalyticsService>());
    EXPECT_EQ(made->ToString(), "Quorim.Analytics.AnalyticsService");
    ASSERT_NE(std::dynamic_pointer_cast<AnalyticsService>(made), nullptr);
    // An abstract class, an interface and a built-in number cannot be created. CanCreateInstance
    // lets a caller ask first; CreateInstance itself throws and does not return null.
    for (const rt::TypeInfo* t : {&TypeOf<AbstractService>(), &TypeOf<IService>(), &TypeOf<int>()}) {
        SCOPED_TRACE(t->FullName());
        EXPECT_FALSE(t->CanCreateInstance());
        EXPECT_THROW(t->CreateInstance(), rt::MissingMethodException);
    }
    // An unregistered subclass reports the root type.
    struct Unlisted : rt::Object {};
    EXPECT_EQ(Unlisted().GetType().FullName(), "System.Object");
}

// The checks share one object and build on each other. timeoutSeconds becomes 45 and tag becomes
// "x" early on, and the method calls near the end depend on both, so moving a step changes later
// results.
TEST_F(RegistryTest, FieldsPropertiesAndMethodsByName) {
    AnalyticsService s;
    const auto& t = s.GetType();
    const auto pub = BindingFlags::Instance | BindingFlags::Public;

    const rt::FieldInfo* timeout = t.GetField("timeoutSeconds", pub);
    ASSERT_NE(timeout, nullptr);
    EXPECT_EQ(&timeout->MemberType(), &TypeOf<int>());
    EXPECT_EQ(timeout->GetValue(&s), rt::Value(30));
    timeout->SetValue(&s, rt::Value(45));
    EXPECT_EQ(s.timeoutSeconds, 45);
    // SetValue does not convert: text is refused, and so is a 64-bit integer holding the same
    // number.
    EXPECT_THROW(timeout->SetValue(&s, rt::Value("45")), rt::InvalidCastException);
    EXPECT_THROW(timeout->SetValue(&s, rt::Value(std::int64_t{45})), rt::InvalidCastException);
    // An instance field needs an object, and one of the right class. Outer::Inner is an rt::Object
    // too, so the mismatch shows only at run time.
    EXPECT_THROW(timeout->GetValue(nullptr), rt::ArgumentNullException);
    Outer::Inner other;
    EXPECT_THROW(timeout->GetValue(&other), rt::ArgumentException);

    // Inherited public fields are reported; inherited non-public ones are not.
    const rt::FieldInfo* tag = t.GetField("tag", pub);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(&tag->DeclaringType(), &TypeOf<ServiceBase>());
    tag->SetValue(&s, rt::Value("x"));
    EXPECT_EQ(s.tag, "x");
    EXPECT_EQ(t.GetField("hidden", BindingFlags::Instance | BindingFlags::NonPublic), nullptr);
    // Asked on the declaring type with the NonPublic bit, the field is found, and this FieldInfo
    // also reads it from a derived object.
    const rt::FieldInfo* hidden = TypeOf<ServiceBase>().GetField("hidden", BindingFlags::Instance | BindingFlags::NonPublic);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetValue(&s), rt::Value(7));
    // The flags filter by visibility and by scope: hidden is not Public, and instances is not an
    // Instance field.
    EXPECT_EQ(TypeOf<ServiceBase>().GetField("hidden", pub), nullptr);
    EXPECT_EQ(TypeOf<ServiceBase>().GetField("instances", pub), nullptr);
    const rt::FieldInfo* statics = TypeOf<ServiceBase>().GetField("instances", BindingFlags::Static | BindingFlags::Public);
    ASSERT_NE(statics, nullptr);
    // A static field needs no object, so null is accepted here, whereas timeout->GetValue(nullptr)
    // threw. The 4 remains in ServiceBase::instances after the test.
    statics->SetValue(nullptr, rt::Value(4));
    EXPECT_EQ(ServiceBase::instances, 4);

    std::vector<std::string> names;
    for (auto* f : t.GetFields(pub)) names.push_back(f->Name());
    // The class's own fields come first in registration order, then the inherited tag. payload is
    // listed in spite of its non-serialized mark.
    EXPECT_EQ(names, (std::vector<std::string>{"timeoutSeconds", "ratio", "payload", "tag"}));

    auto payload = std::make_shared<Outer::Inner>();
    t.GetField("payload", pub)->SetValue(&s, rt::Value(payload));
    EXPECT_EQ(s.payload, payload);
    t.GetField("payload", pub)->SetValue(&s, rt::Value());
    EXPECT_EQ(s.payload, nullptr);

    const rt::PropertyInfo* level = t.GetProperty("Level", pub);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->CanRead() && level->CanWrite());
    level->SetValue(&s, rt::Value(9));
    EXPECT_EQ(level->GetValue(&s), rt::Value(9));

    // Add also adds timeoutSeconds, which was set above, so the result is 1 + 2 + 45 = 48. Passing
    // one argument too few throws.
    EXPECT_EQ(t.GetMethod("Add", pub)->Invoke(&s, {rt::Value(1), rt::Value(2)}), rt::Value(48));
    EXPECT_THROW(t.GetMethod("Add", pub)->Invoke(&s, {rt::Value(1)}), rt::ArgumentException);
    // The override hides the inherited method of the same shape.
    EXPECT_EQ(t.GetMethod("Describe", pub)->Invoke(&s, {}), rt::Value("svc:x"));
    // Reset is registered twice, without parameters and with an int, so the name alone cannot
    // select a method and the lookup throws. A name with no match gives null instead.
    EXPECT_THROW(t.GetMethod("Reset", pub), rt::AmbiguousMatchException);
    EXPECT_EQ(t.GetMethod("Missing", pub), nullptr);
    EXPECT_EQ(t.GetFields(BindingFlags::Public), std::vector<const rt::FieldInfo*>{});  // neither scope bit
}

// GetAttribute searches by the attribute's C++ type and gives null when there is none. The labels
// tell the one on the class from the one on ratio, and timeoutSeconds shows that neither spreads
// to another field.
TEST_F(RegistryTest, AttributesOnTypesAndMembers) {
    const auto& t = TypeOf<AnalyticsService>();
    ASSERT_NE(t.GetAttribute<ExposeTag>(), nullptr);
    EXPECT_EQ(t.GetAttribute<ExposeTag>()->label, "service");
    const auto pub = BindingFlags::Instance | BindingFlags::Public;
    ASSERT_NE(t.GetField("ratio", pub)->GetAttribute<ExposeTag>(), nullptr);
    EXPECT_EQ(t.GetField("ratio", pub)->GetAttribute<ExposeTag>()->label, "ratio");
    EXPECT_EQ(t.GetField("timeoutSeconds", pub)->GetAttribute<ExposeTag>(), nullptr);
    EXPECT_EQ(TypeOf<ServiceBase>().GetAttribute<ExposeTag>(), nullptr);
}

TEST_F(RegistryTest, ConcurrentReadsAndFirstUsesAgree) {
    // Fresh is local to this test, so the list types over it are first requested by the threads
    // below, which may race to build them.
    struct Fresh {};
    std::vector<const rt::TypeInfo*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // seen has its full size before the threads start and each thread writes only its own slot, so
    // no lock is needed. i is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            const rt::TypeInfo& list = TypeOf<std::vector<std::vector<Fresh>>>();
            bool found = rt::TypeRegistry::Instance().FindByFullName("Quorim.Analytics.AnalyticsService") ==
                         &TypeOf<AnalyticsService>();
            seen[i] = found && TypeOf<AnalyticsService>().GetField("ratio", BindingFlags::Instance | BindingFlags::Public)
                          ? &list
                          : nullptr;
        });
    // Joining first makes the writes to seen visible here. A thread whose lookups failed left
    // null, which the address comparison reports just as it would a second TypeInfo for the same
    // list.
    for (auto& t : threads) t.join();
    for (const rt::TypeInfo* t : seen) EXPECT_EQ(t, &TypeOf<std::vector<std::vector<Fresh>>>());
    EXPECT_EQ(TypeOf<std::vector<std::vector<Fresh>>>().GetGenericArguments()[0], &TypeOf<std::vector<Fresh>>());
}

// Values are sorted as signed numbers, so Back = -2 leads. Slow and Alias share 5 and both stay
// listed, in registration order; GetEnumName(5) gives the first of them.
TEST_F(RegistryTest, EnumValuesAscendingWithNames) {
    const auto& e = TypeOf<Mode>();
    EXPECT_EQ(e.GetEnumValues(), (std::vector<std::int64_t>{-2, 0, 5, 5, 10}));
    EXPECT_EQ(e.GetEnumNames(), (std::vector<std::string>{"Back", "Off", "Slow", "Alias", "Fast"}));
    ASSERT_NE(e.GetEnumName(5), nullptr);
    EXPECT_EQ(*e.GetEnumName(5), "Slow");
    // A number without a name gives a null pointer here, and its text form falls back to the
    // digits.
    EXPECT_EQ(e.GetEnumName(6), nullptr);
    EXPECT_EQ(rt::ToValue(Mode::Fast).ToString(), "Fast");
    EXPECT_EQ(rt::ToValue(static_cast<Mode>(6)).ToString(), "6");
    EXPECT_EQ(rt::ValueCast<Mode>(rt::ToValue(Mode::Slow)), Mode::Slow);
    // A plain int is refused although 5 is a value of Mode: the enum type has to be on the Value
    // itself, as ToValue puts it there.
    EXPECT_THROW(rt::ValueCast<Mode>(rt::Value(5)), rt::InvalidCastException);
}

TEST_F(RegistryTest, ValueRoundTripsThroughCppTypes) {
    Box<int> box{5};
    rt::Value boxed = rt::ToValue(box);
    EXPECT_EQ(boxed.Type(), &TypeOf<Box<int>>());
    EXPECT_EQ(rt::ValueCast<Box<int>>(boxed).value, 5);
    // The generic argument is part of the type's identity, so a boxed Box<int> cannot be read as
    // Box<long>, even though 5 would fit.
    EXPECT_THROW(rt::ValueCast<Box<long>>(boxed), rt::InvalidCastException);
    rt::Value list = rt::ToValue(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(list.AsList().size(), 2u);
    EXPECT_EQ(rt::ValueCast<std::vector<std::string>>(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rt::ValueCast<std::string>(rt::Value()), "");
    EXPECT_EQ(rt::Value(std::int64_t{1}).Type(), &TypeOf<std::int64_t>());
    EXPECT_EQ(rt::Value(3.5f).ToString(), "3.5");
    EXPECT_EQ(rt::Value(true).ToString(), "True");
    EXPECT_EQ(rt::DescribeValueType(rt::Value()), "null");
    // Box<T> members come from its AutoType description.
    const rt::FieldInfo* value = TypeOf<Box<int>>().GetField("value", BindingFlags::Instance | BindingFlags::Public);
    ASSERT_NE(value, nullptr);
    // Box<int> does not derive from rt::Object, so the field is written through a TypeInfo and a
    // raw address, which must belong together.
    value->SetValueAt(TypeOf<Box<int>>(), &box, rt::Value(8));
    EXPECT_EQ(box.value, 8);
}

// What a conversion row expects: a result or one of three refusals. Cast means there is no
// conversion between the types, Format that the text cannot be read as the target, Overflow that
// the number does not fit.
enum class Want { Value, Cast, Format, Overflow };

// A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text is not rounded: "1.5"
// is a format error for int, though spaces around digits are allowed. Range depends on the target,
// so 300 overflows a byte and -1 an unsigned type. Mode::Fast converts to 10, but 10 does not
// convert back to Mode.
TEST_F(RegistryTest, GeneralConversionTable) {
    // out counts only for Want::Value, and other rows leave it empty. An empty result can itself
    // be right, as for null to std::string, so want has to be a separate field.
    struct Case {
        rt::Value in;
        const rt::TypeInfo& to;
        Want want;
        rt::Value out;
    } cases[] = {
        {rt::Value("5"), TypeOf<int>(), Want::Value, rt::Value(5)},
        {rt::Value(" -12 "), TypeOf<std::int64_t>(), Want::Value, rt::Value(std::int64_t{-12})},
        {rt::Value("abc"), TypeOf<int>(), Want::Format, {}},
        {rt::Value("1.5"), TypeOf<int>(), Want::Format, {}},
        {rt::Value("99999999999"), TypeOf<int>(), Want::Overflow, {}},
        {rt::Value(300), TypeOf<std::uint8_t>(), Want::Overflow, {}},
        {rt::Value(-1), TypeOf<std::uint32_t>(), Want::Overflow, {}},
        {rt::Value(2.5), TypeOf<int>(), Want::Value, rt::Value(2)},
        {rt::Value(3.5), TypeOf<int>(), Want::Value, rt::Value(4)},
        {rt::Value(1e20), TypeOf<int>(), Want::Overflow, {}},
        {rt::Value(5), TypeOf<double>(), Want::Value, rt::Value(5.0)},
        {rt::Value(true), TypeOf<int>(), Want::Value, rt::Value(1)},
        {rt::Value(true), TypeOf<std::string>(), Want::Value, rt::Value("True")},
        {rt::Value(0.25), TypeOf<std::string>(), Want::Value, rt::Value("0.25")},
        {rt::Value(" TRUE "), TypeOf<bool>(), Want::Value, rt::Value(true)},
        {rt::Value("yes"), TypeOf<bool>(), Want::Format, {}},
        {rt::Value(2), TypeOf<bool>(), Want::Value, rt::Value(true)},
        {rt::ToValue(Mode::Fast), TypeOf<int>(), Want::Value, rt::Value(10)},
        {rt::ToValue(Mode::Fast), TypeOf<Mode>(), Want::Value, rt::ToValue(Mode::Fast)},
        {rt::Value(10), TypeOf<Mode>(), Want::Cast, {}},
        {rt::Value(), TypeOf<int>(), Want::Cast, {}},
        {rt::Value(), TypeOf<std::string>(), Want::Value, rt::Value()},
        {rt::Value("x"), TypeOf<rt::Object>(), Want::Value, rt::Value("x")},
        {rt::Value(7), TypeOf<AnalyticsService>(), Want::Cast, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.ToString() + " -> " + c.to.FullName());
        switch (c.want) {
            case Want::Value: EXPECT_EQ(rt::ChangeType(c.in, c.to), c.out); break;
            case Want::Cast: EXPECT_THROW(rt::ChangeType(c.in, c.to), rt::InvalidCastException); break;
            case Want::Format: EXPECT_THROW(rt::ChangeType(c.in, c.to), rt::FormatException); break;
            case Want::Overflow: EXPECT_THROW(rt::ChangeType(c.in, c.to), rt::OverflowException); break;
        }
    }
}

TEST_F(RegistryTest, ConversionReadsAndWritesTextInTheCurrentCulture) {
    const rt::Culture* comma = rt::Culture::Get("de-DE");
    ASSERT_NE(comma, nullptr);
    // Declared outside the block so the results outlive it: only the two conversions run while the
    // guard is alive, and the comparisons follow after it.
    rt::Value parsed;
    rt::Value text;
    {
        test_support::CultureGuard culture(*comma);
        parsed = rt::ChangeType(rt::Value("1,5"), TypeOf<double>());
        text = rt::ChangeType(rt::Value(2.25), TypeOf<std::string>());
    }
    EXPECT_EQ(parsed, rt::Value(1.5));
    EXPECT_EQ(text, rt::Value("2,25"));
}

}  // namespace
