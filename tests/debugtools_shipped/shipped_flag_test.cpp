// The shipped build: the executable links the services library's default availability, and the
// build option that would link the editor into it is off.
#include <gtest/gtest.h>

#include "services/editor_flags/in_game_editor.h"

TEST(ShippedBuild, TheDebugEditorIsUnavailable) {
    EXPECT_FALSE(Quorim::InGameEditor::IsAvailable);
    EXPECT_EQ(QR_APP_IN_GAME_EDITOR, 0) << "the executable is configured with the debug editor linked in";
}
