#include "platform/runtime/json_utility.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/json_reader.h"

namespace rt {

namespace {

using Json = nlohmann::json;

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

// How a stored scalar is written when its storage is one of the plain kinds, read in place
// without a Value (Boxed: through its Value, as every other storage).
enum class Plain : std::uint8_t { Boxed, Text, Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Single, Double };

Plain PlainOf(const Storage& s) {
    if (s.kind != StorageKind::Scalar) return Plain::Boxed;
    const std::pair<const Storage*, Plain> kinds[] = {
        {&StorageOf<std::string>(), Plain::Text},    {&StorageOf<bool>(), Plain::Bool},
        {&StorageOf<std::int8_t>(), Plain::Int8},    {&StorageOf<std::uint8_t>(), Plain::UInt8},
        {&StorageOf<std::int16_t>(), Plain::Int16},  {&StorageOf<std::uint16_t>(), Plain::UInt16},
        {&StorageOf<std::int32_t>(), Plain::Int32},  {&StorageOf<std::uint32_t>(), Plain::UInt32},
        {&StorageOf<std::int64_t>(), Plain::Int64},  {&StorageOf<std::uint64_t>(), Plain::UInt64},
        {&StorageOf<float>(), Plain::Single},        {&StorageOf<double>(), Plain::Double},
    };
    for (const auto& [storage, plain] : kinds)
        if (storage == &s) return plain;
    return Plain::Boxed;
}

void AppendQuoted(std::string& out, std::string_view text);

// One stored field of a type or of one of its base types.
struct StoredField {
    const FieldInfo* field;
    const Storage* storage;
    std::size_t level;   // 0: the type's own; 1: its base type's; ...
    std::string quoted;  // the name as written, quotes included
    Plain plain;
};

// A type's stored fields, base types' first, each type's in declaration order; and the chain of
// levels (the type, its base, ...) that reaches each field's part of an instance.
struct FieldPlan {
    std::vector<const TypeInfo*> levels;
    std::vector<StoredField> fields;
};

// Whether what decides a field's storing is settled: the types it depends on are registered, so
// no later registration changes the plan.
bool Settled(const Storage& s) {
    switch (s.kind) {
        case StorageKind::Sequence: return Settled(s.element());
        case StorageKind::Opaque: return true;
        default: return s.type().IsRegistered();
    }
}

std::unique_ptr<FieldPlan> MakePlan(const TypeInfo& type, bool& settled) {
    auto plan = std::make_unique<FieldPlan>();
    settled = true;
    for (const TypeInfo* level = &type; level; level = level->BaseType()) {
        plan->levels.push_back(level);
        settled = settled && level->IsRegistered();
    }
    for (std::size_t level = plan->levels.size(); level-- > 0;) {
        for (const FieldInfo* field : plan->levels[level]->DeclaredFields()) {
            const Storage& storage = field->GetStorage();
            settled = settled && Settled(storage);
            if (!field->IsSerialized() || field->IsStatic() || !Stored(storage)) continue;
            StoredField entry{field, &storage, level, {}, PlainOf(storage)};
            AppendQuoted(entry.quoted, field->Name());
            plan->fields.push_back(std::move(entry));
        }
    }
    return plan;
}

// The thread's own T, kept from one call to the next, or null once the thread's objects have been
// destroyed: code run after that (the destructor of an object that saves) does without. The flag is
// trivially destructible, so it can still be read then.
template <class T> T* ThreadKept() {
    thread_local bool gone = false;
    struct Holder {
        T value{};
        bool* gone;
        ~Holder() { *gone = true; }
    };
    if (gone) return nullptr;
    thread_local Holder holder{T{}, &gone};
    return &holder.value;
}

// The plan of a type, worked out once per thread when it is settled (types are never
// unregistered), else anew for each use.
class PlanOf {
public:
    explicit PlanOf(const TypeInfo& type) {
        auto* plans = ThreadKept<std::unordered_map<const TypeInfo*, std::unique_ptr<FieldPlan>>>();
        if (plans) {
            if (auto found = plans->find(&type); found != plans->end()) {
                plan_ = found->second.get();
                return;
            }
        }
        bool settled = false;
        std::unique_ptr<FieldPlan> made = MakePlan(type, settled);
        plan_ = made.get();
        if (settled && plans) {
            plans->emplace(&type, std::move(made));
        } else {
            own_ = std::move(made);
        }
    }
    const FieldPlan& operator*() const { return *plan_; }
    const FieldPlan* operator->() const { return plan_; }

private:
    const FieldPlan* plan_ = nullptr;
    std::unique_ptr<FieldPlan> own_;
};

// The stored fields of an instance, base type's first, each with a pointer to it. A level whose
// part of the instance is missing is passed over with the levels below it.
template <class F> void ForEachStoredField(const TypeInfo& type, void* instance, F&& f) {
    if (!instance) return;
    const PlanOf plan(type);
    constexpr std::size_t kNear = 8;
    void* nearParts[kNear];
    std::vector<void*> farParts;
    void** parts = nearParts;
    if (plan->levels.size() > kNear) {
        farParts.resize(plan->levels.size());
        parts = farParts.data();
    }
    parts[0] = instance;
    for (std::size_t k = 1; k < plan->levels.size(); ++k)
        parts[k] = parts[k - 1] ? plan->levels[k - 1]->ToBase(parts[k - 1]) : nullptr;
    for (const StoredField& entry : plan->fields)
        if (void* part = parts[entry.level]) f(entry, entry.field->Address(part));
}

// How many bytes follow a UTF-8 lead byte (0: not a lead byte), as RFC 3629 allows: no overlong
// forms, no surrogates, nothing beyond U+10FFFF. [low, high] is the range of the byte after it.
std::size_t Utf8Lead(unsigned char c, unsigned char& low, unsigned char& high) {
    if (c >= 0xC2 && c <= 0xDF) return 1;
    if (c == 0xE0) return low = 0xA0, 2;
    if (c == 0xED) return high = 0x9F, 2;
    if (c >= 0xE1 && c <= 0xEF) return 2;
    if (c == 0xF0) return low = 0x90, 3;
    if (c == 0xF4) return high = 0x8F, 3;
    if (c >= 0xF1 && c <= 0xF3) return 3;
    return 0;
}

// Whether the eight characters at `p` are all ASCII to be copied as they are: none below 0x20 or
// from 0x80 on, no quote, no backslash (the usual tests for a byte below a bound, exact for
// whether there is one).
bool PlainAscii(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const auto below = [](std::uint64_t x, std::uint64_t bound) { return (x - kOnes * bound) & ~x & kHighs; };
    return ((word & kHighs) | below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1)) == 0;
}

// A text as a JSON string, quotes included: quote and backslash escaped, \b \f \n \r \t by their
// letters, the other control characters as \u00xx (lower-case hex), everything else as it is. Bytes
// that are not UTF-8 become U+FFFD: a malformed sequence gives one, and the byte that broke it is
// read again as the start of the next.
void AppendQuoted(std::string& out, std::string_view text) {
    // 0: copied as it is; 1: escaped; 2: the first byte of a multi-byte sequence.
    static constexpr auto kClass = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[c] = 1;
        t['"'] = t['\\'] = 1;
        for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
        return t;
    }();
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const std::size_t n = text.size();
    std::size_t run = 0, i = 0;
    while (i < n) {
        // Runs of plain ASCII (most text) are passed eight characters at a time.
        while (i + 8 <= n && PlainAscii(text.data() + i)) i += 8;
        if (i == n) break;
        const auto c = static_cast<unsigned char>(text[i]);
        const std::uint8_t kind = kClass[c];
        if (kind == 0) {
            ++i;
            continue;
        }
        if (kind == 2) {
            unsigned char low = 0x80, high = 0xBF;
            const std::size_t more = Utf8Lead(c, low, high);
            std::size_t k = 0;
            if (more > 0) {
                for (k = 1; k <= more && i + k < n; ++k) {
                    const auto b = static_cast<unsigned char>(text[i + k]);
                    if (b < low || b > high) break;
                    low = 0x80, high = 0xBF;
                }
                if (k > more) {
                    i += k;
                    continue;
                }
            }
            out.append(text.data() + run, i - run);
            out += "\xEF\xBF\xBD";
            // A lone bad byte is passed; a broken sequence ends before the byte that broke it.
            i += k == 0 ? 1 : k;
            run = i;
            continue;
        }
        out.append(text.data() + run, i - run);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(u, sizeof u);
            }
        }
        run = ++i;
    }
    out.append(text.data() + run, n - run);
    out += '"';
}

