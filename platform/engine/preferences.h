#pragma once
// The preferences store: small integer, float and string values by key, kept in memory and written
// to one file in the persistent data folder ("preferences.dat") on Save. Each key holds one kind;
// setting another kind replaces it, and reading it as another kind gives the default.
//
// The file is replaced atomically, so a crash during Save leaves the previous file whole, and the
// file it replaces is kept as "preferences.dat.prev", the previous good generation. At load, a
// current file that cannot be decoded (bad header, truncated, checksum mismatch) is moved aside as
// "preferences.dat.corrupt" and the previous generation is used instead (logged); only when both
// are damaged or missing do the preferences start empty. A file that exists but cannot be read at
// all (a permission error, say) is never written over: the store then works in memory only and
// every Save fails. Problems the player must hear of are kept as notices for the host to show.
//
// Thread-safe: every member may be called from any thread. The file is read on first use and again
// whenever the persistent data folder has changed since (tests switch folders between cases).
// The world calls Save() when the application quits; nothing is written before that unless asked.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

// The hash the preferences store looks its keys up with, for other sets of the same keys too: eight
// bytes a step (the last step overlapping the one before), since keys are short and often share a
// long prefix; the library's byte-wise hash was a fair share of a set and get. Not noexcept on
// purpose: the standard containers then keep each entry's hash, so a look-up compares hashes before
// keys and never hashes the entries it walks past.
struct KeyHash {
    std::size_t operator()(const std::string& key) const {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const char* p = key.data();
        const std::size_t n = key.size();
        std::uint64_t h = n * kMul;
        const auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * kMul;
            h ^= h >> 32;
        };
        const auto load = [](const char* at) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            return word;
        };
        if (n >= 8) {
            const char* last = p + n - 8;
            for (; p < last; p += 8) mix(load(p));
            mix(load(last));
        } else {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
            mix(word);
        }
        h *= kMul;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.dat";
    static constexpr const char* kPreviousSuffix = ".prev";  // the previous generation: "preferences.dat.prev"

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    // SetInt, reporting whether the entry changed: false when it held that integer already (an
    // absent key or an entry of another kind counts as a change). One look-up.
    static bool SetIntIfChanged(const std::string& key, int value);
    // The same, telling in `marked` whether the entry carries `mark` (put there by MarkKey and
    // kept until the entry goes or another mark replaces it; never in the file). An owner that
    // keeps its own record of keys marks those it recorded, and looks only unmarked ones up.
    static bool SetIntIfChanged(const std::string& key, int value, std::uint64_t mark, bool& marked);
    static void MarkKey(const std::string& key, std::uint64_t mark);
    // A mark no other caller of this process holds (never 0).
    static std::uint64_t NewMark();
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Whether the key was there.
    static bool DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the values when they changed since the last load or save. Returns false (and logs the
    // reason) when the file could not be written; the values stay in memory and a later Save retries.
    // The first failure of a failing streak also leaves a notice.
    static bool Save();

    // True when a file exists that could not be read, so nothing is saved (loads the file first).
    static bool IsReadOnly();
    // The notices since the last call, oldest first: a fall-back to empty preferences, a file kept
    // read-only, a save that failed. The host shows them whatever the log's verbosity.
    static std::vector<std::string> TakeNotices();

    // Forgets the values in memory, unsaved changes included, and reads the file again: what a
    // restart of the program does.
    static void Reload();

    static std::string FilePath();  // the file for the current persistent data folder
};

}  // namespace engine
