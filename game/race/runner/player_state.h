#pragma once
// The runner's locomotion states and the kinds of speed boost a runner can take.
namespace Quorim {

// STANBY (sic) is the name the data and logs use for the waiting state.
enum class PlayerState : int { STANBY = 0, RUNNING = 1, JUMPING = 2, WALL_RUNNING = 3, CLIMBING = 4 };

enum class BoostType : int { WALL_BOOST = 0, JUMP_BOOST = 1, SLIDER_BOOST = 2, OBSTACLE_BOOST = 3, TYROLIENNE_BOOST = 4 };

}  // namespace Quorim
