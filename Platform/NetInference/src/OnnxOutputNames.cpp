/*
 * Walks the protocol-buffer encoding of an ONNX model three levels deep, from model to graph to
 * output entry, and collects the name of each output. A Fields cursor covers one message; a
 * length-delimited field comes back as a pointer into the same buffer, and the next level's cursor
 * is built on it, so the buffer must stay alive for the whole walk and only the names are copied.
 * Fields of no interest are stepped over by their wire type. Next returns false both at the end
 * and on damage, so every level asks Failed after its loop, and damage found at one level empties
 * the whole result.
 */
#include "OnnxOutputNames.h"

#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// Field numbers of the ONNX messages: ModelProto.graph, GraphProto.output, ValueInfoProto.name.
constexpr std::uint64_t MODEL_GRAPH = 7;
constexpr std::uint64_t GRAPH_OUTPUT = 12;
constexpr std::uint64_t VALUE_INFO_NAME = 1;

// Wire types of the protocol-buffer encoding.
constexpr std::uint64_t WIRE_VARINT = 0;
constexpr std::uint64_t WIRE_FIXED64 = 1;
constexpr std::uint64_t WIRE_LENGTH = 2;
constexpr std::uint64_t WIRE_FIXED32 = 5;

// One message's bytes, read field by field.
class Fields
{
public:
    Fields(const char* data, std::size_t size)
        : m_at(reinterpret_cast<const std::uint8_t*>(data)), m_end(m_at + size)
    {
    }

    // The next field: its number, and its bytes when it is length-delimited. False at the end and for
    // damaged data (then Failed is true).
    bool Next(std::uint64_t& number, const char*& bytes, std::size_t& length)
    {
        if (m_at == m_end)
            return false;
        std::uint64_t key = 0;
        if (!Varint(key))
            return Fail();
        // The key holds the field number above three bits of wire type: key 58 gives 58 >> 3 = 7,
        // the graph, and 58 & 7 = 2, length-delimited.
        number = key >> 3;
        bytes = nullptr;
        length = 0;
        switch (key & 7) {
            case WIRE_VARINT: {
                std::uint64_t ignored = 0;
                return Varint(ignored) || Fail();
            }
            case WIRE_FIXED64:
                return Skip(8) || Fail();
            case WIRE_FIXED32:
                return Skip(4) || Fail();
            case WIRE_LENGTH: {
                std::uint64_t size = 0;
                // The size is compared with the bytes left before m_at moves, so a huge length
                // fails here instead of carrying the cursor past the end.
                if (!Varint(size) || size > static_cast<std::uint64_t>(m_end - m_at))
                    return Fail();
                bytes = reinterpret_cast<const char*>(m_at);
                length = static_cast<std::size_t>(size);
                m_at += size;
                return true;
            }
            default:
                return Fail();
        }
    }

    bool Failed() const { return m_failed; }

private:
    bool Varint(std::uint64_t& value)
    {
        value = 0;
        // Seven bits per byte, lowest group first, until a byte without the high bit: 0xAC 0x02
        // gives 44 + (2 << 7) = 300. The shift limit allows ten bytes; a longer number fails, as
        // does one cut off by the end.
        for (int shift = 0; shift < 64 && m_at != m_end; shift += 7) {
            const std::uint8_t byte = *m_at++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    bool Skip(std::size_t count)
    {
        if (count > static_cast<std::size_t>(m_end - m_at))
            return false;
        m_at += count;
        return true;
    }

    bool Fail()
    {
        m_failed = true;
        return false;
    }

    // Must stay declared before m_end, which the constructor computes from it: members are
    // initialised in declaration order.
    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    bool m_failed = false;
};

}  // namespace

std::vector<std::string> OnnxOutputNames(const char* data, std::size_t size)
{
    std::vector<std::string> names;
    Fields model(data, size);
    std::uint64_t number = 0;
    const char* bytes = nullptr;
    std::size_t length = 0;
    while (model.Next(number, bytes, length)) {
        // A matching number with another wire type leaves bytes null and is passed over, not
        // opened as a message.
        if (number != MODEL_GRAPH || !bytes)
            continue;
        Fields graph(bytes, length);
        const char* outputBytes = nullptr;
        std::size_t outputLength = 0;
        while (graph.Next(number, outputBytes, outputLength)) {
            if (number != GRAPH_OUTPUT || !outputBytes)
                continue;
            Fields output(outputBytes, outputLength);
            const char* nameBytes = nullptr;
            std::size_t nameLength = 0;
            while (output.Next(number, nameBytes, nameLength)) {
                if (number == VALUE_INFO_NAME && nameBytes)
                    names.emplace_back(nameBytes, nameLength);
            }
            if (output.Failed())
                return {};
        }
        if (graph.Failed())
            return {};
    }
    if (model.Failed())
        return {};
    return names;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
