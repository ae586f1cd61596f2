// The lenient text parser behind JSONNode::Parse.
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "foundation/json/json_array.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_node.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"
#include "foundation/json/node_arena.h"
#include "foundation/json/string_builder_pool.h"
#include "platform/runtime/utf.h"

namespace Quorim {

namespace detail {
// The parser's own way into the containers: it knows each node's kind, so the checks that Add
// makes of any node (null-like, empty text, through virtual calls) are made once, in the parser.
struct ParsedTree {
    // A container's members, gathered while it was open, moved in at its close: one allocation
    // for the list instead of its growth step by step.
    static void Fill(JSONArray& array, std::vector<JSONObject::Member>& pending, std::size_t from) {
        array.m_List.reserve(array.m_List.size() + pending.size() - from);
        for (std::size_t i = from; i < pending.size(); ++i) array.m_List.push_back(std::move(pending[i].second));
    }
    // In order, as Put would add them (a repeated name replaces the earlier value in place). Parsed
    // objects are mostly small, where a scan is cheaper than building the name table here.
    static void Fill(JSONObject& object, std::vector<JSONObject::Member>& pending, std::size_t from) {
        auto& dict = object.m_Dict;
        if (!dict.empty() || object.m_IndexValid || pending.size() - from > kScanLimit) {
            for (std::size_t i = from; i < pending.size(); ++i) object.Put(pending[i].first, std::move(pending[i].second));
            return;
        }
        dict.reserve(pending.size() - from);
        for (std::size_t i = from; i < pending.size(); ++i) {
            auto& [name, node] = pending[i];
            bool replaced = false;
            for (auto& member : dict) {
                if (member.first == name) {
                    member.second = std::move(node);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) dict.emplace_back(std::move(name), std::move(node));
        }
    }
    static void Append(JSONArray& array, JSONNodePtr&& node) { array.m_List.push_back(std::move(node)); }
    static void Put(JSONObject& object, const std::string& name, JSONNodePtr&& node) {
        object.Put(name, std::move(node));
    }

    static constexpr std::size_t kScanLimit = 24;
};
}  // namespace detail

namespace {

// Containers nest no deeper than this. Trees are written, copied and destroyed recursively, so a
// hostile text of a million "[" must be refused here rather than exhaust the stack later.
constexpr std::size_t kMaxDepth = 512;

// Characters that end a plain run of token text, outside and inside quotes.
constexpr auto MakeTable(bool quoted) {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("\"\\\r\n")) table[c] = true;
    if (!quoted) {
        for (unsigned char c : std::string_view("{}[]:, \t")) table[c] = true;
    }
    return table;
}
constexpr auto kStopOutside = MakeTable(false);
constexpr auto kStopInside = MakeTable(true);

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at text[at..at+4), or -1.
int ReadHex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    int code = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

// Handles a "\u" escape whose "u" is at text[i]; returns the index of its last character. A
// surrogate pair written as two escapes becomes one character; a lone surrogate, which UTF-8
// cannot hold, becomes U+FFFD.
std::size_t AppendUnicodeEscape(std::string_view text, std::size_t i, std::string& token) {
    const int code = ReadHex4(text, i + 1);
    if (code < 0) throw JSONParseException("JSON Parse: Bad unicode escape.");
    std::size_t last = i + 4;
    auto value = static_cast<char32_t>(code);
    if (value >= 0xD800 && value <= 0xDBFF) {
        const bool pair = last + 2 < text.size() && text[last + 1] == '\\' && text[last + 2] == 'u';
        const int low = pair ? ReadHex4(text, last + 3) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
            last += 6;
        }
    }
    rt::AppendUtf8(token, value);  // a surrogate left alone becomes U+FFFD
    return last;
}

// An open container. It is held by its parent's members (or the parser's root) already; `keep`
// holds one that nothing else does (a container under an empty name, which is not kept), so
// that its own members still have somewhere to go.
struct OpenContainer {
    JSONNode* node;
    JSONNodePtr keep;
};

struct Scratch {
    std::vector<OpenContainer> stack;
    std::vector<JSONObject::Member> pending;
    std::vector<std::size_t> starts;

