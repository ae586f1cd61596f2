#pragma once
// DataConverter: the first scene's start-up step. It fixes the frame rate, converts the save data
// of the game's previous storage format into the current one once per installation, switches on
// the scene's start-up objects one per frame and then starts the splash screen's wait.
//
// The previous format kept every value as a preference text holding {"data":[{"value": V}]}, with
// the list of its keys in the preference "key_for_keys". Converted values are written straight into
// the preferences store in the form the local store reads: integers and booleans as preference
// integers, texts as preference texts, floats as preference floats, 64-bit integers as invariant
// decimal texts. Missing or unreadable entries are skipped one by one with a warning.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/json_node.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace Quorim {

class QuorimSplashscreen;

class DataConverter : public engine::Behaviour {
public:
    static constexpr const char* AlreadyConvertKey = "AlreadyConvertNewStack";
    static constexpr const char* LegacyKeysKey = "key_for_keys";
    static constexpr int kTargetFrameRate = 60;

    // Editor data: switched on one per frame, in order (empty slots are skipped).
    std::vector<engine::GameObject*> objectsToEnable;
    QuorimSplashscreen* splash = nullptr;

    // Runs the start-up sequence.
    void Awake() override;

    // Converts unless this installation already did; true when it converted now.
    bool ConvertOnce();
    // Writes "[DATA CONVERTER] " + message to the engine's information log.
    static void Log(const std::string& message);

private:
    engine::Routine EnableObjects();
    void Convert();
    void ConvertGameData();
    void ConvertShopData();
    void ConvertMiscellaneousData();

    // The legacy value V of a listed key, or null (skipped, with a warning when unreadable).
    JSONNodePtr GetJsonNode(const std::string& key) const;
    void ConvertInt(const std::string& key, const std::string& newKey) const;
    void ConvertBool(const std::string& key) const;
    void ConvertText(const std::string& key) const;
    void ConvertLong(const std::string& key) const;
    void ConvertDouble(const std::string& key) const;
    void ConvertDailyRaceArray(const std::string& key) const;
    std::vector<std::string> KeysStartingWith(std::initializer_list<const char*> prefixes) const;

    std::vector<std::string> legacyKeys;
};

}  // namespace Quorim
