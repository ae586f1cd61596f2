// The player inventory, per account (the bearer token's) and entity id:
//   GET   /players-data/inventory?entityId=   {"items":[{"resourceId","quantity"}]} in id order
//   PATCH /players-data/inventory             {"entityId","inventory":[{"resourceId","quantity"}],
//                                             "resourcesToDelete":[ids]}: sets and deletes; {}
#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {

// Keeps one row per resource a player holds, and registers the two handlers that read and change
// those rows. Both first turn the bearer token into an account and stop when there is none. The
// write handler checks its item list before it opens the transaction, so a refused request leaves
// the table as it was. The handlers hold the context by reference, so it must outlive the server's
// routes.
void RegisterInventoryRoutes(BackendContext& context) {
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS players_inventory (account_id TEXT NOT NULL, entity_id TEXT NOT NULL, "
        "resource_id TEXT NOT NULL, quantity INTEGER NOT NULL, PRIMARY KEY (account_id, entity_id, resource_id))");

    context.server.Get("/players-data/inventory", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        auto rows = context.db.Query(
            "SELECT resource_id, quantity FROM players_inventory WHERE account_id = ? AND entity_id = ? "
            "ORDER BY resource_id",
            {*account, Field(req, "entityId")});
        // An explicit array, so that a player without rows gets "items": [] and not null.
        nlohmann::json items = nlohmann::json::array();
        for (const auto& row : rows)
            items.push_back({{"resourceId", Database::Text(row[0])}, {"quantity", Database::Integer(row[1])}});
        SendJson(res, 200, {{"items", items}});
    });

    context.server.Patch("/players-data/inventory", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        const auto body = JsonBody(req, res);
        if (!body) return;
        // A missing or non-text entityId becomes the empty string, which is then used as an id
        // like any other. The type is tested first because get<std::string>() throws on other
        // types.
        const auto entity = body->value("entityId", nlohmann::json()).is_string() ? (*body)["entityId"].get<std::string>()
                                                                                  : std::string();
        // An absent list counts as empty, so a request may only set or only delete; an explicit
        // null is no array and gets the 400 below.
        const nlohmann::json inventory = body->value("inventory", nlohmann::json::array());
        const nlohmann::json deleted = body->value("resourcesToDelete", nlohmann::json::array());
        if (!inventory.is_array() || !deleted.is_array())
            return SendError(res, 400, "inventory and resourcesToDelete must be arrays");
        for (const auto& item : inventory)
            if (!item.is_object() || !item.value("resourceId", nlohmann::json()).is_string() ||
                !item.value("quantity", nlohmann::json()).is_number_integer())
                return SendError(res, 400, "each inventory item needs a resourceId and an integer quantity");
        // Quantities replace what is held, they are not added: "wood" 5 followed by "wood" 7 in
        // one request leaves 7. Deletes run after the sets, so an id named in both lists ends up
        // removed. A quantity of 0 stays as a row.
        context.db.Transaction([&] {
            for (const auto& item : inventory)
                context.db.Run("INSERT INTO players_inventory (account_id, entity_id, resource_id, quantity) "
                               "VALUES (?, ?, ?, ?) ON CONFLICT (account_id, entity_id, resource_id) "
                               "DO UPDATE SET quantity = excluded.quantity",
                               {*account, entity, item["resourceId"].get<std::string>(),
                                item["quantity"].get<std::int64_t>()});
            for (const auto& id : deleted)
                if (id.is_string())
                    context.db.Run("DELETE FROM players_inventory WHERE account_id = ? AND entity_id = ? AND resource_id = ?",
                                   {*account, entity, id.get<std::string>()});
        });
        SendJson(res, 200, nlohmann::json::object());
    });
}

}  // namespace dev_backend
