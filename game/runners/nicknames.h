#pragma once
// NameController: the nicknames shown above the AI opponents, ten per race, dealt from a shuffled
// bag so that no nickname repeats until the bag runs low (nine or fewer left: the rest are dropped
// and a freshly shuffled copy of the whole table is dealt).
//
// The table is built in (292 nicknames) and may be replaced by scene data. A table of fewer than
// ten still yields ten names: the bag is refilled as often as a request needs. The shuffles share
// one process-wide generator, time-seeded unless a seed is set.
// Main thread only.
#include <string>
#include <vector>

#include "foundation/random_choice.h"
#include "platform/engine/behaviour.h"
#include "platform/runtime/random.h"

namespace Quorim {

class NameController : public engine::Behaviour {
public:
    static constexpr int NamesPerRace = 10;

    std::vector<std::string> _nameList = BuiltInNames();

    // The bag = a shuffled copy of the table.
    void Init();
    // The next ten names of the bag, removed from it.
    std::vector<std::string> GetEnemyNames();
    const std::vector<std::string>& AvailableNames() const { return _nameAvailable; }

    // Fisher-Yates from the end with the shared generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ListExtension::Shuffle(list, &Rng());
    }
    // Reseeds the shared generator, for reproducible runs.
    static void SeedRandom(int seed) { Rng() = rt::Random(seed); }

    static const std::vector<std::string>& BuiltInNames();

private:
    static rt::Random& Rng() {
        static rt::Random rng;
        return rng;
    }
    void Refill();

    std::vector<std::string> _nameAvailable;
};

}  // namespace Quorim
