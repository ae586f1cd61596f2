#pragma once
// The binary form of a JSON tree: each node is a one-byte kind tag (its JSONNODE_TYPE value), then
// array: item count (int32 little-endian) and the items; object: member count and per member the
// name and the node; string: its text; number: 8-byte little-endian double; bool: one byte.
// Texts are UTF-8 with their byte length first as a 7-bit-group variable-length integer.
//
// Threading: a writer or reader is used by one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorim {

class JSONBinaryWriter {
public:
    void WriteByte(std::uint8_t value) { m_Data.push_back(static_cast<char>(value)); }
    void WriteInt32(std::int32_t value);
    void WriteDouble(double value);
    void WriteString(std::string_view text);

    const std::string& Data() const { return m_Data; }

private:
    std::string m_Data;
};

// Reads the form above; truncated or malformed data throws JSONParseException.
class JSONBinaryReader {
public:
    explicit JSONBinaryReader(std::string_view data) : m_Data(data) {}

    std::uint8_t ReadByte();
    std::int32_t ReadInt32();
    double ReadDouble();
    std::string ReadString();

    // Nesting depth of the node being read; guards against stack exhaustion on hostile data.
    int depth = 0;

private:
    std::string_view Take(std::size_t count);

    std::string_view m_Data;
    std::size_t m_Position = 0;
};

}  // namespace Quorim
