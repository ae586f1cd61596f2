#pragma once
// Counts the pipeline's HTTP requests on their way, so that tests can let virtual time move only
// while no answer is awaited. Threading: any thread.
namespace Quorim::Zurorororiz {

class InFlightRequests {
public:
    static bool Any();

    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace Quorim::Zurorororiz
