/*
 * Switches the flag holder's object on once; later Init calls return early.
 */
#include "game/race/controller/my_ab_test_controller.h"

namespace Quorim {

void MyABTestController::Init() {
    if (_init) return;
    gameObject()->SetActive(true);
    _init = true;
}

}  // namespace Quorim
