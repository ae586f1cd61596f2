#pragma once
// The staff flag, kept in the preferences store so that any code can read it at any time, also
// before the services start: until the staff check has run in this process, readers get the value
// stored by the previous start (false on a fresh install).
//
// Threading: any thread; one lock guards the in-memory value.
#include <optional>

namespace Quorim {

class IsQuorimUserStatic {
public:
    // Integer preference: 1 for staff, 0 otherwise, absent = 0.
    static constexpr const char* PLAYER_PREF_KEY = "IS_QUORIM_USER";

    // The in-memory value once read or written; the first read takes the preference (> 0).
    static bool IsQuorimUser();
    // Sets the in-memory value and writes the preference (1 or 0).
    static void SetIsQuorimUser(bool value);
    // The preference, read every time, ignoring the in-memory value.
    static bool GetCachedIsQuorimer();

    // Forgets the in-memory value, as a new process would (tests).
    static void ResetForTests();
};

}  // namespace Quorim
