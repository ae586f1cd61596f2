// The debug editor's availability for builds that have it (its tests, internal executables).
#include "services/editor_flags/in_game_editor.h"

namespace Quorim {
const bool InGameEditor::IsAvailable = true;
}  // namespace Quorim
