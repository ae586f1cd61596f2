#include "foundation/json/json_binary.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "foundation/json/json_array.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_node.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"
#include "foundation/json/json_string.h"
#include "platform/runtime/base64.h"

namespace Quorim {
namespace {

// Same bound as the text parser: reading recurses once per level.
constexpr int kMaxDepth = 512;

const char* TagName(std::uint8_t tag) {
    switch (static_cast<JSONNODE_TYPE>(tag)) {
        case JSONNODE_TYPE::Array: return "Array";
        case JSONNODE_TYPE::Object: return "Object";
        case JSONNODE_TYPE::String: return "String";
        case JSONNODE_TYPE::Number: return "Number";
        case JSONNODE_TYPE::NullValue: return "NullValue";
        case JSONNODE_TYPE::Boolean: return "Boolean";
        case JSONNODE_TYPE::None: return "None";
        case JSONNODE_TYPE::Binary: return "Binary";
    }
    return nullptr;
}

[[noreturn]] void ThrowCompressed() {
    throw std::runtime_error("The compressed JSON functions are not available in this build.");
}

}  // namespace

void JSONBinaryWriter::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<std::uint8_t>(bits >> shift));
}

void JSONBinaryWriter::WriteDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) WriteByte(static_cast<std::uint8_t>(bits >> shift));
}

void JSONBinaryWriter::WriteString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        WriteByte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(length));
    m_Data.append(text);
}

std::string_view JSONBinaryReader::Take(std::size_t count) {
    if (count > m_Data.size() - m_Position) throw JSONParseException("Error deserializing JSON. Unexpected end of data.");
    std::string_view bytes = m_Data.substr(m_Position, count);
    m_Position += count;
    return bytes;
}

std::uint8_t JSONBinaryReader::ReadByte() { return static_cast<std::uint8_t>(Take(1)[0]); }

std::int32_t JSONBinaryReader::ReadInt32() {
    const std::string_view bytes = Take(4);
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(bits);
}

double JSONBinaryReader::ReadDouble() {
    const std::string_view bytes = Take(8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return std::bit_cast<double>(bits);
}

std::string JSONBinaryReader::ReadString() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) throw JSONParseException("Error deserializing JSON. Bad text length.");
        const std::uint8_t byte = ReadByte();
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return std::string(Take(length));
}

JSONNodePtr JSONNode::Deserialize(JSONBinaryReader& reader) {
    const std::uint8_t tag = reader.ReadByte();
    switch (static_cast<JSONNODE_TYPE>(tag)) {
        case JSONNODE_TYPE::Array:
        case JSONNODE_TYPE::Object: {
            if (reader.depth >= kMaxDepth) throw JSONParseException("Error deserializing JSON. Nesting is too deep.");
            const bool object = tag == static_cast<std::uint8_t>(JSONNODE_TYPE::Object);
            JSONNodePtr container;
            if (object) {
                container = std::make_shared<JSONObject>();
            } else {
                container = std::make_shared<JSONArray>();
            }
            const std::int32_t count = reader.ReadInt32();
            ++reader.depth;
            for (std::int32_t i = 0; i < count; ++i) {
                if (object) {
                    const std::string name = reader.ReadString();
                    container->Add(name, Deserialize(reader));
                } else {
                    container->Add(Deserialize(reader));
                }
            }
            --reader.depth;
            return container;
        }
        case JSONNODE_TYPE::String: return std::make_shared<JSONString>(reader.ReadString());
        case JSONNODE_TYPE::Number: return std::make_shared<JSONNumber>(reader.ReadDouble());
        case JSONNODE_TYPE::Boolean: return std::make_shared<JSONBool>(reader.ReadByte() != 0);
        default: break;
    }
    const char* name = TagName(tag);
    throw JSONParseException(std::string("Error deserializing JSON. Unknown tag: ") +
                             (name ? std::string(name) : std::to_string(tag)));
}

JSONNodePtr JSONNode::Clone() const {
    JSONBinaryWriter writer;
    Serialize(writer);
    JSONBinaryReader reader(writer.Data());
    return Deserialize(reader);
}

void JSONNode::SaveToStream(std::ostream& stream) const {
    JSONBinaryWriter writer;
    Serialize(writer);
    stream.write(writer.Data().data(), static_cast<std::streamsize>(writer.Data().size()));
}

void JSONNode::SaveToFile(const std::string& path) const {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) throw std::runtime_error("Could not write " + path);
    SaveToStream(stream);
    if (!stream.flush()) throw std::runtime_error("Could not write " + path);
}

JSONNodePtr JSONNode::LoadFromStream(std::istream& stream) {
    const std::string data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    JSONBinaryReader reader(data);
    return Deserialize(reader);
}

JSONNodePtr JSONNode::LoadFromFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw std::runtime_error("Could not read " + path);
    return LoadFromStream(stream);
}

std::string JSONNode::SaveToBase64() const {
    JSONBinaryWriter writer;
    Serialize(writer);
    return rt::Base64Encode(std::string_view(writer.Data()));
}

JSONNodePtr JSONNode::LoadFromBase64(std::string_view base64) {
    std::vector<std::uint8_t> bytes;
    if (!rt::TryBase64Decode(base64, bytes)) throw JSONParseException("Error deserializing JSON. Bad Base64 text.");
    JSONBinaryReader reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return Deserialize(reader);
}

void JSONNode::SaveToCompressedStream(std::ostream&) const { ThrowCompressed(); }
void JSONNode::SaveToCompressedFile(const std::string&) const { ThrowCompressed(); }
std::string JSONNode::SaveToCompressedBase64() const { ThrowCompressed(); }
JSONNodePtr JSONNode::LoadFromCompressedStream(std::istream&) { ThrowCompressed(); }
JSONNodePtr JSONNode::LoadFromCompressedFile(const std::string&) { ThrowCompressed(); }
JSONNodePtr JSONNode::LoadFromCompressedBase64(std::string_view) { ThrowCompressed(); }

}  // namespace Quorim
