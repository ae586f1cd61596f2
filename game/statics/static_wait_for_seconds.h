#pragma once
// The shared wait objects of the game's timed routines. Real-time waits keep running while the
// game is slowed down (the slow-motion win); game-time waits follow the time scale. Wait values
// are immutable, so any number of routines may await the same object.
#include "platform/engine/routine.h"

namespace Quorim {

struct StaticWaitForSeconds {
    static inline const engine::WaitForSecondsRealtime wfs0_01{0.01f};
    static inline const engine::WaitForSeconds wfs0_1{0.1f};
    static inline const engine::WaitForSecondsRealtime wfs0_15{0.15f};
    static inline const engine::WaitForSeconds wfs0_5{0.5f};
    static inline const engine::WaitForSeconds wfs3{3.0f};
    static inline const engine::WaitForSecondsRealtime wfs1{1.0f};
    static inline const engine::WaitForSecondsRealtime wfs2_unscaled{2.0f};
    static inline const engine::WaitForSeconds wfs1_5{1.5f};
};

}  // namespace Quorim
