#pragma once
// The executable's side of the remote settings and the inventory: where they reach the backend,
// the replayable A/B draw, and the line telling what the run plays with.
#include <optional>
#include <string>

namespace app {

// Points the remote files and the inventory at `backend` when `useBackend`; with a seed the A/B
// draws replay.
void ConfigureRemote(bool useBackend, const std::string& backend, std::optional<unsigned> seed);
// "remote: segment <country> group <test/group or none> version <document version or none>";
// none when the remote settings did not start.
std::optional<std::string> RemoteLine();

}  // namespace app
