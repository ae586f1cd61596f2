#pragma once
// ArcadeGameEventsService: the start and the end of each game (a race) as analytics events, with
// mode, level, skin, score, outcome and duration in play time; keeps per mode the best level
// cleared so far (GameModesHistory). Every later event carries the last started "mode" and
// "level".
//
// Threading: main thread only (the race controller calls it).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class AnalyticsService;
class SessionTrackerService;

struct Arcade_game_analyticsVersion {
    static constexpr const char* Version = "1.0.8";
};

enum class COMPLETION_STATUS : std::int32_t { FAIL = 0, COMPLETE = 1 };

struct GameModeHistory {
    std::string name;
    std::int32_t lastCleared = -1;
};

// The best cleared level per mode, stored under "ArcadeGameEventsService.LastAvailableLevelByMode".
class GameModesHistory : public rt::Object {
public:
    static constexpr const char* KEY = "ArcadeGameEventsService.LastAvailableLevelByMode";

    std::vector<GameModeHistory> modes;

    // Read from the store on first use (created and stored when absent); null store: memory only.
    static GameModesHistory& Instance(DataCacheLocalNS::DataCacheLocal* store);
    static void ResetForTests();

    const std::vector<GameModeHistory>& Modes() const { return modes; }
    // The mode's best cleared level, -1 when none.
    int StartGame(const std::string& mode) const;
    // The best before this result; a won game above it becomes the new best (saved).
    int EndGame(const std::string& mode, int level, bool won);

private:
    DataCacheLocalNS::DataCacheLocal* store_ = nullptr;
};

class ArcadeGameEventsService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* CONTEXT_SETTER_KEY = "ArcadeGameEventsService";

    void UseDependencies(AnalyticsService* analytics, SessionTrackerService* sessions,
                         DataCacheLocalNS::DataCacheLocal* store) {
        analytics_ = analytics, sessions_ = sessions, store_ = store, depsGiven_ = true;
    }

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Mode none, level -1, start time 0; the context setter stays.
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // `skinName` null: "NONE".
    void StartGame(const std::string& modeName, int level, const std::string* skinName,
                   const ParamDict* customParameters = nullptr);
    void StartGame(const std::string& modeName, int level, const ParamDict* customParameters = nullptr) {
        StartGame(modeName, level, nullptr, customParameters);
    }
    // `deathItem` null: "NONE". Custom parameters never replace the service's own.
    void EndGame(COMPLETION_STATUS status, float score, const std::string* deathItem, int completionRate,
                 const ParamDict* customParameters = nullptr);
    void EndGameSuccess(float score, const ParamDict* customParameters = nullptr) {
        EndGame(COMPLETION_STATUS::COMPLETE, score, nullptr, 100, customParameters);
    }
    void EndGameFailed(const std::string* deathItem, int completionRate, const ParamDict* customParameters = nullptr) {
        EndGame(COMPLETION_STATUS::FAIL, -1, deathItem, completionRate, customParameters);
    }

private:
    int TotalPlayTime() const;

    AnalyticsService* analytics_ = nullptr;
    SessionTrackerService* sessions_ = nullptr;
    DataCacheLocalNS::DataCacheLocal* store_ = nullptr;
    bool depsGiven_ = false;
    std::optional<std::string> _lastModeNameStarted;
    int _lastLevelStarted = -1;
    int _timeGameStarted = 0;
};

}  // namespace Quorim::Analytics
