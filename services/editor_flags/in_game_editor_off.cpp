// The default availability: off. Kept alone in its object file so that a build linking the
// "on" object first never pulls this one from the archive.
#include "services/editor_flags/in_game_editor.h"

namespace Quorim {
const bool InGameEditor::IsAvailable = false;
}  // namespace Quorim
