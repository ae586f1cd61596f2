/*
 * Moves old save entries to the current storage form inside the same preferences store, then hands
 * over to the splash screen. The list of old keys is loaded first, and each lookup is checked
 * against it. GetJsonNode unwraps an entry to its bare value or null, and the small Convert
 * methods write that value back in their own type, leaving the store alone on null. Most entries
 * are overwritten in place under their old key, which is why a stored mark keeps the conversion
 * from running again.
 */
#include "services/first_scene/data_converter.h"

#include <algorithm>
#include <climits>

#include "foundation/json/json.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "services/first_scene/quorim_splashscreen.h"

namespace Quorim {

namespace {

// The daily race record's fields, in the order of the legacy array.
constexpr const char* kDailyRaceFields[] = {"DayIndex",    "CurrentNbTry", "PlayerPoint",  "PlayerBestScore",
                                            "NbRewardGet", "NbSkinGet",    "NbCoinsReward"};

// The separator goes before every item but the first: "a" and "b" with " - " give "a - b", and an
// empty list gives an empty text.
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

}  // namespace

void DataConverter::Log(const std::string& message) { engine::Debug::Log("[DATA CONVERTER] " + message); }

// The conversion finishes before the coroutine starts, so the objects it switches on find the
// converted data.
void DataConverter::Awake() {
    engine::Time::set_targetFrameRate(kTargetFrameRate);
    ConvertOnce();
    StartCoroutine(EnableObjects());
}

bool DataConverter::ConvertOnce() {
    // A missing mark reads as -1 and, like 0, counts as not converted; only a positive value stops
    // the conversion.
    const int converted = engine::Preferences::GetInt(AlreadyConvertKey, -1);
    Log(std::string("Found already converted value ") + (converted > 0 ? "True" : "False"));
    if (converted > 0) return false;
    Convert();
    Log("Done converting");
    // Marked also when there was nothing to convert: a fresh installation never converts.
    engine::Preferences::SetInt(AlreadyConvertKey, 1);
    // The mark is set only after Convert has returned, and this save covers it together with the
    // converted values.
    engine::Preferences::Save();
    return true;
}

engine::Routine DataConverter::EnableObjects() {
    for (engine::GameObject* object : objectsToEnable) {
        if (object) object->SetActive(true);
        // An empty slot still takes its frame, and the splash screen is started only after the
        // wait that follows the last slot.
        co_await engine::NextFrame{};
    }
    if (splash) {
        splash->StartToWaitForServicesManager();
    } else {
        engine::Debug::LogError("[DATA CONVERTER] No splash screen to start", this);
    }
}

// Fills legacyKeys, which the three passes below depend on. If the key list is absent, unparsable
// or not an array, nothing is converted, and ConvertOnce still sets its mark.
void DataConverter::Convert() {
    legacyKeys.clear();
    if (!engine::Preferences::HasKey(LegacyKeysKey)) return;
    JSONNodePtr list;
    try {
        list = JSONNode::Parse(engine::Preferences::GetString(LegacyKeysKey));
    } catch (const JSONParseException&) {
        return;
    }
    if (!list || !list->IsArray()) return;
    for (const JSONNodePtr& entry : list->Children()) legacyKeys.push_back(entry ? entry->Value() : std::string());
    ConvertGameData();
    ConvertShopData();
    ConvertMiscellaneousData();
}

void DataConverter::ConvertGameData() {
    ConvertInt("SaveCurrentStage", "SaveCurrentStage");
    ConvertInt("SaveCurrentCoins", "SaveCurrentCoins");
    for (const std::string& key : KeysStartingWith({"SaveDailyRaceArray"})) ConvertDailyRaceArray(key);
    for (const std::string& key : KeysStartingWith({"SaveDailyRaceCanPlay"})) ConvertBool(key);
}

void DataConverter::ConvertShopData() {
    for (const std::string& key : KeysStartingWith({"QuorimShopItemUnlocked-", "QuorimShopShowUnlockNotificationUI-"}))
        ConvertBool(key);
    for (const std::string& key : KeysStartingWith({"QuorimShopSelectedItem-"})) ConvertText(key);
}

void DataConverter::ConvertMiscellaneousData() {
    ConvertLong("FirstLoginTime");
    ConvertDouble("LastTimeStamp");
    // The one entry that changes its name: the value is read under the old key and written under
    // the shorter one.
    ConvertInt("user_data_NbChestRoomOpened", "NbChestRoomOpened");
    ConvertText("AB_GROUP_ChestSensi");
    ConvertInt("ChestRoomKeys", "ChestRoomKeys");
}

// Returns the listed keys that begin with at least one of the prefixes, in list order. The break
// keeps a key that fits two prefixes from being added twice.
std::vector<std::string> DataConverter::KeysStartingWith(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> keys;
    for (const std::string& key : legacyKeys) {
        for (const char* prefix : prefixes) {
            if (key.starts_with(prefix)) {
                keys.push_back(key);
                break;
            }
        }
    }
    return keys;
}

// For the text {"data":[{"value":7}]} this returns the node 7. A key outside the list and a text
// that does not parse are warned about; an empty text, a missing "data" array, an empty one or a
// null value gives null silently.
JSONNodePtr DataConverter::GetJsonNode(const std::string& key) const {
    if (std::find(legacyKeys.begin(), legacyKeys.end(), key) == legacyKeys.end()) {
        engine::Debug::LogWarning("[DATA CONVERTER] key " + key + " not found in keys list " + Join(legacyKeys, " - "));
        return nullptr;
    }
    const std::string text = engine::Preferences::GetString(key);
    if (text.empty()) return nullptr;
    JSONNodePtr root;
    try {
        root = JSONNode::Parse(text);
    } catch (const JSONParseException&) {
        root = nullptr;
    }
    if (!root) {
        engine::Debug::LogWarning("[DATA CONVERTER] Could not parse key " + key + " with data " + text);
        return nullptr;
    }
    // A record without a value (the document model drops empty texts) converts nothing.
    const JSONNodePtr data = root->Get("data");
    const JSONNodePtr first = data && data->IsArray() && data->Count() > 0 ? data->Get(0) : nullptr;
    const JSONNodePtr value = first ? first->Get("value") : nullptr;
    return JSONNode::IsNullLike(value) ? nullptr : value;
}

void DataConverter::ConvertInt(const std::string& key, const std::string& newKey) const {
    const JSONNodePtr v = GetJsonNode(key);
    if (!v) return;
    const int value = v->AsInt();
    // INT_MIN is treated as no value, so whatever the store holds under newKey stays.
    if (value == INT_MIN) return;
    engine::Preferences::SetInt(newKey, value);
}

void DataConverter::ConvertBool(const std::string& key) const {
    if (const JSONNodePtr v = GetJsonNode(key)) engine::Preferences::SetInt(key, v->AsBool() ? 1 : 0);
}

void DataConverter::ConvertText(const std::string& key) const {
    const JSONNodePtr v = GetJsonNode(key);
    if (!v) return;
    const std::string value = v->Value();
    // An empty text is not written, so the entry under this key stays as it was.
    if (!value.empty()) engine::Preferences::SetString(key, value);
}

void DataConverter::ConvertLong(const std::string& key) const {
    // Written as text because a preference integer could not hold a value such as 5000000000.
    if (const JSONNodePtr v = GetJsonNode(key)) engine::Preferences::SetString(key, std::to_string(v->AsLong()));
}

void DataConverter::ConvertDouble(const std::string& key) const {
    if (const JSONNodePtr v = GetJsonNode(key)) engine::Preferences::SetFloat(key, static_cast<float>(v->AsDouble()));
}

// Turns a bare array such as [3,1,...] into
// {"keys":["DayIndex","CurrentNbTry",...],"values":[3,1,...]}. Names and values are paired by
// position alone, so reordering kDailyRaceFields would attach values to the wrong names.
void DataConverter::ConvertDailyRaceArray(const std::string& key) const {
    const JSONNodePtr v = GetJsonNode(key);
    if (!v) return;
    if (!v->IsArray()) {
        engine::Debug::LogWarning("[DATA CONVERTER] Could not parse key " + key + " with data " + engine::Preferences::GetString(key));
        return;
    }
    auto record = std::make_shared<JSONObject>();
    auto fields = std::make_shared<JSONArray>();
    for (const char* field : kDailyRaceFields) fields->Add(JSONNode::From(field));
    record->Add("keys", fields);
    record->Add("values", v);
    engine::Preferences::SetString(key, record->ToString());
}

}  // namespace Quorim
