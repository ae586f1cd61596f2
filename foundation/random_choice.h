#pragma once
// Random picks: shuffles, a random element or index, a weighted pick (WeightedRandomizer) and a bag
// that deals its items in random order without dealing one twice in a row across refills (Shuffler).
// Which randomness each helper uses is part of its contract: the list helpers take a generator
// object (a fresh entropy-seeded one when none is given), the array pick and the random index use
// the engine's global generator, the array shuffles always make a fresh generator.
// Threading: no locks; a generator, a randomizer and a bag are used by one thread at a time.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/collection_extensions.h"
#include "platform/engine/random.h"
#include "platform/runtime/random.h"

namespace Quorim {

namespace collection_detail {
// Top-down exchange: n = count; while n > 1: k in [0, n), n = n - 1, swap k and n.
template <class T>
void ShuffleInPlace(std::vector<T>& items, rt::Random& random) {
    int n = static_cast<int>(items.size());
    while (n > 1) {
        const int k = random.Next(n);
        --n;
        using std::swap;
        swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(n)]);
    }
}

// Runs `use` with the caller's generator, or with a fresh one when none is given.
template <class F>
decltype(auto) WithGenerator(rt::Random* generator, F&& use) {
    if (generator) return use(*generator);
    rt::Random fresh;
    return use(fresh);
}
}  // namespace collection_detail

namespace ListExtension {

// Raises std::out_of_range on an empty list.
template <class T>
T RandomElement(const std::vector<T>& list, rt::Random* generator = nullptr) {
    return collection_detail::WithGenerator(generator, [&](rt::Random& random) -> T {
        return collection_detail::ItemAt(list, random.Next(static_cast<int>(list.size())));
    });
}

template <class T>
void Shuffle(std::vector<T>& list, rt::Random* generator = nullptr) {
    collection_detail::WithGenerator(generator,
                                     [&](rt::Random& random) { collection_detail::ShuffleInPlace(list, random); });
}

// A shuffled copy; the source keeps its order.
template <std::ranges::input_range Sequence>
std::vector<std::ranges::range_value_t<Sequence>> Shuffled(const Sequence& sequence,
                                                           rt::Random* generator = nullptr) {
    std::vector<std::ranges::range_value_t<Sequence>> copy(std::ranges::begin(sequence),
                                                           std::ranges::end(sequence));
    Shuffle(copy, generator);
    return copy;
}

}  // namespace ListExtension

namespace ArrayExtension {

// An element picked by the engine's global generator; the default value for an empty array.
template <class T>
T Random(const std::vector<T>& array) {
    if (array.empty()) return T{};
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
}

template <class T>
void Shuffle(std::vector<T>& array) {
    rt::Random random;
    collection_detail::ShuffleInPlace(array, random);
}

template <class T>
std::vector<T> Shuffled(const std::vector<T>& array) {
    std::vector<T> copy = array;
    Shuffle(copy);
    return copy;
}

}  // namespace ArrayExtension

namespace IEnumerableExtensions {

// 0 for an absent or empty list, else an index from the engine's global generator.
template <class T>
int GetRandomIndex(const std::vector<T>* list) {
    if (!list || list->empty()) return 0;
    return engine::Random::Range(0, static_cast<int>(list->size()));
}
template <class T>
int GetRandomIndex(const std::vector<T>& list) {
    return GetRandomIndex(&list);
}

}  // namespace IEnumerableExtensions

// Picks an item with probability proportional to its weight. Weights need not add up to 1.
template <class T>
class WeightedRandomizer {
public:
    struct Entry {
        double Weight = 0;
        T Item{};
    };

    std::vector<Entry> pool;

    WeightedRandomizer() = default;
    WeightedRandomizer(double weight, T item) { Add(weight, std::move(item)); }
    explicit WeightedRandomizer(Entry entry) { Add(std::move(entry)); }

    void Add(double weight, T item) { pool.push_back(Entry{weight, std::move(item)}); }
    void Add(Entry entry) { pool.push_back(std::move(entry)); }
    template <std::ranges::input_range Range>
    void AddRange(const Range& range) {
        for (const auto& entry : range) pool.push_back(entry);
    }
    void Clear() { pool.clear(); }

    // Summed in double, handed on in single precision.
    float GetWeightsSum() const {
        double sum = 0;
        for (const Entry& entry : pool) sum += entry.Weight;
        return static_cast<float>(sum);
    }

