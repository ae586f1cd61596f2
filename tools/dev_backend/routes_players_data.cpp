// The cloud save's player-data routes, stored per account (the bearer token's) and entity id:
//   GET    /players-data?stringifyDataContent=&ignoreInventory=&entityId=
//                                   {"items":[{"app_entity_id","data_key","user_id","data"}]}
//   POST   /players-data/bulk       {"entityId","items":[{"dataKey","data"}]}; an empty data deletes
//                                   the key; {"inserted_count","modified_count","deleted_count"}
//   DELETE /players-data/bulk?entityId=   every item of the account: {"deleted_count"}
//   POST   /players-data/patches    {"entityId","patch":{ServerPatch}}: queues a correction for the
//                                   token's own account; it arrives under the patch-list key
// Values are kept as text (the client always asks for stringified content).
#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

// Stores a player's saved values as text rows and serves them back, with one handler each for
// reading, bulk writing, clearing and queuing corrections. A queued correction is no separate kind
// of record: it is appended to a JSON list held in an ordinary row under the key below, so the
// normal read delivers it and a bulk write or clear can remove it. Each handler resolves the
// bearer token to an account first, and each statement is limited to that account and one entity
// id.
constexpr const char* kPatchesKey = "OnlineDataCache.ServerPatches";
// Used only to leave this row out of a read; the rows of the separate inventory routes live in
// another table and are not touched here.
constexpr const char* kInventoryKey = "PlayerInventory.Inventory";

// Folds "absent" and "not a string" into the empty string, so callers need a single empty() test
// and get<std::string>() cannot throw on a wrong type.
std::string TextMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void RegisterPlayersDataRoutes(BackendContext& context) {
    // The three-column primary key is what the ON CONFLICT clauses below refer to; changing it
    // means changing them too.
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS players_data (account_id TEXT NOT NULL, entity_id TEXT NOT NULL, "
        "data_key TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY (account_id, entity_id, data_key))");

    context.server.Get("/players-data", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        const std::string entity = Field(req, "entityId");
        // Only the exact text "True" counts; "true" or "1" leaves the inventory row in the answer.
        const bool ignoreInventory = Field(req, "ignoreInventory") == "True";
        auto rows = context.db.Query(
            "SELECT data_key, data FROM players_data WHERE account_id = ? AND entity_id = ? ORDER BY data_key",
            {*account, entity});
        nlohmann::json items = nlohmann::json::array();
        for (const auto& row : rows) {
            const std::string key = Database::Text(row[0]);
            if (ignoreInventory && key == kInventoryKey) continue;
            items.push_back({{"app_entity_id", entity}, {"data_key", key}, {"user_id", *account}, {"data", Database::Text(row[1])}});
        }
        SendJson(res, 200, {{"items", items}});
    });

    context.server.Post("/players-data/bulk", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        auto body = JsonBody(req, res);
        if (!body) return;
        const std::string entity = TextMember(*body, "entityId");
        auto items = body->find("items");
        if (items == body->end() || !items->is_array()) return SendError(res, 400, "items must be an array");
        // One statement per item; what was inserted rather than changed follows from the rows the
        // entity holds before and after.
        int inserted = 0, modified = 0, deleted = 0;
        // The counts are taken inside the same transaction as the writes, so that the difference
        // between them reflects this request's items alone. The totals are declared outside
        // because the answer is sent after the transaction.
        context.db.Transaction([&] {
            const auto rowsNow = [&] {
                return Database::Integer(context.db.Query(
                    "SELECT COUNT(*) FROM players_data WHERE account_id = ? AND entity_id = ?", {*account, entity})[0][0]);
            };
            // Must be read before the first write, as the number of inserts is worked out from it.
            const std::int64_t before = rowsNow();
            int written = 0;
            for (const auto& item : *items) {
                // Items that are no object, or have no usable dataKey, are passed over without
                // failing the rest of the batch.
                if (!item.is_object()) continue;
                const std::string key = TextMember(item, "dataKey");
                if (key.empty()) continue;
                const std::string data = TextMember(item, "data");
                // An item whose data is absent or not a string reads as empty too and takes this
                // branch. Deleting a key that is not held adds 0.
                if (data.empty()) {
                    deleted += context.db.Run("DELETE FROM players_data WHERE account_id = ? AND entity_id = ? AND data_key = ?",
                                              {*account, entity, key});
                    continue;
                }
                // The WHERE on the update makes rewriting an equal value change no row, so it
                // counts as neither inserted nor modified.
                written += context.db.Run(
                    "INSERT INTO players_data (account_id, entity_id, data_key, data) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (account_id, entity_id, data_key) DO UPDATE SET data = excluded.data "
                    "WHERE players_data.data <> excluded.data",
                    {*account, entity, key, data});
            }
            // Each insert adds a row and each delete takes one away, so the inserts are the growth
            // plus the deletes. With 3 rows before, two new keys, one changed and one deleted, 4
            // rows remain: inserted = 4 - 3 + 1 = 2, and modified = 3 written - 2 = 1.
            inserted = static_cast<int>(rowsNow() - before) + deleted;
            modified = written - inserted;
        });
        SendJson(res, 200, {{"inserted_count", inserted}, {"modified_count", modified}, {"deleted_count", deleted}});
    });

    context.server.Delete("/players-data/bulk", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        // Clears one entity id's rows, including any queued corrections, since they sit in the
        // same table.
        const int deleted = context.db.Run("DELETE FROM players_data WHERE account_id = ? AND entity_id = ?",
                                           {*account, Field(req, "entityId")});
        SendJson(res, 200, {{"deleted_count", deleted}});
    });

    context.server.Post("/players-data/patches", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        auto body = JsonBody(req, res);
        if (!body) return;
        const std::string entity = TextMember(*body, "entityId");
        auto patch = body->find("patch");
        if (patch == body->end() || !patch->is_object() || TextMember(*patch, "patchId").empty())
            return SendError(res, 400, "patch must be an object with a patchId");
        int queued = 0;
        // Reading the list, appending and writing it back belong in one transaction; otherwise two
        // requests could read the same list and one correction would be lost.
        context.db.Transaction([&] {
            nlohmann::json list = {{"value", nlohmann::json::array()}};
            if (auto held = context.db.QueryText(
                    "SELECT data FROM players_data WHERE account_id = ? AND entity_id = ? AND data_key = ?",
                    {*account, entity, std::string(kPatchesKey)})) {
                // With exceptions turned off, unparsable text gives a discarded value that is no
                // object. The list then starts again empty and replaces the stored text.
                auto parsed = nlohmann::json::parse(*held, nullptr, false);
                if (parsed.is_object() && parsed.contains("value") && parsed["value"].is_array()) list = parsed;
            }
            list["value"].push_back(*patch);
            // The length after the append, so a row already holding two corrections answers 3.
            queued = static_cast<int>(list["value"].size());
            context.db.Run("INSERT INTO players_data (account_id, entity_id, data_key, data) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT (account_id, entity_id, data_key) DO UPDATE SET data = excluded.data",
                           {*account, entity, std::string(kPatchesKey), list.dump()});
        });
        SendJson(res, 200, {{"queued", queued}});
    });
}

}  // namespace dev_backend
