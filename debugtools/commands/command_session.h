#pragma once
// Typed commands run from outside the game (an internal build's command line, a test), each as a
// tester would run it on the overlay: the text is completed (Tab), the values typed in its
// parentheses replace the completed ones, and the command is launched (Return). Each run reads the
// exposed classes and their live instances anew, so objects created since the last run are found.
// Main thread only.
#include <string>

namespace Quorim::InGame::Editor {

class CommandSession {
public:
    // The outcome of one command: "invoked" for a method; the member's key with its value now
    // ("showFPS(True)") for a field or property, which is only read when it cannot be written;
    // "no such command" when nothing completes the text; "failed: <message>" when it throws.
    static std::string Run(const std::string& command);
};

}  // namespace Quorim::InGame::Editor
