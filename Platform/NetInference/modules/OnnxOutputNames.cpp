/*
 * Reads a few facts out of an ONNX model's protocol-buffer bytes without a generated parser: the
 * output names and the shape of the first input that is no weight. Fields steps through one
 * message and gives each nested message as a pointer and length into the same data. The functions
 * open another Fields over that range, going down from the model to its graph and on to names and
 * dimensions. Next returns false both at the end and on damage, and Failed tells the two apart.
 */
#include "OnnxOutputNames.h"

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// Field numbers of the ONNX messages: ModelProto.graph, GraphProto.output, ValueInfoProto.name.
constexpr std::uint64_t MODEL_GRAPH = 7;
constexpr std::uint64_t GRAPH_OUTPUT = 12;
constexpr std::uint64_t VALUE_INFO_NAME = 1;
// GraphProto.initializer, GraphProto.input, TensorProto.name, ValueInfoProto.type, TypeProto.tensor_type,
// TypeProto.Tensor.shape, TensorShapeProto.dim, Dimension.dim_value.
constexpr std::uint64_t GRAPH_INITIALIZER = 5;
constexpr std::uint64_t GRAPH_INPUT = 11;
constexpr std::uint64_t TENSOR_NAME = 8;
constexpr std::uint64_t VALUE_INFO_TYPE = 2;
constexpr std::uint64_t TYPE_TENSOR = 1;
constexpr std::uint64_t TENSOR_TYPE_SHAPE = 2;
constexpr std::uint64_t SHAPE_DIM = 1;
constexpr std::uint64_t DIM_VALUE = 1;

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
        std::uint64_t value = 0;
        return Next(number, bytes, length, value);
    }

    // As above; value receives a varint field's value (0 for the other kinds).
    bool Next(std::uint64_t& number, const char*& bytes, std::size_t& length, std::uint64_t& value)
    {
        value = 0;
        if (m_at == m_end)
            return false;
        std::uint64_t key = 0;
        if (!Varint(key))
            return Fail();
        // The key holds the field number above three bits of wire type: 0x3A is 58, so field 7 of
        // type 2, which in the model message is the graph.
        number = key >> 3;
        bytes = nullptr;
        length = 0;
        switch (key & 7) {
            case WIRE_VARINT:
                return Varint(value) || Fail();
            case WIRE_FIXED64:
                // Fixed-size values are passed over without being reported, and value stays 0.
                return Skip(8) || Fail();
            case WIRE_FIXED32:
                return Skip(4) || Fail();
            case WIRE_LENGTH: {
                std::uint64_t size = 0;
                // The size is compared with the bytes left before the pointer moves, so a damaged
                // length cannot carry m_at past m_end.
                if (!Varint(size) || size > static_cast<std::uint64_t>(m_end - m_at))
                    return Fail();
                bytes = reinterpret_cast<const char*>(m_at);
                length = static_cast<std::size_t>(size);
                m_at += size;
                return true;
            }
            // The group wire types 3 and 4 end up here too and count as damage.
            default:
                return Fail();
        }
    }

    bool Failed() const { return m_failed; }

private:
    bool Varint(std::uint64_t& value)
    {
        value = 0;
        // Seven bits a byte, lowest first, until a byte without the top bit: E0 01 gives 96 + 128
        // = 224. When ten bytes or the end of the data pass without such a byte, the number counts
        // as damaged.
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

    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    bool m_failed = false;
};

// The sub-message of the given field number; false when there is none (or the bytes are damaged).
bool FindField(const char* data, std::size_t size, std::uint64_t wanted, const char*& bytes,
               std::size_t& length)
{
    Fields fields(data, size);
    std::uint64_t number = 0;
    const char* at = nullptr;
    std::size_t count = 0;
    while (fields.Next(number, at, count)) {
        // Varint and fixed-size fields leave the pointer null, so a field with the wanted number
        // but another wire type is passed over. The first match wins.
        if (number == wanted && at) {
            bytes = at;
            length = count;
            return true;
        }
    }
    return false;
}

