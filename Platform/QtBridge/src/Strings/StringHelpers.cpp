/*
 * Converts between Qt and standard library types and writes file sizes and versions as text for
 * display. FormatFileSize() picks the unit and uses the file-local helpers to round, print and
 * label the number. The rounding that picks the unit uses the same precision as the printing, so
 * the two steps must be changed together.
 */
#include <QtBridge/Strings/StringHelpers.h>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <glog/logging.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Zelbor {
namespace Util {
namespace {

// Index of the last unit in UnitText(), counted from 0 for bytes; a new unit needs both changed.
const int LARGEST_UNIT = 5;
const int LARGEST_PRECISION = 6;

// Each unit has its own complete literal, so translators can change the order and spacing of
// number and unit.
QString UnitText(int unit, const QString& number)
{
    switch (unit) {
        case 0:
            return QCoreApplication::translate("FileSize", "%1 B").arg(number);
        case 1:
            return QCoreApplication::translate("FileSize", "%1 KB").arg(number);
        case 2:
            return QCoreApplication::translate("FileSize", "%1 MB").arg(number);
        case 3:
            return QCoreApplication::translate("FileSize", "%1 GB").arg(number);
        case 4:
            return QCoreApplication::translate("FileSize", "%1 TB").arg(number);
        default:
            return QCoreApplication::translate("FileSize", "%1 PB").arg(number);
    }
}

// Halves go away from zero: 12.5 with precision 0 gives 13.
double Round(double value, int precision)
{
    const double scale = std::pow(10.0, precision);
    return std::round(value * scale) / scale;
}

// The number with at most precision decimals and no trailing zeros.
QString NumberText(double value, int precision)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', precision);
    // Searches for the locale's own decimal sign, which may be a comma. With two decimals 1.50
    // becomes "1.5" and 2.00 becomes "2", losing the sign too.
    const int point = text.lastIndexOf(locale.decimalPoint());
    if (precision > 0 && point >= 0) {
        int end = text.size();
        while (end > point + 1 && text.at(end - 1) == locale.zeroDigit())
            --end;
        if (end == point + 1)
            end = point;
        text.truncate(end);
    }
    return text;
}

}  // namespace

std::string QStringToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::vector<unsigned char> QByteArrayToVectorByte(const QByteArray& bytes)
{
    return std::vector<unsigned char>(bytes.cbegin(), bytes.cend());
}

QByteArray VectorByteToQByteArray(const std::vector<unsigned char>& bytes)
{
    // The size is passed explicitly, so zero bytes inside the data are kept; the array gets its
    // own copy.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

QString EscapeForRichText(const QString& text)
{
    return text.toHtmlEscaped();
}

// The unit argument is the smallest unit allowed, not a fixed one: 500 bytes from unit 1 with one
// decimal and a kilo of 1000 give "0.5 KB".
QString FormatFileSize(std::uint64_t bytes, int precision, int unit, int kilo)
{
    // Dividing by 1 would never shrink the value, and dividing by 0 has no usable result.
    if (kilo < 2) {
        LOG(WARNING) << "Kilo size " << kilo << " replaced by 1000";
        kilo = 1000;
    }
    precision = std::clamp(precision, 0, LARGEST_PRECISION);
    unit = std::clamp(unit, 0, LARGEST_UNIT);

    double value = static_cast<double>(bytes) / std::pow(static_cast<double>(kilo), unit);
    // Move up while the rounded number would reach a kilo ("1 MB" rather than "1000 KB").
    while (unit < LARGEST_UNIT && Round(value, unit == 0 ? 0 : precision) >= kilo) {
        value /= kilo;
        ++unit;
    }
    return UnitText(unit, NumberText(value, unit == 0 ? 0 : precision));
}

QString VersionToString(const Core::Version& version, int detail, const QString& separator)
{
    QStringList parts;
    // Without a positive detail the parts end before the first negative one: 1, 2, -1, -1 gives
    // "1.2" with a dot as separator. A positive detail fixes the count instead, at most four.
    if (detail <= 0) {
        for (std::size_t index = 0; index < 4 && version[index] >= 0; ++index)
            parts << QString::number(version[index]);
    } else {
        for (std::size_t index = 0; index < static_cast<std::size_t>(std::min(detail, 4)); ++index)
            parts << QString::number(version[index]);
    }
    return parts.join(separator);
}

}  // namespace Util
}  // namespace Zelbor
