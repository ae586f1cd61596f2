#include "platform/runtime/json_utility.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/runtime/json_reader.h"

namespace rt {

namespace {

using Json = nlohmann::json;

// The levels of an instance, base type first, each with a pointer to its own part.
std::vector<std::pair<const TypeInfo*, void*>> Levels(const TypeInfo& type, void* instance) {
    std::vector<std::pair<const TypeInfo*, void*>> levels;
    for (const TypeInfo* t = &type; t && instance; t = t->BaseType()) {
        levels.emplace_back(t, instance);
        instance = t->ToBase(instance);
    }
    return {levels.rbegin(), levels.rend()};
}

// Whether the serializer stores a value held in this storage.
bool Stored(const Storage& s) {
    switch (s.kind) {
        case StorageKind::Scalar: return s.type().Code() != TypeCode::Object;
        case StorageKind::Inline: return s.type().IsSerializable();
        case StorageKind::Reference:
            return s.type().Code() != TypeCode::Object && s.type().IsSerializable() && !s.type().IsEngineObject();
        case StorageKind::Sequence: return Stored(s.element());
        case StorageKind::Opaque: return false;
    }
    return false;
}

template <class F> void ForEachStoredField(const TypeInfo& type, void* instance, F&& f) {
    for (auto [level, self] : Levels(type, instance))
        for (const FieldInfo* field : level->DeclaredFields())
            if (field->IsSerialized() && !field->IsStatic() && Stored(field->GetStorage()))
                f(*field, field->Address(self));
}

template <class N> void AppendShortest(std::string& out, N value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
    }
}

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}
    std::string Take() { return std::move(out_); }

    void Object(const TypeInfo& type, const void* instance) {
        void* self = const_cast<void*>(instance);
        type.OnBeforeSerialize(self);
        out_ += '{';
        bool first = true;
        ++depth_;
        ForEachStoredField(type, self, [&](const FieldInfo& field, void* address) {
            Separator(first);
            out_ += Json(field.Name()).dump();
            out_ += pretty_ ? ": " : ":";
            Stored(field.GetStorage(), address);
        });
        --depth_;
        if (!first) Newline();
        out_ += '}';
    }

private:
    void Separator(bool& first) {
        if (!first) out_ += ',';
        first = false;
        Newline();
    }
    void Newline() {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
    }

    void Stored(const Storage& s, void* address) {
        switch (s.kind) {
            case StorageKind::Scalar: Scalar(s, address); break;
            case StorageKind::Inline: Object(s.type(), address); break;
            case StorageKind::Reference: Reference(s, address); break;
            case StorageKind::Sequence: Sequence(s, address); break;
            case StorageKind::Opaque: out_ += "null"; break;
        }
    }

    void Scalar(const Storage& s, const void* address) {
        const TypeInfo& type = s.type();
        Value v = s.get(address);
        if (type.IsEnum()) {
            out_ += std::to_string(v.AsEnum().value);
            return;
        }
        switch (type.Code()) {
            case TypeCode::Boolean: out_ += v.AsBool() ? "true" : "false"; break;
            case TypeCode::UInt64: out_ += std::to_string(v.ToUInt64()); break;
            case TypeCode::SByte:
            case TypeCode::Byte:
            case TypeCode::Int16:
            case TypeCode::UInt16:
            case TypeCode::Int32:
            case TypeCode::UInt32:
            case TypeCode::Int64: out_ += std::to_string(v.ToInt64()); break;
            case TypeCode::Single: AppendShortest(out_, *v.TryGet<float>()); break;
            case TypeCode::Double: AppendShortest(out_, *v.TryGet<double>()); break;
            case TypeCode::String:
                out_ += Json(v.IsNull() ? std::string() : v.AsString())
                            .dump(-1, ' ', false, Json::error_handler_t::replace);
                break;
            default: out_ += "null"; break;
        }
    }

    void Reference(const Storage& s, void* address) {
        const TypeInfo& declared = s.type();
        if (rt::Object* o = s.deref(address)) {
            Object(declared, declared.FromObject(o));
            return;
        }
        // An absent object is written as a default one, as it reads back.
        if (declared.CanCreateInstance()) {
            std::shared_ptr<rt::Object> fresh = declared.CreateInstance();
            Object(declared, declared.FromObject(fresh.get()));
        } else {
            out_ += "{}";
        }
    }

    void Sequence(const Storage& s, void* address) {
        const Storage& element = s.element();
        std::size_t n = s.size(address);
        out_ += '[';
        bool first = true;
        ++depth_;
        for (std::size_t i = 0; i < n; ++i) {
            Separator(first);
            Stored(element, s.at(address, i));
        }
        --depth_;
        if (!first) Newline();
        out_ += ']';
    }

    std::string out_;
    bool pretty_;
    int depth_ = 0;
};

// ---- reading ----

template <class T> bool FitInteger(const Json& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(L::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if constexpr (L::is_signed) {
            if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max())) return false;
        } else {
            if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d != std::floor(d) || d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0)
            return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

