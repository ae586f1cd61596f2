#pragma once
// The executable's side of the consent flow: the stand-ins of the consent platform and of the
// native privacy plugins, the consent API pointed at the development backend, and the built-in
// player that answers the first-open consent popup as `--consent accept|refuse|partial` says,
// pressing the popup's buttons as a finger does. Main thread only.
#include <optional>
#include <string>

#include "game/race/controller/race_autopilot.h"

namespace app {

enum class ConsentAnswer { Accept, Refuse, Partial };

// "accept", "refuse" or "partial"; none for anything else.
std::optional<ConsentAnswer> ParseConsentAnswer(const std::string& text);
const char* ConsentAnswerName(ConsentAnswer answer);

// The stand-ins answer with `answer` (the consent platform a short while after it is asked);
// `consentApi` is the backend the answers are posted to (empty: the fixed consent API).
void InstallConsentHost(ConsentAnswer answer, const std::string& consentApi);

// Answers the own popup when it is on screen: one step per frame, before the frame.
class ConsentPlayer {
public:
    explicit ConsentPlayer(ConsentAnswer answer) : answer_(answer) {}
    void BeforeFrame();

private:
    enum class Step { FirstPage, MainPage, Toggled };
    ConsentAnswer answer_;
    Step step_ = Step::FirstPage;
    int wait_ = 0;  // frames to let a page lay out before pressing on it
    Quorim::WidgetTap tap_;
};

// "consent: asked, <answer>" when this run showed the first-open popup, otherwise
// "consent: stored, <answer>" (the stored answer: accept, refuse or partial; none without one).
std::string ConsentLine();
// "consent: tracking <answer>": what the native privacy prompt answered (Authorized, Denied, ...),
// when the privacy service runs.
std::optional<std::string> PrivacyLine();

}  // namespace app
