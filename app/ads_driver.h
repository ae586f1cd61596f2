#pragma once
// The executable's advertising: the mediation SDK stand-in and the audience network's native class
// are installed before start-up, and every ad shown is printed as it closes:
//   ad: <format> <location> <outcome> revenue <value>
// Main thread only.
namespace app {

void InstallAdsStandIns();
// Without `showAds` the ad services are left out of the start-up: the race runs without ads.
void ConfigureAds(bool showAds);
// Starts printing the lines (stdout).
void StartAdLines();

}  // namespace app