    static Scratch& Local() {
        thread_local Scratch scratch;
        return scratch;
    }
};

// Where a run of token text from `at` may end: a position at or before the first character that
// stops it (the table decides; inside quotes '"', '\\', '\r', '\n'; outside those and the
// structural characters and blanks), found sixteen characters at a time where the processor allows
// (texts are mostly long runs without escapes, numbers runs of digits); the caller's scan goes on
// from there. Outside quotes the check is a superset ('|' and the control characters stop it too),
// which the caller's scan passes over.
template <bool Quoted> std::size_t RunEnd(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
    const auto stops = [](const char* from) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i quote = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"'));
        __m128i hits;
        if constexpr (Quoted) {
            hits = _mm_or_si128(_mm_or_si128(quote, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
                                _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
        } else {
            // Blanks and line breaks are at or below ' '; '[' '{' and ']' '}' and '\\' '|' differ
            // by the one bit 0x20.
            const __m128i blank = _mm_set1_epi8(' ');
            const __m128i folded = _mm_or_si128(chunk, _mm_set1_epi8(0x20));
            hits = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(chunk, blank), blank), quote),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(',')),
                                          _mm_cmpeq_epi8(chunk, _mm_set1_epi8(':'))),
                             _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                                       _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))),
                                          _mm_cmpeq_epi8(folded, _mm_set1_epi8('|')))));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    const std::size_t n = text.size();
    while (at + 16 <= n) {
        if (const unsigned mask = stops(text.data() + at)) return at + static_cast<std::size_t>(__builtin_ctz(mask));
        at += 16;
    }
    if (at < n && n >= 16) {
        // The rest, under sixteen, as the end of the last sixteen characters.
        const unsigned mask = stops(text.data() + n - 16) >> (at - (n - 16));
        return mask ? at + static_cast<std::size_t>(__builtin_ctz(mask)) : n;
    }
#else
    (void)text;
#endif
    return at;
}

class Parser {
public:
    // The nodes come from one arena sized from the text (a node takes a few bytes per byte of text).
    Parser(std::string& token, std::size_t textSize)
        : m_Token(token), m_Arena{detail::NodeArena::Create(textSize * 4)}, m_Nodes(m_Arena.arena) {
        m_Nodes.Arena()->BeginBuilding();
    }
    // What is left after a refused text goes now rather than at the thread's next parse.
    ~Parser() {
        m_Stack.clear();
        m_Pending.clear();
        m_Starts.clear();
        m_Nodes.Arena()->EndBuilding();
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    JSONNodePtr Run(std::string_view text) {
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char c = text[i];
            const auto& stops = m_InQuotes ? kStopInside : kStopOutside;
            if (!stops[static_cast<unsigned char>(c)]) {
                std::size_t end = m_InQuotes ? RunEnd<true>(text, i + 1) : RunEnd<false>(text, i + 1);
                while (end < n && !stops[static_cast<unsigned char>(text[end])]) ++end;
                m_Token.append(text.data() + i, end - i);
                i = end - 1;
                continue;
            }
            switch (c) {
                case '{':
                case '[':
                    if (m_InQuotes) {
                        m_Token += c;
                        break;
                    }
                    Open(c == '{');
                    break;
                case '}':
                case ']':
                    if (m_InQuotes) {
                        m_Token += c;
                        break;
                    }
                    Close();
                    break;
                case ':':
                    if (m_InQuotes) {
                        m_Token += c;
                        break;
                    }
                    m_Name.swap(m_Token);  // the name's text without a copy
                    m_Token.clear();
                    m_Quoted = false;
                    break;
                case ',':
                    if (m_InQuotes) {
                        m_Token += c;
                        break;
                    }
                    if (!m_Token.empty() || m_Quoted) Element();
                    m_Name.clear();
                    m_Token.clear();
                    m_Quoted = false;
                    break;
                case '"':
                    m_InQuotes = !m_InQuotes;
                    if (m_InQuotes) m_Quoted = true;
                    break;
                case '\r':
                case '\n':
                    break;
                case ' ':
                case '\t':
                    if (m_InQuotes) m_Token += c;
                    break;
                case '\\':
                    ++i;
                    if (m_InQuotes) {
                        if (i >= n) throw JSONParseException("JSON Parse: Quotation marks seems to be messed up.");
                        i = Escape(text, i);
                    }
                    break;
                default:
                    m_Token += c;
                    break;
            }
        }
        if (m_InQuotes) throw JSONParseException("JSON Parse: Quotation marks seems to be messed up.");
        // Nodes are handed around as plain pointers while parsing (their holds are counted
        // atomically, and a parse would otherwise take and give back several per container).
        return m_Context ? m_Context->shared_from_this() : nullptr;
    }

private:
    template <class N, class... A> std::shared_ptr<N> Make(A&&... args) {
        return std::allocate_shared<N>(m_Nodes, std::forward<A>(args)...);
    }

    void Open(bool object) {
        if (m_Stack.size() >= kMaxDepth) throw JSONParseException("JSON Parse: Nesting is too deep.");
        JSONNodePtr node;
        if (object) {
            node = Make<JSONObject>();
        } else {
            node = Make<JSONArray>();
        }
        JSONNode* const opened = node.get();
        if (m_Context) {
            AddToContext(std::move(node), false);  // leaves the node where it is not kept
        } else {
            m_Root = std::move(node);
        }
        m_Stack.push_back({opened, std::move(node)});
        m_Starts.push_back(m_Pending.size());
        m_Name.clear();
        m_Token.clear();
        SetContext(opened);
    }

    void SetContext(JSONNode* node) {
        m_Context = node;
        const bool object = m_Context->Tag() == JSONNODE_TYPE::Object;
        m_Object = object ? static_cast<JSONObject*>(m_Context) : nullptr;
        m_Array = object ? nullptr : static_cast<JSONArray*>(m_Context);
    }

