#include "platform/runtime/json_reader.h"

#include <cstdint>
#include <vector>

namespace rt {
namespace {

using Json = nlohmann::json;

// Builds the document like the library's own reader while keeping the path to the value being read.
class PathTrackingReader {
public:
    explicit PathTrackingReader(Json& root) : dom_(root, false) {}

    bool null() { return Value(), dom_.null(); }
    bool boolean(bool v) { return Value(), dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value(), dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(), dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value(), dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return Value(), dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value(), dom_.binary(v); }
    bool start_object(std::size_t n) {
        Value();
        frames_.push_back({false, 0, {}});
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Value();
        frames_.push_back({true, 0, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        field_ = Path();
        reason_ = ex.what();
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'": the tag says nothing.
        if (reason_.rfind("[json.exception.", 0) == 0)
            if (const auto close = reason_.find("] "); close != std::string::npos) reason_.erase(0, close + 2);
        return dom_.parse_error(position, token, ex);
    }

    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    struct Frame {
        bool array;
        std::size_t count;  // elements begun (arrays)
        std::string key;    // member being read (objects)
    };

    // A value begins: in an array it is the next element.
    void Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    // The member being read; in the innermost array the element that failed is the next one.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                const std::size_t index = i + 1 == frames_.size() ? f.count : (f.count > 0 ? f.count - 1 : 0);
                path += "[" + std::to_string(index) + "]";
            } else if (!f.key.empty()) {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string field_;
    std::string reason_;
};

}  // namespace

JsonReadError::JsonReadError(std::string field, std::string reason)
    : std::runtime_error(field.empty() ? reason : field + ": " + reason),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

nlohmann::json ReadJson(std::string_view text) {
    Json result;
    PathTrackingReader reader(result);
    if (!Json::sax_parse(text, &reader)) throw JsonReadError(reader.field(), reader.reason());
    return result;
}

}  // namespace rt
