#pragma once
// Whether the in-game debug editor exists in this build. The value is fixed when the program is
// linked: the default object (in_game_editor_off.cpp, part of the services library) says no, so
// the shipped executable creates no debug-only object (the start-up timeline panel, snapshot
// panels, command objects, the editor's overlay and console). A build that links the object
// library `in_game_editor_on` first (the debug editor's tests; the executable with
// -DQR_IN_GAME_EDITOR=ON) gets the editor. No setter; any thread.
namespace Quorim {

class InGameEditor {
public:
    static const bool IsAvailable;
};

}  // namespace Quorim
