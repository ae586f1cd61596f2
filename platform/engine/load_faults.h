#pragma once
// engine::LoadFaults: what went wrong reading a settings object, a template or a scene file
// ("<file>: <field>: <what>"), kept for the host to show: the headless executable prints each one
// and ends the run when the game scene cannot load. A fault met inside an enclosing load (the
// template a scene names) is kept once, by the outermost load, whose text carries the inner one's.
// A fault the load went on without (an entry left out, see load_validation.h) is kept as not fatal.
//
// Main thread only, as loading is.
#include <string>
#include <vector>

namespace engine {

struct LoadFault {
    std::string file;  // the file of the outermost load
    std::string message;
    bool fatal = true;         // false: the load went on without the faulty part
    int sceneBuildIndex = -1;  // the active scene when the fault was met (-1: no world)
};

class LoadFaults {
public:
    // Logs the fault (an error, or a warning when not fatal) and keeps it, unless it is fatal and
    // an enclosing load will report its own.
    static void Report(const std::string& file, const std::string& message, bool fatal);
    // The faults kept since the last call, in the order they were met.
    static std::vector<LoadFault> Take();
    // The text of the last fault reported, kept or not.
    static const std::string& Last();

    // Marks a load in progress for its lifetime.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine
