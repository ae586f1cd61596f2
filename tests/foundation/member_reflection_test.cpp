/*
 * Checks reading, writing and listing members by name through run-time type data, and the
 * ClassFieldsData record that carries one member's name, type and value. The fixture registers the
 * probe types and gives each test its own ShopItem, so a changed field does not reach the next
 * test; registered types and remembered type lookups are not held in the fixture. Tables of cases
 * drive much of the checking, and where the rows write to the shared item, their order matters.
 * Listings hand out ClassFieldsData entries, and the last tests check that record alone: its
 * slots, its text, its conversions and what survives JSON.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/member_reflection.h"
#include "foundation/reflection_test_types.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/json_utility.h"

namespace {

using namespace Quorim::Probe;
using Quorim::ClassFieldsData;
using Quorim::IntrospectionExtensions;
using rt::TypeOf;

constexpr auto kPublicWithStatic = static_cast<rt::BindingFlags>(28);  // instance, static, public
// 60 is 28 plus 32, the bit that lets non-public members in; secretBase is found with these flags
// and not with kPublicWithStatic.
constexpr auto kAll = static_cast<rt::BindingFlags>(60);

class IntrospectionTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so both registrations have to bear being repeated
    // within one process.
    void SetUp() override {
        RegisterProbeTypes();
        Quorim::RegisterIntrospectionTypes();
    }
    // Keeps order and repeats, so comparing the result also checks the order in which the levels
    // are walked.
    static std::vector<std::string> Names(const std::vector<ClassFieldsData>& list) {
        std::vector<std::string> out;
        for (const auto& d : list) out.push_back(d.name);
        return out;
    }
    ShopItem item;
};

// Stored and Missing stand for a true and a false return, Format and Cast for the two exceptions a
// refused value raises.
enum class Outcome { Stored, Missing, Format, Cast };

// Numbers and strings are converted to the field's type, while an enumeration or a reference takes
// only a value that already fits: 7 is refused for tier though Gold is accepted. The rows run in
// order on one item, so a refused row expects what an earlier row left. "abc" finds the 2 stored
// from 2.5 still in nbRewarded.
TEST_F(IntrospectionTest, SetFieldValueConvertsOnlyConvertibleTargets) {
    struct Case {
        const char* field;
        rt::Value value;
        Outcome outcome;
        rt::Value after;  // the field's value afterwards
    } cases[] = {
        {"nbRewarded", rt::Value("5"), Outcome::Stored, rt::Value(5)},
        {"nbRewarded", rt::Value(2.5), Outcome::Stored, rt::Value(2)},
        {"nbRewarded", rt::Value("abc"), Outcome::Format, rt::Value(2)},
        {"price", rt::Value(4), Outcome::Stored, rt::Value(4.0)},
        {"id", rt::Value(12), Outcome::Stored, rt::Value("12")},
        {"anything", rt::Value("5"), Outcome::Stored, rt::Value("5")},  // root object type: unchanged
        {"tier", rt::ToValue(Tier::Gold), Outcome::Stored, rt::ToValue(Tier::Gold)},
        {"tier", rt::Value(7), Outcome::Cast, rt::ToValue(Tier::Gold)},
        {"reference", rt::Value(3), Outcome::Cast, rt::Value()},
        {"missing", rt::Value(1), Outcome::Missing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.ToString());
        // Wrapped in a lambda so that each outcome can put the call inside its own macro, and the
        // write happens once per row.
        auto set = [&] { return IntrospectionExtensions::SetFieldValue(&item, c.field, c.value, kAll); };
        switch (c.outcome) {
            case Outcome::Stored: EXPECT_TRUE(set()); break;
            // There is no field to read back, so this row skips the comparison below.
            case Outcome::Missing: EXPECT_FALSE(set()); continue;
            case Outcome::Format: EXPECT_THROW(set(), rt::FormatException); break;
            case Outcome::Cast: EXPECT_THROW(set(), rt::InvalidCastException); break;
        }
        // Runs after the throwing rows too, which shows that a refused value leaves the field
        // untouched.
        EXPECT_EQ(IntrospectionExtensions::GetFieldValue<rt::Value>(&item, c.field, kAll), c.after);
    }
    // A plain std::string is accepted without wrapping it in rt::Value, and "9" becomes the
    // integer 9 in a non-public field of the base.
    EXPECT_TRUE(IntrospectionExtensions::SetFieldValue(&item, "secretBase", std::string("9"), kAll));
    EXPECT_EQ(item.secretBase, 9);
    EXPECT_THROW(IntrospectionExtensions::SetFieldValue<int>(nullptr, "id", 1, kAll), rt::ArgumentNullException);
}

TEST_F(IntrospectionTest, SetPropertyValueAlwaysConverts) {
    EXPECT_TRUE(IntrospectionExtensions::SetPropertyValue(&item, "Count", std::string("7"), kAll));
    EXPECT_EQ(item.GetCount(), 7);
    EXPECT_THROW(IntrospectionExtensions::SetPropertyValue(&item, "Count", std::string("x"), kAll), rt::FormatException);
    // The text failed to convert, and the 7 from the earlier call is still there.
    EXPECT_EQ(item.GetCount(), 7);

    // Link is filled first so that the null read afterwards can only come from the next call. A
    // null reference is a value to store, and the call returns true for it.
    item.SetLink(std::make_shared<Item>());
    EXPECT_TRUE(IntrospectionExtensions::SetPropertyValue(&item, "Link", std::shared_ptr<rt::Object>(), kAll));
    EXPECT_EQ(item.GetLink(), nullptr);
    auto other = std::make_shared<Item>();
    EXPECT_TRUE(IntrospectionExtensions::SetPropertyValue(&item, "Link", other, kAll));
    EXPECT_EQ(item.GetLink(), other);
    EXPECT_FALSE(IntrospectionExtensions::SetPropertyValue(&item, "Nope", 1, kAll));
    EXPECT_EQ(IntrospectionExtensions::GetPropertyValue<int>(&item, "Count", kAll), 7);
}

TEST_F(IntrospectionTest, GetValuesAsTheRequestedType) {
    EXPECT_EQ(IntrospectionExtensions::GetFieldValue<int>(&item, "nbRewarded", kAll), 3);
    EXPECT_EQ(IntrospectionExtensions::GetFieldValue<std::string>(&item, "id", kAll), "base");
    // Reading does not convert as writing does: an int field is refused even as the wider 64-bit
    // integer.
    EXPECT_THROW(IntrospectionExtensions::GetFieldValue<std::int64_t>(&item, "nbRewarded", kAll),
                 rt::InvalidCastException);
    // A missing member reads as absent: a failure for value types only.
    EXPECT_THROW(IntrospectionExtensions::GetFieldValue<int>(&item, "missing", kAll), rt::InvalidCastException);
    EXPECT_EQ(IntrospectionExtensions::GetFieldValue<std::shared_ptr<rt::Object>>(&item, "missing", kAll), nullptr);
    EXPECT_THROW(IntrospectionExtensions::GetFieldValue<int>(nullptr, "id", kAll), rt::ArgumentNullException);
}

TEST_F(IntrospectionTest, ListingsWalkEveryLevelMinusIgnoredNames) {
    // An ignored name is dropped at every level, so ignoring id removes both of its entries. The
    // static field created appears once because the derived level does not report inherited
    // statics, and secretBase appears once because non-public fields show only at the level that
    // declares them.
    struct Case {
        rt::BindingFlags flags;
        std::vector<std::string> ignore;
        std::vector<std::string> names;
    } cases[] = {
        // Each level reports the public instance fields it inherits, so they repeat.
        {kPublicWithStatic, {}, {"price", "anything", "tier", "reference", "id", "nbRewarded", "id", "nbRewarded", "created"}},
        {kPublicWithStatic, {"id"}, {"price", "anything", "tier", "reference", "nbRewarded", "nbRewarded", "created"}},
        {kAll, {"anything", "reference", "tier", "price"},
         {"secret", "id", "nbRewarded", "id", "nbRewarded", "secretBase", "created"}},
        {static_cast<rt::BindingFlags>(rt::Static | rt::Public), {}, {"created"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        EXPECT_EQ(Names(IntrospectionExtensions::GetAllFields(&item, c.flags, c.ignore)), c.names);
    }
    // The listing calls answer a null target with an empty list, where the calls for a single
    // member throw.
    EXPECT_TRUE(IntrospectionExtensions::GetPublicFields(nullptr, kAll, {}).empty());

    // With the other names of the derived level ignored, nbRewarded comes first, still holding the
    // 3 it starts with.
    auto fields = IntrospectionExtensions::GetAllFields(&item, kPublicWithStatic, {"price", "anything", "tier", "reference", "id"});
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].GetValue(), rt::Value(3));
    EXPECT_EQ(fields[0]._int, 3);
    // The type is kept as its assembly-qualified name, a string, and not as a pointer to the type
    // data.
    EXPECT_EQ(fields[0]._type, TypeOf<int>().AssemblyQualifiedName());

    auto props = IntrospectionExtensions::GetAllProperties(&item, kAll, {"Link"});
    EXPECT_EQ(Names(props), std::vector<std::string>{"Count"});
    std::vector<std::string> methods;
    for (auto* m : IntrospectionExtensions::GetAllMethods(&item, kAll, {"Use"})) methods.push_back(m->Name());
    EXPECT_EQ(methods, std::vector<std::string>{"Buy"});
    EXPECT_TRUE(IntrospectionExtensions::GetPublicMethods(nullptr, kAll, {}).empty());
}

TEST_F(IntrospectionTest, SpecificMembersAreLookedForUpTheChain) {
    const rt::FieldInfo* f = IntrospectionExtensions::GetSpecificField(&item, "secretBase", kAll);
    ASSERT_NE(f, nullptr);  // non-public members of a base are found at the base's level
    EXPECT_EQ(&f->DeclaringType(), &TypeOf<ShopItemBase>());
    EXPECT_EQ(IntrospectionExtensions::GetSpecificField(&item, "secretBase", kPublicWithStatic), nullptr);
    EXPECT_NE(IntrospectionExtensions::GetSpecificProperty(&item, "Count", kAll), nullptr);
    EXPECT_THROW(IntrospectionExtensions::GetSpecificProperty(nullptr, "Count", kAll), rt::ArgumentNullException);

    // Looking up by instance and by type gives the same MethodInfo pointer, so pointers can be
    // compared. "Use" throws because more than one method matches the name, and the lookup does
    // not pick one.
    const rt::MethodInfo* buy = IntrospectionExtensions::GetSpecificMethod(&item, "Buy", kAll);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->Invoke(&item, {rt::Value(2)}), rt::Value(6));
    EXPECT_EQ(IntrospectionExtensions::GetSpecificMethod(TypeOf<ShopItem>(), "Buy", kAll), buy);
    EXPECT_THROW(IntrospectionExtensions::GetSpecificMethod(&item, "Use", kAll), rt::AmbiguousMatchException);
    // The cast gives the null the type of an object pointer, so that the overload taking an
    // instance is the one called.
    EXPECT_THROW(IntrospectionExtensions::GetSpecificMethod(static_cast<const rt::Object*>(nullptr), "Buy", kAll),
                 rt::ArgumentNullException);
}

TEST_F(IntrospectionTest, TypeFromStringRemembersHitsAndMisses) {
    struct Case {
        const char* name;
        const rt::TypeInfo* expected;
    } cases[] = {
        {"", nullptr},
        {"System.Int32", &TypeOf<int>()},
        {"Quorim.Probe.ShopItem", &TypeOf<ShopItem>()},
        {"Quorim.Probe.ShopItem, Quorim.ReflectionProbe, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         &TypeOf<ShopItem>()},
        {"Quorim.Probe.ShopItem, Other.Module", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked twice on purpose: the second call must give the remembered answer, for misses as
        // well as hits. The module part of a name counts too, so ShopItem under Other.Module is a
        // miss.
        EXPECT_EQ(IntrospectionExtensions::GetTypeFromString(c.name), c.expected);
        EXPECT_EQ(IntrospectionExtensions::GetTypeFromString(c.name), c.expected);
    }
    // A miss is remembered: a type registered afterwards is not found under that name.
    struct Late : rt::Object {};
    // This lookup has to come before the registration below, since it is what puts the miss in
    // memory.
    EXPECT_EQ(IntrospectionExtensions::GetTypeFromString("Quorim.Probe.Late"), nullptr);
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.ReflectionProbe");
    RT_CLASS(m, Late, "Quorim.Probe.Late") RT_END();
    // The registry itself does find the type, so the null on the next line comes from the
    // remembered miss and not from a failed registration.
    EXPECT_NE(rt::TypeRegistry::Instance().FindByFullName("Quorim.Probe.Late"), nullptr);
    EXPECT_EQ(IntrospectionExtensions::GetTypeFromString("Quorim.Probe.Late"), nullptr);
}

// Only a vector with a known element type counts as a list; the open list definition, arrays, maps
// and other generic types do not. AssetBase counts as an engine object itself, as does AssetA, and
// null is neither kind.
TEST_F(IntrospectionTest, TypeTests) {
    struct Case {
        const rt::TypeInfo* type;
        bool list;
        bool engineObject;
    } cases[] = {
        {&TypeOf<std::vector<int>>(), true, false},
        {&TypeOf<std::vector<std::shared_ptr<AssetA>>>(), true, false},
        {&rt::ListDefinition(), false, false},
        {&TypeOf<rt::Array<int>>(), false, false},
        {&TypeOf<std::map<int, int>>(), false, false},
        {&TypeOf<NumberField<int>>(), false, false},
        {&TypeOf<int>(), false, false},
        {&TypeOf<AssetBase>(), false, true},
        {&TypeOf<AssetA>(), false, true},
        {&TypeOf<ShopItem>(), false, false},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type->FullName() : "null");
        EXPECT_EQ(IntrospectionExtensions::IsList(c.type), c.list);
        EXPECT_EQ(ClassFieldsData::IsList(c.type), c.list);
        EXPECT_EQ(IntrospectionExtensions::IsEngineObject(c.type), c.engineObject);
    }
}

TEST_F(IntrospectionTest, ClassFieldsDataKeepsOneSlotPerKind) {
    // Must exist before the mismatched read below, whose error message it collects. The exact
    // comparison also shows that the matching reads logged no error.
    engine::LogCapture log;
    ClassFieldsData data("nbRewarded", rt::Value(3), TypeOf<int>());
    EXPECT_EQ(data.GetValue(), rt::Value(3));
    EXPECT_EQ(data.GetValue<int>(), 3);
    EXPECT_EQ(data._otherTypes, rt::Value(3));
    EXPECT_EQ(data.ToString(), "Int32 nbRewarded = 3");
    EXPECT_EQ(data.type(), &TypeOf<int>());

    EXPECT_EQ(data.GetValue<std::string>(), "");
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              std::vector<std::string>{"Data is of type \"System.Int32\" and the requested type is \"System.String\"... "
                                       "returning default(System.String)"});
    // A read of the wrong type logs and returns a default, but a write of the wrong type throws;
    // the string is not converted.
    EXPECT_THROW(data.SetValue(std::string("x")), rt::InvalidCastException);

    struct Slot {
        ClassFieldsData data;
        const char* text;
    } slots[] = {
        {{"ratio", rt::Value(0.5), TypeOf<double>()}, "Double ratio = 0.5"},
        {{"f", rt::Value(1.25f), TypeOf<float>()}, "Single f = 1.25"},
        {{"big", rt::Value(std::int64_t{1} << 40), TypeOf<std::int64_t>()}, "Int64 big = 1099511627776"},
        {{"u", rt::Value(std::uint32_t{4000000000u}), TypeOf<std::uint32_t>()}, "UInt32 u = 4000000000"},
        {{"on", rt::Value(true), TypeOf<bool>()}, "Boolean on = True"},
        {{"label", rt::Value("hi"), TypeOf<std::string>()}, "String label = hi"},
        {{"tier", rt::ToValue(Tier::Gold), TypeOf<Tier>()}, "Tier tier = Gold"},
        {{"link", rt::Value(), TypeOf<ShopItemBase>()}, "ShopItemBase link = null"},
    };
    for (const auto& s : slots) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(s.data.ToString(), s.text);
    }
    // Index 6 is the tier row, so a row added above it shifts this check.
    EXPECT_EQ(slots[6].data._enum, rt::ToValue(Tier::Gold));
    EXPECT_THROW(ClassFieldsData("tier", rt::Value(7), TypeOf<Tier>()), rt::InvalidCastException);

    // The type name is resolved when the value is asked for, so a name that matches no type can be
    // assigned and fails only on use.
    ClassFieldsData broken;
    broken._type = "No.Such.Type";
    EXPECT_THROW(broken.GetValue(), rt::ArgumentNullException);
    EXPECT_THROW(broken.ToString(), rt::ArgumentNullException);
}

TEST_F(IntrospectionTest, ClassFieldsDataRelatedTypesAndEngineObjects) {
    auto derived = std::make_shared<ShopItem>();
    ClassFieldsData data("item", rt::Value(derived), TypeOf<ShopItemBase>());
    EXPECT_EQ(data.GetValue<std::shared_ptr<ShopItem>>(), derived);      // T derives from the data type
    EXPECT_EQ(data.GetValue<std::shared_ptr<rt::Object>>(), derived);    // the data type derives from T
    // A base object fits the declared type, so the write succeeds. Asking for the derived type
    // then throws, because the types are related but the object held is not a ShopItem.
    data.SetValue(rt::Value(std::make_shared<ShopItemBase>()));
    EXPECT_THROW(data.GetValue<std::shared_ptr<ShopItem>>(), rt::InvalidCastException);

    auto asset = std::make_shared<AssetA>();  // engine objects live in shared pointers
    ClassFieldsData engineData("asset", rt::Value::Borrowed(asset.get()), TypeOf<AssetBase>());
    EXPECT_EQ(engineData._engineObject.Get(), asset.get());
    EXPECT_EQ(engineData.GetValue().AsObject().get(), asset.get());
    // The shared pointer above still holds the memory, so the null read next comes from the object
    // being marked destroyed and not from it being freed.
    engine::Object::Destroy(asset.get());
    EXPECT_TRUE(engineData.GetValue().IsNull());  // a destroyed object reads as absent
}

TEST_F(IntrospectionTest, StoredDataLosesTheUnsavedSlots) {
    ClassFieldsData tier("tier", rt::ToValue(Tier::Gold), TypeOf<Tier>());
    ClassFieldsData count("count", rt::Value(4), TypeOf<int>());
    // Each record is replaced by its own copy read back from JSON, so the checks after the loop
    // see only what was stored. The 4 survives in the saved integer slot, while name and type
    // survive for both.
    for (ClassFieldsData* d : {&tier, &count}) {
        std::string json = rt::JsonUtility::ToJson(*d);
        EXPECT_EQ(json.find("_enum"), std::string::npos);
        EXPECT_EQ(json.find("_otherTypes"), std::string::npos);
        *d = rt::JsonUtility::FromJson<ClassFieldsData>(json);
    }
    EXPECT_EQ(tier.ToString(), "Tier tier = null");  // the enumeration lived only in an unsaved slot
    EXPECT_EQ(count.ToString(), "Int32 count = 4");
}

}  // namespace
