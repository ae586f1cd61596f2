#pragma once
// What the ad-mediation command reaches of the mediation provider: the SDK's debugger. The command
// exists whatever the editor's availability says; the provider serves this once it has started,
// and without it the command does nothing. Main thread only.

namespace Quorim {

class IMediationDebugger {
public:
    virtual ~IMediationDebugger() = default;
    virtual void ShowMediationDebugger() = 0;
};

}  // namespace Quorim
