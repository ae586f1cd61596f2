#include "platform/engine/preferences.h"

#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/record_log.h"

#include <bit>
#include <cstdint>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {
namespace {

// File layout, all integers little-endian:
//   "QRPREFS1", u32 entry count, entries, u64 FNV-1a of everything before it.
//   entry: u8 kind ('i', 'f', 's'), u32 key length, key bytes, then the value:
//          i: i32; f: the float's 32 bits; s: u32 length and the bytes.
constexpr std::string_view kMagic = "QRPREFS1";

using Value = std::variant<int, float, std::string>;
// A value and the mark its owner last put on it (not stored in the file; see MarkKey).
struct Entry {
    Value value;
    std::uint64_t mark = 0;
};
// Looked up by hash (many keys share long prefixes); the file lists them in key order.
using Values = std::unordered_map<std::string, Entry, KeyHash>;

struct PrefsState {
    std::mutex mutex;
    std::mutex saveMutex;  // serialises writers of the file; never taken while holding `mutex`
    Values values;
    std::string loadedPath;
    std::uint64_t loadedPathVersion = 0;  // the data folder's version loadedPath was made at
    bool loaded = false;
    bool dirty = false;
    bool currentGood = false;   // the file on disk holds a good generation, worth keeping as the previous one
    bool readOnly = false;      // a file exists that could not be read: never write over it
    bool saveFailing = false;   // the last save failed; its notice is given once per failing streak
    std::vector<std::string> notices;
};

PrefsState& State() {
    static PrefsState* s = new PrefsState();  // never destroyed: Save may run during exit
    return *s;
}

std::string Encode(const Values& values) {
    std::vector<const Values::value_type*> entries;
    entries.reserve(values.size());
    for (const auto& entry : values) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out(kMagic);
    PutU32(out, static_cast<uint32_t>(values.size()));
    for (const auto* entry : entries) {
        const auto& key = entry->first;
        const Value& value = entry->second.value;
        if (auto* i = std::get_if<int>(&value)) {
            out += 'i';
            PutBytes(out, key);
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (auto* f = std::get_if<float>(&value)) {
            out += 'f';
            PutBytes(out, key);
            PutU32(out, std::bit_cast<uint32_t>(*f));
        } else {
            out += 's';
            PutBytes(out, key);
            PutBytes(out, std::get<std::string>(value));
        }
    }
    PutU64(out, Fnv1a(out));
    return out;
}

Values Decode(std::string_view file) {
    if (file.size() < kMagic.size() + 4 + 8 || file.substr(0, kMagic.size()) != kMagic)
        throw std::runtime_error("not a preferences file");
    std::string_view body = file.substr(0, file.size() - 8);
    ByteReader tail{file, file.size() - 8};
    if (tail.Int(8) != Fnv1a(body)) throw std::runtime_error("checksum mismatch");
    ByteReader r{body, kMagic.size()};
    uint32_t count = static_cast<uint32_t>(r.Int(4));
    Values values;
    values.reserve(count);
    for (uint32_t n = 0; n < count; ++n) {
        char kind = static_cast<char>(r.Int(1));
        std::string key = r.Bytes();
        switch (kind) {
            case 'i': values[key].value = static_cast<int>(static_cast<int32_t>(r.Int(4))); break;
            case 'f': values[key].value = std::bit_cast<float>(static_cast<uint32_t>(r.Int(4))); break;
            case 's': values[key].value = r.Bytes(); break;
            default: throw std::runtime_error("unknown entry kind");
        }
    }
    if (r.pos != body.size()) throw std::runtime_error("trailing bytes");
    return values;
}

std::string CurrentPath() { return Application::persistentDataPath() + "/" + Preferences::kFileName; }
std::string PreviousPath(const std::string& path) { return path + Preferences::kPreviousSuffix; }

// What one generation's file gave.
struct Generation {
    enum Kind { Missing, Unreadable, Damaged, Good } kind = Missing;
    Values values;
    std::string reason;
};

Generation ReadGeneration(const std::string& path) {
    Generation g;
    std::optional<std::string> bytes;
    try {
        bytes = AtomicFile::Read(path);
    } catch (const std::exception& e) {
        g.kind = Generation::Unreadable;
        g.reason = e.what();
        return g;
    }
    if (!bytes) return g;
    try {
        g.values = Decode(*bytes);
        g.kind = Generation::Good;
    } catch (const std::exception& e) {
        g.kind = Generation::Damaged;
        g.reason = e.what();
    }
    return g;
}

// Logs as an error and keeps the text for the host to show whatever the log's verbosity.
void Notice(PrefsState& s, const std::string& text) {
    Debug::LogError(text);
    s.notices.push_back(text);
}

// Called with the state lock held. The current file, else the previous generation; a file that
// exists but cannot be read makes the store read-only so that the player's data is never
// written over.
void LoadLocked(PrefsState& s, const std::string& path) {
    s.values.clear();
    s.loadedPath = path;
    s.loaded = true;
    s.dirty = false;
    s.currentGood = false;
    s.readOnly = false;
    s.saveFailing = false;
    Generation current = ReadGeneration(path);
    if (current.kind == Generation::Good) {
        s.values = std::move(current.values);
        s.currentGood = true;
        return;
    }
    if (current.kind == Generation::Unreadable) {
        s.readOnly = true;
        Notice(s, "Preferences file '" + path + "' cannot be read (" + current.reason +
                      "); nothing will be saved this run so that it is not written over.");
    } else if (current.kind == Generation::Damaged) {
        // Keep the unreadable file for inspection instead of overwriting it at the next save.
        std::string aside = AtomicFile::MoveAside(path);
        Debug::LogWarning("Preferences file '" + path + "' is corrupt (" + current.reason + "); it was moved to '" +
                          aside + "'.");
    }
    const std::string previousPath = PreviousPath(path);
    Generation previous = ReadGeneration(previousPath);
    switch (previous.kind) {
        case Generation::Good:
            s.values = std::move(previous.values);
            // The good values go back into the current file at the next save.
            if (!s.readOnly) s.dirty = true;
            Debug::LogWarning("Preferences fell back to the previous generation '" + previousPath + "'.");
            return;
        case Generation::Unreadable:
            if (!s.readOnly)
                Notice(s, "Preferences file '" + previousPath + "' cannot be read (" + previous.reason +
                              "); nothing will be saved this run so that it is not written over.");
            s.readOnly = true;
            return;
        case Generation::Damaged:
        case Generation::Missing:
            if (current.kind == Generation::Damaged)
                Notice(s, "Preferences file '" + path + "' is corrupt (" + current.reason + ")" +
                              (previous.kind == Generation::Damaged ? " and so is its previous generation (" +
                                                                          previous.reason + ")"
                                                                    : std::string(" and there is no previous generation")) +
                              "; the preferences start empty.");
            return;
    }
}

// Runs `fn` on the loaded values under the state lock. The path is made again only when the data
// folder's version moved since it was last made.
template <class Fn>
auto WithValues(Fn&& fn) {
    auto& s = State();
    const std::uint64_t version = Application::persistentDataPathVersion();
    std::lock_guard lock(s.mutex);
    if (!s.loaded || s.loadedPathVersion != version) {
        std::string path = CurrentPath();
        if (!s.loaded || s.loadedPath != path) LoadLocked(s, path);
        s.loadedPathVersion = version;
    }
    return fn(s);
}

template <class T>
T GetAs(const std::string& key, T defaultValue) {
    return WithValues([&](PrefsState& s) {
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        if (auto* v = std::get_if<T>(&it->second.value)) return *v;
        return defaultValue;
    });
}

// True when the entry changed (it was absent, of another kind or of another value); `mark`, when
// given, tells whether the entry carries that mark.
template <class T>
bool Put(const std::string& key, T&& value, std::uint64_t mark = 0, bool* marked = nullptr) {
    return WithValues([&](PrefsState& s) {
        auto [it, inserted] = s.values.try_emplace(key);
        if (marked) *marked = mark != 0 && it->second.mark == mark;
        if (!inserted) {
            if (auto* old = std::get_if<std::decay_t<T>>(&it->second.value); old && *old == value) return false;
        }
        it->second.value = std::forward<T>(value);
        s.dirty = true;
        return true;
    });
}

}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) { return GetAs<int>(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return GetAs<float>(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return GetAs<std::string>(key, defaultValue);
}
void Preferences::SetInt(const std::string& key, int value) { Put(key, value); }
bool Preferences::SetIntIfChanged(const std::string& key, int value) { return Put(key, value); }
bool Preferences::SetIntIfChanged(const std::string& key, int value, std::uint64_t mark, bool& marked) {
    return Put(key, value, mark, &marked);
}
void Preferences::MarkKey(const std::string& key, std::uint64_t mark) {
    WithValues([&](PrefsState& s) {
        if (auto it = s.values.find(key); it != s.values.end()) it->second.mark = mark;
    });
}
std::uint64_t Preferences::NewMark() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
void Preferences::SetFloat(const std::string& key, float value) { Put(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool Preferences::HasKey(const std::string& key) {
    return WithValues([&](PrefsState& s) { return s.values.count(key) > 0; });
}

bool Preferences::DeleteKey(const std::string& key) {
    return WithValues([&](PrefsState& s) {
        if (!s.values.erase(key)) return false;
        s.dirty = true;
        return true;
    });
}

void Preferences::DeleteAll() {
    WithValues([&](PrefsState& s) {
        if (!s.values.empty()) s.dirty = true;
        s.values.clear();
    });
}

bool Preferences::Save() {
    auto& s = State();
    std::lock_guard saveLock(s.saveMutex);
    std::string bytes, path;
    bool keepPrevious = false;
    bool logRefusal = false;
    enum { Nothing, Write, Refused } todo = Nothing;
    WithValues([&](PrefsState& st) {
        if (!st.dirty) return;
        if (st.readOnly) {
            todo = Refused;
            logRefusal = !st.saveFailing;  // said once: the notice at load already told why
            st.saveFailing = true;
            return;
        }
        bytes = Encode(st.values);
        path = st.loadedPath;
        keepPrevious = st.currentGood;
        st.dirty = false;
        todo = Write;
    });
    if (todo == Nothing) return true;
    if (todo == Refused) {
        if (logRefusal)
            Debug::LogError("Preferences could not be saved: '" + CurrentPath() + "' could not be read and is kept as it is.");
        return false;
    }
    try {
        AtomicFile::Write(path, bytes, keepPrevious ? PreviousPath(path) : std::string());
        std::lock_guard lock(s.mutex);
        if (s.loadedPath == path) {
            s.currentGood = true;
            s.saveFailing = false;
        }
        return true;
    } catch (const std::exception& e) {
        const std::string text = std::string("Preferences could not be saved: ") + e.what();
        {
            std::lock_guard lock(s.mutex);
            if (s.loadedPath == path) {
                s.dirty = true;
                if (!s.saveFailing) s.notices.push_back(text);
                s.saveFailing = true;
            }
        }
        Debug::LogError(text);
        return false;
    }
}

bool Preferences::IsReadOnly() {
    return WithValues([](PrefsState& s) { return s.readOnly; });
}

std::vector<std::string> Preferences::TakeNotices() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.swap(s.notices);
    return out;
}

void Preferences::Reload() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
    s.dirty = false;
    s.notices.clear();
}

std::string Preferences::FilePath() { return CurrentPath(); }

}  // namespace engine
