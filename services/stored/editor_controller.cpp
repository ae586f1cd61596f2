/*
 * Passes reads and writes of shared values to the local store, with StoreKey adding the prefix, so
 * SetInt("coins", 5) writes under "SharedData_coins". While the store pointer is null, writes are
 * dropped and reads come back empty.
 */
#include "services/stored/editor_controller.h"

#include "data/local/data_cache_local.h"

namespace Quorim {

void EditorController::SetString(const std::string& key, const std::string& value) {
    if (_dataCacheLocal) _dataCacheLocal->SetString(StoreKey(key), value);
}

std::string EditorController::GetString(const std::string& key) {
    return _dataCacheLocal ? _dataCacheLocal->GetString(StoreKey(key), "") : std::string();
}

void EditorController::SetInt(const std::string& key, int value) {
    if (_dataCacheLocal) _dataCacheLocal->SetInt(StoreKey(key), value);
}

std::optional<int> EditorController::GetInt(const std::string& key) {
    // No value means no store; a key that was never written reads as 0, just like a stored 0.
    if (!_dataCacheLocal) return std::nullopt;
    return _dataCacheLocal->GetInt(StoreKey(key), 0);
}

void EditorController::SetFloat(const std::string& key, float value) {
    if (_dataCacheLocal) _dataCacheLocal->SetFloat(StoreKey(key), value);
}

std::optional<float> EditorController::GetFloat(const std::string& key) {
    if (!_dataCacheLocal) return std::nullopt;
    return _dataCacheLocal->GetFloat(StoreKey(key), 0.0f);
}

}  // namespace Quorim
