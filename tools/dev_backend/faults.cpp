#include "tools/dev_backend/faults.h"

#include <sstream>
#include <stdexcept>

namespace dev_backend {

void FaultTable::Set(const std::string& method, const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[{method, path}] = std::move(fault);
}

void FaultTable::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find({method, path});
    if (it == faults_.end()) return std::nullopt;
    Fault fault = it->second;
    if (it->second.count > 0 && --it->second.count == 0) faults_.erase(it);
    return fault;
}

std::pair<std::pair<std::string, std::string>, Fault> FaultTable::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string method, path, word;
    if (!(in >> method >> path) || path.empty() || path[0] != '/')
        throw std::invalid_argument("a fault is \"METHOD /path [status=N] [delay=S] [close] [count=N] [body=TEXT]\"");
    Fault fault;
    auto number = [&](const std::string& text, double low, double high) {
        size_t used = 0;
        double value = 0;
        try {
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || value < low || value > high) throw std::invalid_argument("bad fault value: " + word);
        return value;
    };
    while (in >> word) {
        if (word == "close") {
            fault.close = true;
        } else if (word.rfind("status=", 0) == 0) {
            fault.status = static_cast<int>(number(word.substr(7), 100, 599));
        } else if (word.rfind("delay=", 0) == 0) {
            fault.delaySeconds = number(word.substr(6), 0, 600);
        } else if (word.rfind("count=", 0) == 0) {
            fault.count = static_cast<int>(number(word.substr(6), 1, 1e9));
        } else if (word.rfind("body=", 0) == 0) {
            std::string rest;
            std::getline(in, rest);
            fault.body = word.substr(5) + rest;
        } else {
            throw std::invalid_argument("unknown fault word: " + word);
        }
    }
    return {{method, path}, fault};
}

}  // namespace dev_backend
