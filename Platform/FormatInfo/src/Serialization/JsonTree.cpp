/*
 * Converts between JSON text and property trees. FromJson parses the text with Qt and builds the
 * tree through FromValue, FromObject and FromArray, which call one another for nested values.
 * ToJson goes the other way through ToValue, which decides from the child names whether a
 * Container becomes an array or an object. Some types change on a round trip: a whole Double
 * returns as Int, a Ratio as String, and an empty array as an empty object.
 */
#include "Serialization/JsonTree.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace JsonTree {
namespace {

// Integers up to this magnitude are exact as JSON numbers (doubles).
constexpr double kExactInDouble = 9007199254740992.0;  // 2^53

std::string ToStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The length is passed explicitly, so text with embedded zero bytes is not cut short.
QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// "0", "7", "12", but not "", "01" or "-1".
bool IsIndex(const QString& key, std::size_t& index)
{
    if (key.isEmpty() || (key.size() > 1 && key.at(0) == QLatin1Char('0')))
        return false;
    bool ok = false;
    // The conversion also rejects an index too large for 64 bits, and such a key then makes the
    // whole object an ordinary one.
    const qulonglong value = key.toULongLong(&ok);
    index = static_cast<std::size_t>(value);
    return ok && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); });
}

// Declared ahead because objects and arrays convert their members through it, while it calls back
// into them.
Core::Property FromValue(const QJsonValue& value, const std::string& name);

Core::Property FromObject(const QJsonObject& object, const std::string& name)
{
    Core::Property node(name);
    node.MakeContainer();

    // Keys come sorted as text; a collection keyed "0", "1", ..., "10" is put in numeric order.
    std::vector<std::pair<std::size_t, QString>> indexed;
    bool allIndexes = true;
    // Stops at the first key that is not an index, since one such key is enough to keep the order
    // of the object.
    for (auto it = object.begin(); it != object.end() && allIndexes; ++it) {
        std::size_t index = 0;
        allIndexes = IsIndex(it.key(), index);
        indexed.emplace_back(index, it.key());
    }
    if (allIndexes) {
        // Text order would give "0", "1", "10", "2"; sorting by the number gives 0, 1, 2, 10. Gaps
        // are allowed, and the children keep their original keys as names.
        std::sort(indexed.begin(), indexed.end());
        for (const auto& entry : indexed)
            node.Add(FromValue(object.value(entry.second), ToStdString(entry.second)));
    } else {
        for (auto it = object.begin(); it != object.end(); ++it)
            node.Add(FromValue(it.value(), ToStdString(it.key())));
    }
    return node;
}

Core::Property FromArray(const QJsonArray& array, const std::string& name)
{
    Core::Property node(name);
    node.MakeContainer();
    for (int i = 0; i < array.size(); ++i)
        node.Add(FromValue(array.at(i), std::to_string(i)));
    return node;
}

Core::Property FromValue(const QJsonValue& value, const std::string& name)
{
    switch (value.type()) {
        case QJsonValue::Bool:
            return Core::Property(name, value.toBool());
        case QJsonValue::Double: {
            const double number = value.toDouble();
            // JSON does not tell integers from doubles, so a whole value becomes Int: 2.0 is read
            // as Int 2, while 2.5 stays Double. The magnitude limit also keeps the cast within the
            // range of int64.
            if (std::trunc(number) == number && std::fabs(number) <= kExactInDouble)
                return Core::Property(name, static_cast<std::int64_t>(number));
            return Core::Property(name, number);
        }
        case QJsonValue::String:
            return Core::Property(name, ToStdString(value.toString()));
        case QJsonValue::Array:
            return FromArray(value.toArray(), name);
        case QJsonValue::Object:
            return FromObject(value.toObject(), name);
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
    }
    return Core::Property(name);
}

// Names must match their positions exactly: "0", "1", "2" is a list, but "0", "2" is not. An empty
// Container is no list and is written as {}.
bool IsList(const Core::Property& node)
{
    if (node.Count() == 0)
        return false;
    for (std::size_t i = 0; i < node.Count(); ++i) {
        if (node[i].GetName() != std::to_string(i))
            return false;
    }
    return true;
}

// A number, or its text when JSON cannot hold it exactly (large integers, infinities, NaN).
template <class T>
QJsonValue Number(T value)
{
    const double asDouble = static_cast<double>(value);
    // Casting back catches values rounded on the way to double. 2^53 + 1 becomes 9007199254740992,
    // which passes the magnitude test but differs from the original, so it is written as text. The
    // finite test comes first because casting an infinity or NaN to an integer is undefined.
    if (std::isfinite(asDouble) && std::fabs(asDouble) <= kExactInDouble && static_cast<T>(asDouble) == value)
        return QJsonValue(asDouble);
    return QJsonValue(QString::fromStdString(Core::Property(std::string(), value).GetString()));
}

QJsonValue ToValue(const Core::Property& property)
{
    switch (property.GetType()) {
        case Core::Property::Empty:
            return QJsonValue(QJsonValue::Null);
        case Core::Property::Bool:
            return QJsonValue(property.GetBool());
        case Core::Property::Int:
            return Number(property.GetInt());
        case Core::Property::UInt:
            return Number(property.GetUInt());
        case Core::Property::Double: {
            const double value = property.GetDouble();
            // Finite doubles are written directly, even above 2^53, as they lose nothing; only
            // infinities and NaN need the text form.
            return std::isfinite(value) ? QJsonValue(value) : Number(value);
        }
        case Core::Property::String:
        case Core::Property::Ratio:
            return QJsonValue(ToQString(property.GetString()));
        case Core::Property::Container:
            break;
    }
    if (IsList(property)) {
        QJsonArray array;
        for (std::size_t i = 0; i < property.Count(); ++i)
            array.append(ToValue(property[i]));
        return array;
    }
    // Names may repeat in a property tree; as in reading, the first of a name counts.
    QJsonObject object;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < property.Count(); ++i) {
        const Core::Property& child = property[i];
        // insert reports false for a name already seen, which skips the later child. Without this
        // check QJsonObject would replace the first value with the last.
        if (seen.insert(child.GetName()).second)
            object.insert(ToQString(child.GetName()), ToValue(child));
    }
    return object;
}

}  // namespace

Core::Property FromJson(const QByteArray& text)
{
    // Qt reports empty input as a parse error, so blank text is handled before parsing.
    if (text.trimmed().isEmpty()) {
        Core::Property empty;
        empty.MakeContainer();
        return empty;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        BOOST_THROW_EXCEPTION(
            AddStack(Core::JsonException("The text is not valid JSON") << Core::JsonException::TagParseError(
                         ToStdString(error.errorString()) + " at offset " + std::to_string(error.offset))));
    }
    if (document.isArray())
        return FromArray(document.array(), std::string());
    // The empty name marks the root, which has no key of its own.
    return FromObject(document.object(), std::string());
}

QByteArray ToJson(const Core::Property& root, bool indented)
{
    const QJsonDocument::JsonFormat format = indented ? QJsonDocument::Indented : QJsonDocument::Compact;
    const QJsonValue value = ToValue(root);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(format);
    // A scalar root has no JSON document of its own: it stands for an empty node.
    return QJsonDocument(value.toObject()).toJson(format);
}

}  // namespace JsonTree
}  // namespace RudidUtil
}  // namespace Zelbor
