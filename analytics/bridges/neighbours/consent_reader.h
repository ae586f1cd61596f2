#pragma once
// What the analytics bridges read of the player's consent (implemented by the privacy library's
// consent storage). Reached with FindNeighbourService<IConsentReader>(); with none, nothing is
// known and every consent reads as not granted.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "game/neighbours/neighbour.h"

namespace Quorim::Analytics {

enum class ConsentModeType : int { Boolean = 0, TcfV2 = 1 };

// The purpose key the Boolean mode stores third-party analytics under.
inline constexpr const char* THIRD_PARTY_ANALYTICS_KEY = "third_party_analytics";

class IConsentReader {
public:
    virtual ~IConsentReader() = default;
    virtual ConsentModeType ConsentMode() = 0;
    // A purpose key or a consent-platform template id: true when accepted or mandatory.
    virtual bool GetConsent(const std::string& key) = 0;
    // Called after new answers were merged and saved; returns an id for removal.
    virtual std::uint64_t AddOnUserConsentChanged(std::function<void()> handler) = 0;
    virtual void RemoveOnUserConsentChanged(std::uint64_t id) = 0;
};

// The consent of one SDK: its template id in the TcfV2 mode, the third-party analytics purpose in
// the Boolean mode; false when no consent storage exists.
inline bool SdkConsent(IConsentReader* consent, const std::string& templateId) {
    if (!consent) return false;
    return consent->ConsentMode() == ConsentModeType::TcfV2 ? consent->GetConsent(templateId)
                                                            : consent->GetConsent(THIRD_PARTY_ANALYTICS_KEY);
}

}  // namespace Quorim::Analytics