// The dimensions of a ValueInfoProto's tensor type, 0 for the dynamic ones; empty without a shape.
std::vector<std::int64_t> ValueInfoShape(const char* data, std::size_t size)
{
    const char* type = nullptr;
    std::size_t typeLength = 0;
    const char* tensor = nullptr;
    std::size_t tensorLength = 0;
    const char* shape = nullptr;
    std::size_t shapeLength = 0;
    // Each step searches inside the message the step before it found, so the order matters; a type
    // that is no tensor or has no shape ends the chain.
    if (!FindField(data, size, VALUE_INFO_TYPE, type, typeLength) ||
        !FindField(type, typeLength, TYPE_TENSOR, tensor, tensorLength) ||
        !FindField(tensor, tensorLength, TENSOR_TYPE_SHAPE, shape, shapeLength))
        return {};
    std::vector<std::int64_t> dims;
    Fields fields(shape, shapeLength);
    std::uint64_t number = 0;
    const char* dim = nullptr;
    std::size_t dimLength = 0;
    while (fields.Next(number, dim, dimLength)) {
        if (number != SHAPE_DIM || !dim)
            continue;
        std::int64_t extent = 0;
        Fields dimension(dim, dimLength);
        const char* ignored = nullptr;
        std::size_t ignoredLength = 0;
        std::uint64_t value = 0;
        // This loop overwrites number, which does no harm because the outer Next sets it again
        // before it is tested.
        while (dimension.Next(number, ignored, ignoredLength, value)) {
            // A dimension without a value, such as one with only a symbolic name, stays 0, and so
            // does a negative one, which reads as more than INT64_MAX. Sizes 1, 3, a name and 224
            // give 1, 3, 0, 224.
            if (number == DIM_VALUE && value <= static_cast<std::uint64_t>(INT64_MAX))
                extent = static_cast<std::int64_t>(value);
        }
        if (dimension.Failed())
            return {};
        dims.push_back(extent);
    }
    if (fields.Failed())
        return {};
    return dims;
}

}  // namespace

std::vector<std::int64_t> OnnxInputShape(const char* data, std::size_t size)
{
    const char* graph = nullptr;
    std::size_t graphLength = 0;
    if (!FindField(data, size, MODEL_GRAPH, graph, graphLength))
        return {};

    // Older files list the initializers among the inputs as well: those are weights, not the input.
    std::vector<std::string> weights;
    // The weights are gathered in a pass of their own before any input is judged, since the
    // encoding does not promise that initializers come first.
    Fields fields(graph, graphLength);
    std::uint64_t number = 0;
    const char* bytes = nullptr;
    std::size_t length = 0;
    while (fields.Next(number, bytes, length)) {
        if (number != GRAPH_INITIALIZER || !bytes)
            continue;
        Fields tensor(bytes, length);
        const char* name = nullptr;
        std::size_t nameLength = 0;
        while (tensor.Next(number, name, nameLength)) {
            if (number == TENSOR_NAME && name)
                weights.emplace_back(name, nameLength);
        }
    }
    if (fields.Failed())
        return {};

    Fields inputs(graph, graphLength);
    while (inputs.Next(number, bytes, length)) {
        if (number != GRAPH_INPUT || !bytes)
            continue;
        std::string name;
        Fields info(bytes, length);
        const char* nameBytes = nullptr;
        std::size_t nameLength = 0;
        while (info.Next(number, nameBytes, nameLength)) {
            if (number == VALUE_INFO_NAME && nameBytes)
                name.assign(nameBytes, nameLength);
        }
        if (std::find(weights.begin(), weights.end(), name) != weights.end())
            continue;
        // The first input that is no weight decides, even when it has no shape: with inputs w and
        // x and an initializer w, the shape of x is returned.
        return ValueInfoShape(bytes, length);
    }
    return {};
}

std::vector<std::string> OnnxOutputNames(const char* data, std::size_t size)
{
    std::vector<std::string> names;
    Fields model(data, size);
    std::uint64_t number = 0;
    const char* bytes = nullptr;
    std::size_t length = 0;
    while (model.Next(number, bytes, length)) {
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
            // Damage drops the names already read as well, so that the caller gets the whole list
            // or none; BuildNetwork then falls back to OpenCV's names.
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
