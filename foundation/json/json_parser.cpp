// The lenient text parser behind JSONNode::Parse.
#include <array>
#include <vector>

#include "foundation/json/json_array.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_node.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"
#include "foundation/json/string_builder_pool.h"
#include "platform/runtime/utf.h"

namespace Quorim {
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

class Parser {
public:
    explicit Parser(std::string& token) : m_Token(token) {}

    JSONNodePtr Run(std::string_view text) {
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char c = text[i];
            const auto& stops = m_InQuotes ? kStopInside : kStopOutside;
            if (!stops[static_cast<unsigned char>(c)]) {
                std::size_t end = i + 1;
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
                    m_Name = m_Token;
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
        return m_Context;
    }

private:
    void Open(bool object) {
        if (m_Stack.size() >= kMaxDepth) throw JSONParseException("JSON Parse: Nesting is too deep.");
        JSONNodePtr node;
        if (object) {
            node = std::make_shared<JSONObject>();
        } else {
            node = std::make_shared<JSONArray>();
        }
        m_Stack.push_back(node);
        if (!JSONNode::IsNullLike(m_Context)) m_Context->Add(m_Name, node);
        m_Name.clear();
        m_Token.clear();
        m_Context = std::move(node);
    }

    void Close() {
        if (m_Stack.empty()) throw JSONParseException("JSON Parse: Too many closing brackets");
        m_Stack.pop_back();
        if (!m_Token.empty() || m_Quoted) Element();
        m_Quoted = false;
        m_Name.clear();
        m_Token.clear();
        if (!m_Stack.empty()) m_Context = m_Stack.back();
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
            m_Context->Add(m_Name, std::make_shared<JSONString>(m_Token));
            return;
        }
        if (m_Token.size() == 4 || m_Token.size() == 5) {
            bool flag = false;
            if (JsonText::TryParseBool(m_Token, flag) && m_Token.find_first_of(" \t\v\f\r\n") == std::string::npos) {
                m_Context->Add(m_Name, std::make_shared<JSONBool>(flag));
                return;
            }
            if (IsNullWord(m_Token)) return;
        }
        double number = 0;
        if (JsonText::TryParseDouble(m_Token, number)) {
            m_Context->Add(m_Name, std::make_shared<JSONNumber>(number));
        } else {
            m_Context->Add(m_Name, std::make_shared<JSONString>(m_Token));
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
    std::string m_Name;
    std::vector<JSONNodePtr> m_Stack;
    JSONNodePtr m_Context;
    bool m_InQuotes = false;
    bool m_Quoted = false;
};

}  // namespace

JSONNodePtr JSONNode::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    PooledStringBuilder token;
    Parser parser(*token);
    return parser.Run(text);
}

}  // namespace Quorim