template <class T> bool ReadInteger(const Storage& s, void* address, const Json& j) {
    T v{};
    if (!FitInteger(j, v)) return false;
    s.set(address, Value(v));
    return true;
}

template <class T> bool ReadFloating(const Storage& s, void* address, const Json& j) {
    T v{};
    if (j.is_number()) {
        double d = j.get<double>();
        // Beyond the type's range reads as infinity, as a float conversion does.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            v = std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(d > 0 ? 1 : -1));
        else
            v = static_cast<T>(d);
    } else if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN") v = std::numeric_limits<T>::quiet_NaN();
        else if (text == "Infinity") v = std::numeric_limits<T>::infinity();
        else if (text == "-Infinity") v = -std::numeric_limits<T>::infinity();
        else return false;
    } else {
        return false;
    }
    s.set(address, Value(v));
    return true;
}

void ReadObject(const TypeInfo& type, void* instance, const Json& j);

void ReadStored(const Storage& s, void* address, const Json& j) {
    switch (s.kind) {
        case StorageKind::Scalar: {
            const TypeInfo& type = s.type();
            if (type.IsEnum()) {
                std::int64_t n = 0;
                if (FitInteger(j, n)) s.set(address, Value(EnumValue{&type, n}));
                return;
            }
            switch (type.Code()) {
                case TypeCode::Boolean:
                    if (j.is_boolean()) s.set(address, Value(j.get<bool>()));
                    return;
                case TypeCode::SByte: ReadInteger<std::int8_t>(s, address, j); return;
                case TypeCode::Byte: ReadInteger<std::uint8_t>(s, address, j); return;
                case TypeCode::Int16: ReadInteger<std::int16_t>(s, address, j); return;
                case TypeCode::UInt16: ReadInteger<std::uint16_t>(s, address, j); return;
                case TypeCode::Int32: ReadInteger<std::int32_t>(s, address, j); return;
                case TypeCode::UInt32: ReadInteger<std::uint32_t>(s, address, j); return;
                case TypeCode::Int64: ReadInteger<std::int64_t>(s, address, j); return;
                case TypeCode::UInt64: ReadInteger<std::uint64_t>(s, address, j); return;
                case TypeCode::Single: ReadFloating<float>(s, address, j); return;
                case TypeCode::Double: ReadFloating<double>(s, address, j); return;
                case TypeCode::String:
                    if (j.is_string()) s.set(address, Value(j.get<std::string>()));
                    else if (j.is_null()) s.set(address, Value(std::string()));
                    return;
                default: return;
            }
        }
        case StorageKind::Inline:
            if (j.is_object()) ReadObject(s.type(), address, j);
            return;
        case StorageKind::Reference: {
            if (!j.is_object()) return;
            if (!s.deref(address) && !s.create(address)) return;
            const TypeInfo& declared = s.type();
            ReadObject(declared, declared.FromObject(s.deref(address)), j);
            return;
        }
        case StorageKind::Sequence: {
            if (!j.is_array() && !j.is_null()) return;
            const Storage& element = s.element();
            // Fresh elements: what the array does not say is the element type's default.
            s.resize(address, 0);
            if (j.is_null()) return;
            s.resize(address, j.size());
            for (std::size_t i = 0; i < j.size(); ++i) ReadStored(element, s.at(address, i), j[i]);
            return;
        }
        case StorageKind::Opaque: return;
    }
}

void ReadObject(const TypeInfo& type, void* instance, const Json& j) {
    if (!instance) return;
    ForEachStoredField(type, instance, [&](const FieldInfo& field, void* address) {
        auto it = j.find(field.Name());
        if (it != j.end()) ReadStored(field.GetStorage(), address, *it);
    });
    type.OnAfterDeserialize(instance);
}

}  // namespace

bool JsonUtility::IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string JsonUtility::ToJson(const TypeInfo& type, const void* instance, bool pretty) {
    if (!instance) throw ArgumentNullException("JsonUtility.ToJson: no object to write.");
    Writer w(pretty);
    w.Object(type, instance);
    return w.Take();
}

void JsonUtility::FromJsonOverwrite(std::string_view text, const TypeInfo& type, void* instance) {
    if (!instance) throw ArgumentNullException("JsonUtility.FromJsonOverwrite: no object to read into.");
    if (IsBlank(text)) return;
    Json j;
    try {
        j = ReadJson(text);
    } catch (const JsonReadError& e) {
        // A number out of range is malformed data like any other.
        throw ArgumentException(std::string("JSON parse error: ") + e.what());
    }
    if (!j.is_object()) throw ArgumentException("JSON must represent an object type.");
    ReadObject(type, instance, j);
}

std::shared_ptr<Object> JsonUtility::FromJson(std::string_view text, const TypeInfo& type) {
    if (IsBlank(text)) return nullptr;
    std::shared_ptr<Object> made = type.CreateInstance();
    FromJsonOverwrite(text, type, type.FromObject(made.get()));
    return made;
}

}  // namespace rt