    // What JSONObject::Add and JSONArray::Add keep of a node that is not null-like: an object
    // drops a member without a name or with an empty text.
    void AddToContext(JSONNodePtr&& node, bool emptyText) {
        // While the context is open its members wait in m_Pending; a root already closed (text
        // after it) takes them straight away.
        const bool open = !m_Stack.empty();
        if (m_Array) {
            if (open) {
                m_Pending.emplace_back(std::string(), std::move(node));
            } else {
                detail::ParsedTree::Append(*m_Array, std::move(node));
            }
        } else if (!m_Name.empty() && !emptyText) {
            if (open) {
                // A copy: the name's buffer stays with the parser (moving it would hand a builder's
                // capacity to a short name and leave the builder to grow again).
                m_Pending.emplace_back(m_Name, std::move(node));
                m_Name.clear();
            } else {
                detail::ParsedTree::Put(*m_Object, m_Name, std::move(node));
            }
        }
    }

    void Close() {
        if (m_Stack.empty()) throw JSONParseException("JSON Parse: Too many closing brackets");
        if (!m_Token.empty() || m_Quoted) Element();
        const std::size_t from = m_Starts.back();
        if (m_Array) {
            detail::ParsedTree::Fill(*m_Array, m_Pending, from);
        } else {
            detail::ParsedTree::Fill(*m_Object, m_Pending, from);
        }
        m_Pending.resize(from);
        m_Starts.pop_back();
        // A container that was not kept and closes the text stays the context, and so what is
        // given back: the parser holds it from here.
        if (m_Stack.size() == 1 && m_Stack.back().keep) m_Root = std::move(m_Stack.back().keep);
        m_Stack.pop_back();
        m_Quoted = false;
        m_Name.clear();
        m_Token.clear();
        if (!m_Stack.empty()) SetContext(m_Stack.back().node);
    }

    // The escape whose letter is at text[i]; returns the index of the escape's last character.
    std::size_t Escape(std::string_view text, std::size_t i) {
        switch (text[i]) {
            case 'b': m_Token += '\b'; break;
            case 'f': m_Token += '\f'; break;
            case 'n': m_Token += '\n'; break;
            case 'r': m_Token += '\r'; break;
            case 't': m_Token += '\t'; break;
            case 'u': return AppendUnicodeEscape(text, i, m_Token);
            default: m_Token += text[i]; break;
        }
        return i;
    }

    // Turns the current token into a node and adds it to the current container.
    void Element() {
        if (!m_Context) throw JSONParseException("JSON Parse: Value outside any object or array.");
        if (m_Quoted) {
            AddToContext(Make<JSONString>(m_Token), m_Token.empty());
            return;
        }
        if (m_Token.size() == 4 || m_Token.size() == 5) {
            bool flag = false;
            if (JsonText::TryParseBool(m_Token, flag) && m_Token.find_first_of(" \t\v\f\r\n") == std::string::npos) {
                AddToContext(Make<JSONBool>(flag), false);
                return;
            }
            if (IsNullWord(m_Token)) return;
        }
        double number = 0;
        if (JsonText::TryParseDouble(m_Token, number)) {
            AddToContext(Make<JSONNumber>(number), false);
        } else {
            AddToContext(Make<JSONString>(m_Token), m_Token.empty());
        }
    }

    static bool IsNullWord(std::string_view token) {
        if (token.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            char c = token[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != "null"[i]) return false;
        }
        return true;
    }

    std::string& m_Token;
    // The parser's own hold of the arena, given back last, after every node it still holds.
    struct ArenaHold {
        detail::NodeArena* arena;
        ~ArenaHold() { arena->Release(); }
    } m_Arena;
    detail::ArenaAllocator<JSONNode> m_Nodes;
    std::string m_Name;
    // The open containers, and their members gathered so far, innermost last (m_Starts holds
    // where each one's begin); kept from parse to parse on the thread, as the parse calls nothing
    // that could parse again.
    Scratch& m_Scratch = Scratch::Local();
    std::vector<OpenContainer>& m_Stack = m_Scratch.stack;
    std::vector<JSONObject::Member>& m_Pending = m_Scratch.pending;
    std::vector<std::size_t>& m_Starts = m_Scratch.starts;
    // The first container (or the last one not kept that closed the text), which holds the rest.
    JSONNodePtr m_Root;
    JSONNode* m_Context = nullptr;
    // The context's own kind (one of the two is set once a container is open).
    JSONObject* m_Object = nullptr;
    JSONArray* m_Array = nullptr;
    bool m_InQuotes = false;
    bool m_Quoted = false;
};

}  // namespace

JSONNodePtr JSONNode::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    PooledStringBuilder token;
    Parser parser(*token, text.size());
    return parser.Run(text);
}

}  // namespace Quorim
