/*
 * Splits a file name into prefix, number and extension so that numbered files sort by value:
 * "img2.png" comes before "img10.png".
 */
#include <TirvaneUI/Engine/Application/FileWatcher/IndexType.h>

#include <QRegularExpression>

namespace Zelbor {
namespace Tirvane {

std::optional<IndexType> IndexType::FromName(const QString& name)
{
    // The prefix must end in a non-digit, so the digits group takes the whole last run of digits:
    // "a1b23.png" gives "a1b" and "23".
    static const QRegularExpression numbered(
        QRegularExpression::anchoredPattern("(.*\\D+)?(\\d+)\\.([^\\.]+)"));
    IndexType key;
    key.name = name;
    const QRegularExpressionMatch match = numbered.match(name);
    if (match.hasMatch()) {
        key.prefix = match.captured(1);
        key.digits = match.captured(2);
        key.extension = match.captured(3);
        bool ok = false;
        key.number = key.digits.toLongLong(&ok, 10);
        // A number too large for 64 bits counts as 0; such names are then ordered by digit count,
        // extension and name.
        if (!ok)
            key.number = 0;
        return key;
    }
    const int dot = name.lastIndexOf('.');
    if (dot < 0)
        return std::nullopt;
    key.prefix = name.left(dot);
    key.extension = name.mid(dot + 1);
    return key;
}

bool IndexType::operator<(const IndexType& other) const
{
    if (const int c = prefix.compare(other.prefix, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = prefix.compare(other.prefix, Qt::CaseSensitive))
        return c < 0;
    if (number != other.number)
        return number < other.number;
    // Equal values with different zero padding are told apart here: "img1" precedes "img01".
    if (digits.size() != other.digits.size())
        return digits.size() < other.digits.size();
    if (const int c = extension.compare(other.extension, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = extension.compare(other.extension, Qt::CaseSensitive))
        return c < 0;
    return name.compare(other.name, Qt::CaseSensitive) < 0;
}

}  // namespace Tirvane
}  // namespace Zelbor
