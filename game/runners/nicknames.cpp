/*
 * Deals names from the front of the bag, which Refill has already put in random order.
 */
#include "game/runners/nicknames.h"

namespace Quorim {

void NameController::Init() { Refill(); }

void NameController::Refill() {
    _nameAvailable = _nameList;
    Shuffle(_nameAvailable);
}

std::vector<std::string> NameController::GetEnemyNames() {
    std::vector<std::string> names;
    // Ten empty strings; without this exit the loop below would never end, as refilling adds
    // nothing.
    if (_nameList.empty()) return std::vector<std::string>(NamesPerRace);
    if (_nameAvailable.size() < static_cast<size_t>(NamesPerRace)) Refill();
    while (names.size() < static_cast<size_t>(NamesPerRace)) {
        if (_nameAvailable.empty()) Refill();  // only for a table shorter than a race needs
        // With a table of four names, one request takes 4, 4 and 2.
        const size_t take = std::min(_nameAvailable.size(), NamesPerRace - names.size());
        names.insert(names.end(), _nameAvailable.begin(), _nameAvailable.begin() + static_cast<std::ptrdiff_t>(take));
        _nameAvailable.erase(_nameAvailable.begin(), _nameAvailable.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return names;
}

}  // namespace Quorim
