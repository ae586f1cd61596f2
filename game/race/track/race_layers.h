#pragma once
// The physics layers of the race track and the runners, and the masks the runners cast rays on.
//
//   8  ground ("Zozudor"): floors, climbable walls and the side walls of wall runs (solid)
//   9  jump-over: low obstacles the runner vaults over (triggers; a speed boost)
//  10  zip line: the cables riders catch (triggers, under a TyrolienneBehaviour)
//  11  runner: the runners' bodies
//  12  slider: obstacles the runner slides under (triggers; a speed boost, in the jump-over mask)
//  13  boost pad: BoostBehaviour pads (triggers)
//  14  finish: the finish-line trigger
//  15  track bounds: invisible solid rails along a section's sides (in no ray mask)
//  18  glass: panes the runner smashes (triggers with an animator)
// Runners never touch each other: dynamic bodies pass through each other.
namespace Quorim::RaceLayers {

constexpr int Ground = 8;
constexpr int JumpOver = 9;
constexpr int ZipLine = 10;
constexpr int Runner = 11;
constexpr int Slider = 12;
constexpr int BoostPad = 13;
constexpr int Finish = 14;
constexpr int TrackBounds = 15;
constexpr int Glass = 18;

constexpr int Mask(int layer) { return static_cast<int>(1u << layer); }

constexpr int GroundMask = Mask(Ground);
constexpr int JumpOverMask = Mask(JumpOver) | Mask(Slider);
constexpr int ZipLineMask = Mask(ZipLine);
constexpr int GlassMask = Mask(Glass);

}  // namespace Quorim::RaceLayers
