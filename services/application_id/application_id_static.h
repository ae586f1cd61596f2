#pragma once
// The application identity as compile-time constants, for code that runs before or outside the
// services. Thread-safe (constants).
namespace Quorim {

struct ApplicationIdStatic {
    static constexpr const char* AppSlug() { return "vaultro-race"; }
    static constexpr const char* EntityId() { return "quorim.vaultro-race"; }
    static constexpr const char* Version() { return "1.14.0"; }
    static constexpr int BuildNumber() { return 8; }
};

struct Application_idVersion {
    static constexpr const char* Version = "2.5.0-preview-develop.2";
};

// The version of the in-house service framework; analytics records send it as "varnok_version".
struct VarnokCoreVersion {
    static constexpr const char* Version = "2025.2.0";
};

}  // namespace Quorim
