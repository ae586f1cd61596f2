#pragma once
// The ad-mediation command, group "Applovin": opens the mediation SDK's debugger. The mediation
// provider creates it whatever the editor's availability says and serves IMediationDebugger;
// without a provider the command does nothing. Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim {

class IMediationDebugger {
public:
    virtual ~IMediationDebugger() = default;
    virtual void ShowMediationDebugger() = 0;
};

class ApplovinCommand : public engine::Behaviour {
public:
    void ShowMediationDebugger();
};

}  // namespace Quorim
