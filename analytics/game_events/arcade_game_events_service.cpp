/*
 * Reports the start and end of games as events and remembers the best cleared level per mode.
 * StartGame keeps mode, level and play time in fields; EndGame takes none of them as arguments and
 * reads them back, so an end needs its start first. The context setter registered in AsyncInit
 * reads the same mode and level for event records. GameModesHistory is one process-wide object
 * that loads on first use and saves when a win raises a best level.
 */
#include "analytics/game_events/arcade_game_events_service.h"

#include <mutex>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/session/session_tracker_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {
namespace {

std::unique_ptr<GameModesHistory>& HistorySlot() {
    static std::unique_ptr<GameModesHistory> slot;
    return slot;
}

// Custom parameters come after the service's own and never replace them.
void Merge(ParamDict& into, const ParamDict* custom) {
    // insert skips keys already present, so callers must fill in their own parameters first: a
    // custom "score" given to EndGame is dropped, a custom "lap" is added.
    if (custom) into.insert(custom->begin(), custom->end());
}

// Cloud-saved when the cloud save runs over the same store; the key and stored form stay the same.
void SaveHistory(DataCacheLocalNS::DataCacheLocal* store, const GameModesHistory& history) {
    if (!store) return;
    // The cloud cache is used only when it sits on the store that Instance reads; otherwise the
    // history would be saved where the next load does not look.
    if (DataCache* cloud = ServicesManager::Instance().GetService<DataCache>(true); cloud && cloud->Local() == store) {
        cloud->SetObject(GameModesHistory::KEY, history, true, true, false);
        return;
    }
    store->SetObject(GameModesHistory::KEY, history, true);
}

}  // namespace

// ---- GameModesHistory ----

GameModesHistory& GameModesHistory::Instance(DataCacheLocalNS::DataCacheLocal* store) {
    auto& slot = HistorySlot();
    // The store argument counts only on the call that creates the object; later calls get the same
    // object whatever they pass.
    if (!slot) {
        slot = std::make_unique<GameModesHistory>();
        slot->store_ = store;
        if (store) {
            auto stored = store->GetObject<std::shared_ptr<GameModesHistory>>(KEY, nullptr, true);
            // Only the modes are taken over, so store_ keeps pointing at the store given here.
            if (stored) slot->modes = stored->modes;
            else SaveHistory(store, *slot);
        }
    }
    return *slot;
}

void GameModesHistory::ResetForTests() { HistorySlot().reset(); }

int GameModesHistory::StartGame(const std::string& mode) const {
    for (const auto& m : modes)
        if (m.name == mode) return m.lastCleared;
    return -1;
}

int GameModesHistory::EndGame(const std::string& mode, int level, bool won) {
    GameModeHistory* entry = nullptr;
    for (auto& m : modes)
        if (m.name == mode) {
            entry = &m;
            break;
        }
    if (!entry) {
        // A lost game in an unknown mode leaves no entry.
        if (!won) return -1;
        modes.push_back(GameModeHistory{mode, -1});
        // Taken after push_back, which may move the elements.
        entry = &modes.back();
    }
    // The caller gets the best from before this game: with 3 stored, winning level 5 returns 3 and
    // saves 5, while winning level 2 returns 3 and saves nothing.
    const int previous = entry->lastCleared;
    if (won && previous < level) {
        entry->lastCleared = level;
        SaveHistory(store_, *this);
    }
    return previous;
}

// ---- ArcadeGameEventsService ----

std::vector<const rt::TypeInfo*> ArcadeGameEventsService::GetDependencyClasses() {
    return {&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<SessionTrackerService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> ArcadeGameEventsService::AsyncInit() {
    // Dependencies given through UseDependencies stand even when null; the registry is then not
    // asked.
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        analytics_ = registry.GetService<AnalyticsService>();
        sessions_ = registry.GetService<SessionTrackerService>();
        store_ = analytics_ ? analytics_->DataCache() : nullptr;
    }
    if (analytics_) {
        analytics_->AddEventContextSetter(CONTEXT_SETTER_KEY, [this](AnalyticsObject& r) {
            if (_lastModeNameStarted && !_lastModeNameStarted->empty())
                ParametersListExtensions::AddParameter(r.Parameters, "mode", *_lastModeNameStarted, MODE::KEEP_NEW);
            // Level 0 is reported; a negative value means no level.
            if (_lastLevelStarted >= 0)
                ParametersListExtensions::AddParameter(r.Parameters, "level", _lastLevelStarted, MODE::KEEP_NEW);
        });
    }
    co_return ServiceInitializationResponse::Success();
}

void ArcadeGameEventsService::ResetService() {
    _lastModeNameStarted.reset();
    _lastLevelStarted = -1;
    _timeGameStarted = 0;
}

int ArcadeGameEventsService::TotalPlayTime() const { return sessions_ ? sessions_->GetTotalPlayTime() : 0; }

void ArcadeGameEventsService::StartGame(const std::string& modeName, int level, const std::string* skinName,
                                        const ParamDict* customParameters) {
    _timeGameStarted = TotalPlayTime();
    // Mode and level are set before the event is sent, so the context setter can only give "start
    // game" the new ones.
    _lastLevelStarted = level;
    _lastModeNameStarted = modeName;
    const int last = GameModesHistory::Instance(store_).StartGame(modeName);
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("skin name", skinName ? *skinName : std::string("NONE"));
    p->insert_or_assign("last_cleared", last);
    Merge(*p, customParameters);
    if (analytics_) analytics_->SendEvent("start game", 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

void ArcadeGameEventsService::EndGame(COMPLETION_STATUS status, float score, const std::string* deathItem,
                                      int completionRate, const ParamDict* customParameters) {
    const int now = TotalPlayTime();
    const int last = GameModesHistory::Instance(store_).EndGame(_lastModeNameStarted.value_or(""), _lastLevelStarted,
                                                                status == COMPLETION_STATUS::COMPLETE);
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("score", score);
    p->insert_or_assign("status", status == COMPLETION_STATUS::COMPLETE ? "COMPLETE" : "FAIL");
    p->insert_or_assign("death_item", deathItem ? *deathItem : std::string("NONE"));
    p->insert_or_assign("completion", completionRate);
    // Play time 120 at the start and 185 now gives 65; without a session tracker TotalPlayTime
    // stays 0.
    p->insert_or_assign("time", static_cast<float>(now - _timeGameStarted));
    p->insert_or_assign("last_cleared", last);
    Merge(*p, customParameters);
    if (analytics_) analytics_->SendEvent("end game", 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

}  // namespace Quorim::Analytics
