#pragma once
// engine::NativeMessages: how native plugins answer the game: a text sent to a method of a scene
// object, both named. Send may be called on any thread; the message is handed to the main queue
// and delivered there to the first object of that name in the current world (active ones first)
// whose components have a public one-text-parameter method of that name (reached through the type
// registry). A message no object takes is logged as a warning and dropped.
#include <string>

namespace engine {

class NativeMessages {
public:
    static void Send(const std::string& objectName, const std::string& methodName, const std::string& message);
    // Delivers at once (main thread); whether an object took the message.
    static bool Deliver(const std::string& objectName, const std::string& methodName, const std::string& message);
};

}  // namespace engine