    // Rescales the weights to add up to 1; a total of 0 leaves non-finite weights.
    void Normalize() {
        const double total = GetWeightsSum();
        for (Entry& entry : pool) entry.Weight /= total;
    }

    // In [0, total] from the engine's generator, or the generator's [0, 1) times the total.
    double RandomDice(rt::Random* generator = nullptr) const {
        const float total = GetWeightsSum();
        if (!generator) return static_cast<double>(engine::Random::Range(0.0f, total));
        return generator->NextDouble() * total;
    }

    T RandomElement(rt::Random* generator = nullptr) const {
        if (pool.empty()) throw std::logic_error("Cannot call next on a empty pool !");
        double dice = RandomDice(generator);
        const Entry* lastPositive = nullptr;
        for (const Entry& entry : pool) {
            if (dice < entry.Weight) return entry.Item;
            dice -= entry.Weight;
            if (entry.Weight > 0) lastPositive = &entry;
        }
        // The dice reached the exact total (inclusive range, or a single-precision total just
        // above the double sum): that is the top end of the last positive weight.
        if (lastPositive) return lastPositive->Item;
        throw std::logic_error("This code is unreachable");
    }

    // Enumerates the entries, not the items.
    auto begin() const { return pool.begin(); }
    auto end() const { return pool.end(); }
};

// A bag that deals every item once per cycle in random order; a cycle that follows another leaves
// out the item that ended the previous one (when it holds more than one item), so no item comes
// twice in a row across a refill.
// The caller's generator, when given, must outlive the bag.
template <class T>
class Shuffler {
public:
    explicit Shuffler(rt::Random* generator = nullptr)
        : _ownRandom(generator ? nullptr : std::make_unique<rt::Random>()),
          _random(generator ? generator : _ownRandom.get()) {}
    template <std::ranges::input_range Items>
    explicit Shuffler(const Items& allItems, rt::Random* generator = nullptr) : Shuffler(generator) {
        AddRange(allItems);
    }
    Shuffler(Shuffler&&) noexcept = default;
    Shuffler& operator=(Shuffler&&) noexcept = default;

    int PoolCount() const { return static_cast<int>(_pool.size()); }
    bool IsPoolEmpty() const { return _pool.empty(); }
    const std::vector<T>& GetAllPossibleValues() const { return _allItems; }

    // New items join at the next refill, not in the cycle under way.
    void Add(T element) { _allItems.push_back(std::move(element)); }
    template <std::ranges::input_range Values>
    void AddRange(const Values& values) {
        for (const auto& value : values) _allItems.push_back(value);
    }

    T GetNext(rt::Random* generator = nullptr) {
        if (IsPoolEmpty()) PopulatePool();
        return PopRandomElement(generator);
    }

    T PopRandomElement(rt::Random* generator = nullptr) {
        if (_pool.empty()) throw std::invalid_argument("List of elements is empty !");
        rt::Random& random = generator ? *generator : *_random;
        const auto k = static_cast<std::ptrdiff_t>(random.Next(PoolCount()));
        T item = std::move(_pool[static_cast<size_t>(k)]);
        _pool.erase(_pool.begin() + k);
        if (_pool.empty()) _last = item;
        return item;
    }

    void PopulatePool() {
        _pool = _allItems;
        if (_pool.size() > 1) RemoveLastFromPool();
    }

    void RemoveLastFromPool() {
        if (_last) {
            auto found = std::find(_pool.begin(), _pool.end(), *_last);
            if (found != _pool.end()) _pool.erase(found);
        }
        _last.reset();
    }

    // Deals the current cycle (filling the pool first when it is empty) with the bag's own
    // generator; it ends when the pool is empty and does not refill again.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(Shuffler* bag) : _bag(bag) { Step(); }
        const T& operator*() const { return *_current; }
        Iterator& operator++() {
            Step();
            return *this;
        }
        void operator++(int) { Step(); }
        bool operator==(std::default_sentinel_t) const { return !_current; }

    private:
        void Step() {
            if (_bag->IsPoolEmpty()) _current.reset();
            else _current = _bag->PopRandomElement();
        }
        Shuffler* _bag = nullptr;
        std::optional<T> _current;
    };

    Iterator begin() {
        if (IsPoolEmpty()) PopulatePool();
        return Iterator(this);
    }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<T> _allItems;
    std::vector<T> _pool;
    std::optional<T> _last;
    std::unique_ptr<rt::Random> _ownRandom;
    rt::Random* _random;
};

}  // namespace Quorim
