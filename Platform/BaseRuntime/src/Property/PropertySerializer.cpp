/*
 * Writes a property tree as JSON and reads it back with names, types and values kept. Serialize
 * wraps the nodes built by WriteNode in an envelope with a schema version; Deserialize reads the
 * whole input, parses it and hands the document to NodeReader, which checks the shape as it
 * descends. Values that a JSON number or string cannot carry exactly are stored as text or base64,
 * so every special case in WriteNode has its counterpart in NodeReader and both must change
 * together.
 */
#include <BaseRuntime/Property/PropertySerializer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Property/Ratio.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <glog/logging.h>
#include <boost/exception/get_error_info.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Zelbor {
namespace Core {
namespace {

// Written into each envelope and compared on reading; raising it makes the reader refuse text
// stored with the old number.
constexpr int kSchemaVersion = 1;
constexpr std::size_t kReadChunk = 64 * 1024;
// Integers below this magnitude are exact as JSON numbers (doubles); larger ones go as text.
constexpr std::uint64_t kExactInDouble = std::uint64_t(1) << 53;

const QString kSchemaVersionKey = QStringLiteral("schemaVersion");
const QString kRootKey = QStringLiteral("root");
const QString kNameKey = QStringLiteral("name");
const QString kTypeKey = QStringLiteral("type");
const QString kValueKey = QStringLiteral("value");
const QString kChildrenKey = QStringLiteral("children");
const QString kBase64Suffix = QStringLiteral("Base64");

// ReadNode finds a type by comparing names over this list, so a type missing here can be written
// but not read back.
const std::array<Property::Type, 8> kAllTypes = {Property::Empty,  Property::Bool,   Property::Int,
                                                 Property::UInt,   Property::Double, Property::Container,
                                                 Property::String, Property::Ratio};

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string ToStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Stores text under key, or as base64 under key + "Base64" when it is not valid UTF-8.
void PutText(QJsonObject& object, const QString& key, const std::string& text)
{
    // Decoding puts replacement characters in place of invalid bytes, so the round trip returns
    // different text exactly when the bytes would be damaged. A name holding the single byte 0xFF
    // therefore goes under "nameBase64".
    const QString unicode = ToQString(text);
    if (ToStdString(unicode) == text)
        object.insert(key, unicode);
    else
        object.insert(key + kBase64Suffix,
                      QString::fromLatin1(QByteArray(text.data(), static_cast<int>(text.size())).toBase64()));
}

template <class T>
std::string NumberToText(T value)
{
    std::array<char, 64> buffer{};
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

template <class T>
bool NumberFromText(const std::string& text, T& value)
{
    // Unlike ParseWhole in Property.cpp, this parses straight into value, which may have changed
    // even when the result is false, as with "12x".
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Turns one property into an object and calls itself for the children. An Int named "n" with value
// 5 becomes {"name":"n","type":"Int","value":5}; an Empty property has no value, and a container
// has "children" instead.
QJsonObject WriteNode(const Property& property)
{
    QJsonObject node;
    PutText(node, kNameKey, property.GetName());
    node.insert(kTypeKey, QString::fromStdString(Property::GetTypeName(property.GetType())));
    switch (property.GetType()) {
        case Property::Empty:
            break;
        case Property::Bool:
            node.insert(kValueKey, property.GetBool());
            break;
        case Property::Int: {
            const std::int64_t value = property.GetInt();
            // Negated as unsigned because the smallest int64 has no positive counterpart; its
            // magnitude comes out as 2^63 without signed overflow.
            const std::uint64_t magnitude =
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            // 9007199254740991 is still written as a number, while 9007199254740992, which is
            // 2^53, goes as text. ReadInteger applies the same bound.
            if (magnitude < kExactInDouble)
                node.insert(kValueKey, static_cast<double>(value));
            else
                node.insert(kValueKey, QString::fromStdString(NumberToText(value)));
            break;
        }
        case Property::UInt: {
            const std::uint64_t value = property.GetUInt();
            if (value < kExactInDouble)
                node.insert(kValueKey, static_cast<double>(value));
            else
                node.insert(kValueKey, QString::fromStdString(NumberToText(value)));
            break;
        }
        case Property::Double: {
            // JSON has no infinities or NaN, and Qt writes -0 as 0: those go as text.
            const double value = property.GetDouble();
            if (std::isfinite(value) && !(value == 0.0 && std::signbit(value)))
                node.insert(kValueKey, value);
            else
                node.insert(kValueKey, QString::fromStdString(NumberToText(value)));
            break;
        }
        case Property::String:
            PutText(node, kValueKey, property.GetString());
            break;
        case Property::Ratio:
            // Kept as text, since turning a ratio such as 1/3 into a JSON number would round it.
            node.insert(kValueKey, QString::fromStdString(StringFromRatio(property.GetRatio())));
            break;
        case Property::Container: {
            QJsonArray children;
            for (std::size_t i = 0; i < property.Count(); ++i)
                children.append(WriteNode(property[i]));
            node.insert(kChildrenKey, children);
            break;
        }
    }
    return node;
}

// Reads a tree back; a text of the wrong shape throws JsonException naming where it went wrong.
class NodeReader
{
public:
    Property ReadRoot(const QJsonDocument& document)
    {
        if (!document.isObject())
            Fail("the document is not an object");
        const QJsonObject envelope = document.object();
        const QJsonValue version = envelope.value(kSchemaVersionKey);
        // A missing version is accepted; one that is present must be a number equal to
        // kSchemaVersion.
        if (!version.isUndefined() && (!version.isDouble() || version.toDouble() != kSchemaVersion))
            Fail("unsupported schemaVersion");
        if (!envelope.contains(kRootKey))
            Fail("no root");
        Property root;
        // Added only after the envelope checks, so their messages carry no path, while errors in
        // nodes start with "root".
        m_path.push_back("root");
        ReadNode(envelope.value(kRootKey), root);
        return root;
    }

private:
    // Fills a property that the caller has just created, which is why an Empty node needs no
    // further work. The name is read first, then the type, which decides what shape the value must
    // have.
    void ReadNode(const QJsonValue& value, Property& property)
    {
        if (!value.isObject())
            Fail("not an object");
        const QJsonObject node = value.toObject();
        property.SetName(ReadText(node, kNameKey));

        // A missing or non-text type gives an empty string, which matches no name and fails as
        // unknown.
        const QString typeName = node.value(kTypeKey).toString();
        Property::Type type = Property::Empty;
        bool known = false;
        for (Property::Type candidate : kAllTypes) {
            if (typeName == QString::fromStdString(Property::GetTypeName(candidate))) {
                type = candidate;
                known = true;
            }
        }
        if (!known)
            Fail("unknown type '" + ToStdString(typeName) + "'");

        const QJsonValue stored = node.value(kValueKey);
        switch (type) {
            case Property::Empty:
                break;
            case Property::Bool:
                if (!stored.isBool())
                    Fail("value is not a boolean");
                property.SetValue(stored.toBool());
                break;
            case Property::Int:
                property.SetValue(ReadInteger<std::int64_t>(stored));
                break;
            case Property::UInt:
                property.SetValue(ReadInteger<std::uint64_t>(stored));
                break;
            case Property::Double: {
                double number = 0.0;
                if (stored.isDouble())
                    number = stored.toDouble();
                else if (!stored.isString() || !NumberFromText(ToStdString(stored.toString()), number))
                    Fail("value is not a number");
                property.SetValue(number);
                break;
            }
            case Property::String:
                property.SetValue(ReadText(node, kValueKey));
                break;
            case Property::Ratio: {
                Property::RatioType ratio;
                if (!stored.isString() || !RatioFromString(ToStdString(stored.toString()), ratio))
                    Fail("value is not a ratio");
                property.SetValue(ratio);
                break;
            }
            case Property::Container:
                ReadChildren(node.value(kChildrenKey), property);
                break;
        }
    }

    void ReadChildren(const QJsonValue& value, Property& property)
    {
        if (!value.isArray())
            Fail("children is not an array");
        // Done before the loop so that an empty array still gives a Container rather than an Empty
        // property.
        property.MakeContainer();
        const QJsonArray children = value.toArray();
        for (int i = 0; i < children.size(); ++i) {
            // The path holds the indexes down to the current node, so a fault in the first child
            // of the third child reads "root/2/0: ...". The step is removed only after success; a
            // failure leaves it, which is harmless because the reader serves a single document.
            m_path.push_back(std::to_string(i));
            Property child;
            ReadNode(children.at(i), child);
            property.Add(child);
            m_path.pop_back();
        }
    }

    template <class T>
    T ReadInteger(const QJsonValue& value)
    {
        T number = 0;
        if (value.isDouble()) {
            const double stored = value.toDouble();
            const double limit = static_cast<double>(kExactInDouble);
            // A JSON number must be whole and below 2^53 in magnitude, because a larger one may
            // already have been rounded while parsing. For unsigned types the lower bound of -1 is
            // exclusive, so 0 passes and -1 fails.
            if (stored != std::trunc(stored) || stored <= (std::is_signed<T>::value ? -limit : -1.0) ||
                stored >= limit)
                Fail("value is not an integer of that type");
            return static_cast<T>(stored);
        }
        // Larger integers arrive as text and are parsed directly into T, so their digits never
        // pass through a double; text out of range for T fails.
        if (!value.isString() || !NumberFromText(ToStdString(value.toString()), number))
            Fail("value is not an integer of that type");
        return number;
    }

    // Counterpart of PutText: tries the plain key first, then the base64 one. Malformed base64 is
    // reported like a missing key, because decoding stops at the first error instead of skipping
    // bad characters.
    std::string ReadText(const QJsonObject& node, const QString& key)
    {
        const QJsonValue text = node.value(key);
        if (text.isString())
            return ToStdString(text.toString());
        const QJsonValue encoded = node.value(key + kBase64Suffix);
        if (encoded.isString()) {
            const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
                encoded.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                return std::string(decoded.decoded.constData(),
                                   static_cast<std::size_t>(decoded.decoded.size()));
        }
        Fail("missing " + ToStdString(key));
    }

    // Marked noreturn because ReadText ends with this call and returns nothing after it.
    [[noreturn]] void Fail(const std::string& reason) const
    {
        std::string where;
        for (const std::string& step : m_path)
            where += (where.empty() ? "" : "/") + step;
        BOOST_THROW_EXCEPTION(AddStack(
            JsonException() << TagDescription("The text is not a property tree")
                            << JsonException::TagParseError((where.empty() ? "" : where + ": ") + reason)));
    }

    std::vector<std::string> m_path;
};

}  // namespace

void PropertySerializer::Serialize(const Property& root, IDataOutput& output, bool indented)
{
    QJsonObject envelope;
    envelope.insert(kSchemaVersionKey, kSchemaVersion);
    envelope.insert(kRootKey, WriteNode(root));
    const QByteArray text =
        QJsonDocument(envelope).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact);
    const std::size_t size = static_cast<std::size_t>(text.size());
    const std::size_t written = output.Write(text.constData(), size);
    // A short write is an error, as the JSON would be cut off; the bytes already written stay in
    // the output.
    if (written != size) {
        BOOST_THROW_EXCEPTION(AddStack(
            CoreException() << TagDescription("Cannot write the property tree: " + std::to_string(written) +
                                              " of " + std::to_string(size) + " bytes written")
                            << TagFilename(output.GetPath().utf8string())));
    }
    VLOG(30) << "Wrote property tree '" << root.GetName() << "', " << size << " bytes";
}

void PropertySerializer::Deserialize(IDataInput& input, Property& root, bool strict)
{
    QByteArray text;
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        const std::size_t read = input.Read(chunk.data(), chunk.size());
        // A read of zero bytes is taken as the end of the input. Shorter reads than asked for are
        // fine, since only the bytes received are appended.
        if (read == 0)
            break;
        text.append(chunk.data(), static_cast<int>(read));
    }

    // Reading the input lies outside this block, so exceptions from it reach the caller whether
    // strict is set or not; only JsonException is subject to it.
    try {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) {
            BOOST_THROW_EXCEPTION(AddStack(
                JsonException() << TagDescription("The text is not valid JSON")
                                << JsonException::TagParseError(ToStdString(error.errorString()) +
                                                                " at offset " + std::to_string(error.offset))
                                << TagFilename(input.GetPath().utf8string())));
        }
        // Assigned only once the whole tree has been read, so a strict failure leaves the caller's
        // property as it was.
        root = NodeReader().ReadRoot(document);
    } catch (const JsonException& e) {
        if (strict)
            throw;
        const std::string* reason = boost::get_error_info<JsonException::TagParseError>(e);
        LOG(WARNING) << "Cannot read property tree from '" << input.GetPath().utf8string()
                     << "': " << e.what() << (reason ? " (" + *reason + ")" : std::string());
        // A failure that is not strict returns normally with an unnamed Empty property, replacing
        // whatever root held before; the warning in the log is the only sign of it.
        root = Property();
    }
}

}  // namespace Core
}  // namespace Zelbor
