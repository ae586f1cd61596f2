/*
 * Callers use this one object for quantities, listeners and the catalogue, while the actual
 * inventory lives in a controller created by AsyncInit. Listeners are kept in the service itself,
 * so they can be registered before initialisation and stay registered when the controller is
 * replaced. The catalogue exists from construction but is empty until AsyncInit fills it.
 */
#pragma once
// PlayerInventoryService keeps the player's resources (currencies and items with integer
// quantities), reads the catalogue from the remote "shop" section and synchronises through one of
// two controllers chosen by the settings. Every change reaches the listeners and, for tracked
// resources, analytics.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "inventory/player_inventory_controllers.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {

class PlayerInventoryService : public rt::Object, public IServiceWithDependencies {
public:
    PlayerInventoryService() = default;
    ~PlayerInventoryService() override;

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    int GetQuantity(const std::string& resourceId) const;
    // The context is optional and may be null. Without a controller the call returns 0 and changes
    // nothing.
    int AddQuantity(const std::string& resourceId, int quantity, bool saveInventory = true, const std::string& source = "",
                    const std::string& funnelId = "", const InventoryContext* context = nullptr);
    bool SetQuantity(const std::string& resourceId, int quantity, bool saveInventory = true,
                     const std::string& source = "", const std::string& funnelId = "",
                     const InventoryContext* context = nullptr);
    void DeleteResource(const std::string& resourceId, bool saveInventory = true, const std::string& source = "",
                        const std::string& funnelId = "", const InventoryContext* context = nullptr);
    void UploadNow();
    // The reference leads into the controller's own list, so it should be read at once rather than
    // kept across changes.
    const std::vector<ResourceItem>& Inventory() const;
    std::map<std::string, ResourceItem> InventoryMap() const;
    // The pointer is set from construction, so this works before initialisation. AsyncInit
    // installs a new catalogue object, so a reference taken earlier must be fetched again.
    const ShopDto& Config() const { return *catalogue_; }
    // Null until AsyncInit has created the controller; the service keeps ownership.
    APlayerInventoryController* Controller() { return controller_.get(); }

    void RegisterToItemChange(const std::string& id, PlayerInventoryEvents::ItemCallback callback) {
        events_.RegisterToItemChange(id, std::move(callback));
    }
    // Pass the same shared pointer that was registered: a new one wrapping an identical function
    // does not match.
    void UnRegisterToItemChange(const std::string& id, const PlayerInventoryEvents::ItemCallback& callback) {
        events_.UnRegisterToItemChange(id, callback);
    }
    // Registering the same callback object again has no effect, so a single unregister call
    // removes it.
    void RegisterToAnyItemChange(PlayerInventoryEvents::AnyItemCallback callback) {
        events_.RegisterToAnyItemChange(std::move(callback));
    }
    void UnRegisterToAnyItemChange(const PlayerInventoryEvents::AnyItemCallback& callback) {
        events_.UnRegisterToAnyItemChange(callback);
    }

private:
    // Members are destroyed in reverse order, so the controller goes first and the catalogue last.
    // The controller and the reporter hold raw pointers to members declared above them; keep this
    // order.
    std::shared_ptr<ShopDto> catalogue_ = std::make_shared<ShopDto>();
    PlayerInventoryEvents events_;
    std::unique_ptr<PlayerInventoryAnalytics> analytics_;
    std::unique_ptr<APlayerInventoryController> controller_;
};

}  // namespace Quorim