template <class I> void AppendInteger(std::string& out, I value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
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

// The text being written: the thread's kept buffer, whose memory stays from one write to the
// next (a large text then grows no buffer step by step), or a buffer of its own for a write made
// while another is under way on the thread (from a serialization callback) or once the thread's
// buffer is gone.
class OutputBuffer {
public:
    OutputBuffer() : slot_(ThreadKept<Slot>()), out_(slot_ && !slot_->inUse ? slot_->text : own_) {
        if (&out_ == &own_) {
            slot_ = nullptr;
        } else {
            slot_->inUse = true;
        }
    }
    ~OutputBuffer() {
        if (!slot_) return;
        // What a very large text needed is not kept.
        constexpr std::size_t kKeep = std::size_t{1} << 22;
        if (out_.capacity() > kKeep) std::string().swap(out_);
        out_.clear();
        slot_->inUse = false;
    }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    std::string& operator*() { return out_; }

private:
    struct Slot {
        std::string text;
        bool inUse = false;
    };
    std::string own_;
    Slot* slot_;
    std::string& out_;
};

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}
    std::string Take() { return out_; }

    void Object(const TypeInfo& type, const void* instance) {
        void* self = const_cast<void*>(instance);
        type.OnBeforeSerialize(self);
        out_ += '{';
        bool first = true;
        ++depth_;
        ForEachStoredField(type, self, [&](const StoredField& entry, void* address) {
            Separator(first);
            out_ += entry.quoted;
            out_ += pretty_ ? ": " : ":";
            if (entry.plain == Plain::Boxed) {
                Stored(*entry.storage, address);
            } else {
                WritePlain(entry.plain, address);
            }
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

    // A scalar of a plain kind, read in place; the same text as through its Value.
    void WritePlain(Plain plain, const void* address) {
        switch (plain) {
            case Plain::Text: AppendQuoted(out_, At<std::string>(address)); break;
            case Plain::Bool: out_ += At<bool>(address) ? "true" : "false"; break;
            case Plain::Int8: AppendInteger(out_, std::int64_t{At<std::int8_t>(address)}); break;
            case Plain::UInt8: AppendInteger(out_, std::int64_t{At<std::uint8_t>(address)}); break;
            case Plain::Int16: AppendInteger(out_, std::int64_t{At<std::int16_t>(address)}); break;
            case Plain::UInt16: AppendInteger(out_, std::int64_t{At<std::uint16_t>(address)}); break;
            case Plain::Int32: AppendInteger(out_, std::int64_t{At<std::int32_t>(address)}); break;
            case Plain::UInt32: AppendInteger(out_, std::int64_t{At<std::uint32_t>(address)}); break;
            case Plain::Int64: AppendInteger(out_, At<std::int64_t>(address)); break;
            case Plain::UInt64: AppendInteger(out_, At<std::uint64_t>(address)); break;
            case Plain::Single: AppendShortest(out_, At<float>(address)); break;
            case Plain::Double: AppendShortest(out_, At<double>(address)); break;
            case Plain::Boxed: break;
        }
    }
    template <class T> static const T& At(const void* address) { return *static_cast<const T*>(address); }

    void Scalar(const Storage& s, const void* address) {
        const TypeInfo& type = s.type();
        // A text held as itself is read in place, without a copy into a Value.
        if (&s == &StorageOf<std::string>()) {
            AppendQuoted(out_, At<std::string>(address));
            return;
        }
        Value v = s.get(address);
        if (type.IsEnum()) {
            AppendInteger(out_, v.AsEnum().value);
            return;
        }
        switch (type.Code()) {
            case TypeCode::Boolean: out_ += v.AsBool() ? "true" : "false"; break;
            case TypeCode::UInt64: AppendInteger(out_, v.ToUInt64()); break;
            case TypeCode::SByte:
            case TypeCode::Byte:
            case TypeCode::Int16:
            case TypeCode::UInt16:
            case TypeCode::Int32:
            case TypeCode::UInt32:
            case TypeCode::Int64: AppendInteger(out_, v.ToInt64()); break;
            case TypeCode::Single: AppendShortest(out_, *v.TryGet<float>()); break;
            case TypeCode::Double: AppendShortest(out_, *v.TryGet<double>()); break;
            case TypeCode::String: AppendQuoted(out_, v.IsNull() ? std::string_view() : v.AsString()); break;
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
        const Plain plain = PlainOf(element);
        for (std::size_t i = 0; i < n; ++i) {
            Separator(first);
            if (plain == Plain::Boxed) {
                Stored(element, s.at(address, i));
            } else {
                WritePlain(plain, s.at(address, i));
            }
        }
        --depth_;
        if (!first) Newline();
        out_ += ']';
    }

    OutputBuffer buffer_;
    std::string& out_ = *buffer_;
    bool pretty_;
    int depth_ = 0;
};

// ---- reading ----

// A read-only document over the text: one pass, no allocation per value (texts without escapes
// point into the text). It takes only plain JSON it is sure of; for anything else (a BOM, a
// number beyond a double's range, deep nesting, malformed text) Parse says no and the reader
// builds the general document instead, which also gives the error its place.
class Tree {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };
    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        union {  // the one the kind names
            std::uint64_t u = 0;
            std::int64_t i;
            double d;
        };
        std::string_view text;
        std::uint32_t first = 0, count = 0;  // links of arrays and objects
    };
    struct Link {
        std::string_view key;
        std::uint32_t node;
    };

    bool Parse(std::string_view text) {
        s_ = text;
        p_ = 0;
        nodes_.clear();
        links_.clear();
        pending_.clear();
        decoded_.clear();
        SkipSpace();
        if (!Value(0)) return false;
        SkipSpace();
        return p_ == s_.size();
    }
    // Gives the memory back when it holds more than a large document needs, so that a tree kept
    // for reuse keeps at most that.
    void Trim() {
        constexpr std::size_t kKeep = std::size_t{1} << 18;
        if (nodes_.capacity() > kKeep) std::vector<Node>().swap(nodes_);
        if (links_.capacity() > kKeep) std::vector<Link>().swap(links_);
        if (pending_.capacity() > kKeep) std::vector<Link>().swap(pending_);
        decoded_.clear();
    }
    const Node& At(std::uint32_t n) const { return nodes_[n]; }
    const Link& LinkAt(std::uint32_t l) const { return links_[l]; }

private:
    static constexpr int kMaxDepth = 256;

    void SkipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
    }
    bool Literal(std::string_view word) {
        if (s_.substr(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool Value(int depth) {
        if (p_ >= s_.size() || depth > kMaxDepth) return false;
        const auto n = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
        switch (s_[p_]) {
            case '{': return Container(n, depth, true);
            case '[': return Container(n, depth, false);
            case '"': nodes_[n].kind = Kind::String; return String(nodes_[n].text);
            case 't': nodes_[n].kind = Kind::Boolean; nodes_[n].boolean = true; return Literal("true");
            case 'f': nodes_[n].kind = Kind::Boolean; return Literal("false");
            case 'n': return Literal("null");
            default: return Number(nodes_[n]);
        }
    }

    bool Container(std::uint32_t n, int depth, bool object) {
        const char close = object ? '}' : ']';
        const std::size_t mark = pending_.size();
        ++p_;
        SkipSpace();
        if (p_ < s_.size() && s_[p_] == close) {
            ++p_;
        } else {
            for (;;) {
                Link link{};
                if (object) {
                    if (p_ >= s_.size() || s_[p_] != '"' || !String(link.key)) return false;
                    SkipSpace();
                    if (p_ >= s_.size() || s_[p_] != ':') return false;
                    ++p_;
                    SkipSpace();
                }
                link.node = static_cast<std::uint32_t>(nodes_.size());
                if (!Value(depth + 1)) return false;
                pending_.push_back(link);
                SkipSpace();
                if (p_ >= s_.size()) return false;
                if (s_[p_] == ',') {
                    ++p_;
                    SkipSpace();
                    continue;
                }
                if (s_[p_] != close) return false;
                ++p_;
                break;
            }
        }
        Node& node = nodes_[n];
        node.kind = object ? Kind::Object : Kind::Array;
        node.first = static_cast<std::uint32_t>(links_.size());
        node.count = static_cast<std::uint32_t>(pending_.size() - mark);
        links_.insert(links_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
        pending_.resize(mark);
        return true;
    }

    // Well-formed UTF-8 and the short escapes; anything else (escaped code points included) goes
    // the general way.
    bool String(std::string_view& out) {
        const std::size_t start = ++p_;
        bool escaped = false;
        for (; p_ < s_.size(); ++p_) {
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence()) return false;
                continue;
            }
            if (c == '\\') {
                if (++p_ >= s_.size()) return false;
                if (std::string_view("\"\\/bfnrt").find(s_[p_]) == std::string_view::npos) return false;
                escaped = true;
            }
        }
        if (p_ >= s_.size()) return false;
        out = s_.substr(start, p_ - start);
        ++p_;
        if (escaped) out = Unescape(out);
        return true;
    }
    // Past one multi-byte sequence starting at p_ (left on its last byte), as RFC 3629 allows:
    // no overlong forms, no surrogates, nothing beyond U+10FFFF.
    bool Utf8Sequence() {
        const auto c = static_cast<unsigned char>(s_[p_]);
        unsigned char low = 0x80, high = 0xBF;
        const std::size_t more = Utf8Lead(c, low, high);
        if (more == 0) return false;
        for (std::size_t k = 0; k < more; ++k) {
            if (++p_ >= s_.size()) return false;
            const auto b = static_cast<unsigned char>(s_[p_]);
            if (b < low || b > high) return false;
            low = 0x80, high = 0xBF;
        }
        return true;
    }
    std::string_view Unescape(std::string_view raw) {
        std::string& text = decoded_.emplace_back();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c == '\\') {
                switch (raw[++i]) {
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    default: c = raw[i]; break;
                }
            }
            text += c;
        }
        return text;
    }

    // As the general reader: a non-negative integer is unsigned, a negative one signed, and one
    // too large for either (or with a fraction or exponent) a double.
    bool Number(Node& node) {
        const std::size_t start = p_;
        auto digit = [&] { return p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9'; };
        bool integral = true;
        if (p_ < s_.size() && s_[p_] == '-') ++p_;
        if (!digit()) return false;
        if (s_[p_] == '0') ++p_;
        else while (digit()) ++p_;
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            integral = false;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            ++p_;
            integral = false;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        const char* b = s_.data() + start;
        const char* e = s_.data() + p_;
        if (integral) {
            if (*b != '-') {
                if (std::from_chars(b, e, node.u).ec == std::errc{}) {
                    node.kind = Kind::Unsigned;
                    return true;
                }
            } else if (std::from_chars(b, e, node.i).ec == std::errc{}) {
                node.kind = Kind::Integer;
                return true;
            }
        }
        node.kind = Kind::Float;
        const auto r = std::from_chars(b, e, node.d);
        return r.ec == std::errc{} && r.ptr == e;
    }

    std::string_view s_;
    std::size_t p_ = 0;
    std::vector<Node> nodes_;
    std::vector<Link> links_;
    std::vector<Link> pending_;
    std::deque<std::string> decoded_;
};

// One value of a Tree, with the questions the reader asks of a value.
class TreeValue {
public:
    TreeValue(const Tree& tree, std::uint32_t n) : tree_(&tree), n_(n) {}
    bool is_null() const { return Node().kind == Tree::Kind::Null; }
    bool is_boolean() const { return Node().kind == Tree::Kind::Boolean; }
    bool is_number_unsigned() const { return Node().kind == Tree::Kind::Unsigned; }
    bool is_number_integer() const { return is_number_unsigned() || Node().kind == Tree::Kind::Integer; }
    bool is_number_float() const { return Node().kind == Tree::Kind::Float; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    bool is_string() const { return Node().kind == Tree::Kind::String; }
    bool is_array() const { return Node().kind == Tree::Kind::Array; }
    bool is_object() const { return Node().kind == Tree::Kind::Object; }
    bool Bool() const { return Node().boolean; }
    std::uint64_t Unsigned() const { return Node().u; }
    std::int64_t Integer() const { return is_number_unsigned() ? static_cast<std::int64_t>(Node().u) : Node().i; }
    double Double() const {
        switch (Node().kind) {
            case Tree::Kind::Unsigned: return static_cast<double>(Node().u);
            case Tree::Kind::Integer: return static_cast<double>(Node().i);
            default: return Node().d;
        }
    }
    std::string_view Text() const { return Node().text; }
    std::size_t size() const { return Node().count; }
    TreeValue operator[](std::size_t i) const {
        return {*tree_, tree_->LinkAt(Node().first + static_cast<std::uint32_t>(i)).node};
    }
    // The member's value (the last one when the name repeats, as the general document keeps).
    std::optional<TreeValue> Member(std::string_view name) const {
        std::optional<TreeValue> found;
        for (std::uint32_t l = Node().first; l < Node().first + Node().count; ++l)
            if (tree_->LinkAt(l).key == name) found.emplace(*tree_, tree_->LinkAt(l).node);
        return found;
    }

private:
    const Tree::Node& Node() const { return tree_->At(n_); }
    const Tree* tree_;
    std::uint32_t n_;
};

// The general document, asked the same questions.
class JsonValue {
public:
    explicit JsonValue(const Json& j) : j_(&j) {}
    bool is_null() const { return j_->is_null(); }
    bool is_boolean() const { return j_->is_boolean(); }
    bool is_number_unsigned() const { return j_->is_number_unsigned(); }
    bool is_number_integer() const { return j_->is_number_integer(); }
    bool is_number_float() const { return j_->is_number_float(); }
    bool is_number() const { return j_->is_number(); }
    bool is_string() const { return j_->is_string(); }
    bool is_array() const { return j_->is_array(); }
    bool is_object() const { return j_->is_object(); }
    bool Bool() const { return j_->get<bool>(); }
    std::uint64_t Unsigned() const { return j_->get<std::uint64_t>(); }
    std::int64_t Integer() const { return j_->get<std::int64_t>(); }
    double Double() const { return j_->get<double>(); }
    std::string_view Text() const { return j_->get_ref<const std::string&>(); }
    std::size_t size() const { return j_->size(); }
    JsonValue operator[](std::size_t i) const { return JsonValue((*j_)[i]); }
    std::optional<JsonValue> Member(std::string_view name) const {
        auto it = j_->find(name);
        if (it == j_->end()) return std::nullopt;
        return JsonValue(*it);
    }

private:
    const Json* j_;
};

template <class T, class V> bool FitInteger(const V& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto u = j.Unsigned();
        if (u > static_cast<std::uint64_t>(L::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.Integer();
        if constexpr (L::is_signed) {
            if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max())) return false;
        } else {
            if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.Double();
        if (d != std::floor(d) || d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0)
            return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

template <class T, class V> bool ReadInteger(const Storage& s, void* address, const V& j) {
    T v{};
    if (!FitInteger(j, v)) return false;
    s.set(address, Value(v));
    return true;
}

template <class T, class V> bool ReadFloating(const Storage& s, void* address, const V& j) {
    T v{};
    if (j.is_number()) {
        double d = j.Double();
        // What rounds beyond the type's range reads as infinity, as a float conversion does: from
        // half a unit past the largest value on (the largest float's own text is a little above
        // it and still reads as that value).
        using Limits = std::numeric_limits<T>;
        const double overflow = std::ldexp(1.0, Limits::max_exponent) -
                                std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
        if (std::fabs(d) >= overflow)
            v = std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(d > 0 ? 1 : -1));
        else
            v = static_cast<T>(d);
    } else if (j.is_string()) {
        const std::string_view text = j.Text();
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

template <class V> void ReadObject(const TypeInfo& type, void* instance, const V& j);

template <class V> void ReadStored(const Storage& s, void* address, const V& j) {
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
                    if (j.is_boolean()) s.set(address, Value(j.Bool()));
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
                    if (j.is_string()) {
                        // A text held as itself is assigned in place, without a Value between.
                        if (s.set == StorageOf<std::string>().set)
                            static_cast<std::string*>(address)->assign(j.Text());
                        else
                            s.set(address, Value(std::string(j.Text())));
                    }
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

template <class V> void ReadObject(const TypeInfo& type, void* instance, const V& j) {
    if (!instance) return;
    ForEachStoredField(type, instance, [&](const StoredField& entry, void* address) {
        if (auto member = j.Member(entry.field->Name())) ReadStored(*entry.storage, address, *member);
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
    // Each thread keeps one tree, so that its memory is reused from one read to the next rather
    // than asked for (and faulted in) again; a read from inside a read (a callback) has its own.
    struct KeptTree {
        Tree tree;
        bool inUse = false;
    };
    KeptTree* const kept = ThreadKept<KeptTree>();
    std::optional<Tree> own;
    const bool reuse = kept && !kept->inUse;
    Tree& tree = reuse ? kept->tree : own.emplace();
    struct Hold {
        KeptTree* kept;
        ~Hold() {
            if (!kept) return;
            kept->tree.Trim();
            kept->inUse = false;
        }
    } hold{reuse ? kept : nullptr};
    if (reuse) kept->inUse = true;
    if (tree.Parse(text)) {
        const TreeValue root(tree, 0);
        if (!root.is_object()) throw ArgumentException("JSON must represent an object type.");
        ReadObject(type, instance, root);
        return;
    }
    Json j;
    try {
        j = ReadJson(text);
    } catch (const JsonReadError& e) {
        // A number out of range is malformed data like any other.
        throw ArgumentException(std::string("JSON parse error: ") + e.what());
    }
    if (!j.is_object()) throw ArgumentException("JSON must represent an object type.");
    ReadObject(type, instance, JsonValue(j));
}

std::shared_ptr<Object> JsonUtility::FromJson(std::string_view text, const TypeInfo& type) {
    if (IsBlank(text)) return nullptr;
    std::shared_ptr<Object> made = type.CreateInstance();
    FromJsonOverwrite(text, type, type.FromObject(made.get()));
    return made;
}

}  // namespace rt
