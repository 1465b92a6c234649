#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <BaseRuntime/Util/Version.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Util {

// The text as UTF-8.
QTBRIDGE_EXPORT std::string QStringToUtf8(const QString& text);

// Byte-for-byte copies between Qt and standard containers.
QTBRIDGE_EXPORT std::vector<unsigned char> QByteArrayToVectorByte(const QByteArray& bytes);
QTBRIDGE_EXPORT QByteArray VectorByteToQByteArray(const std::vector<unsigned char>& bytes);

// A value made safe for rich text (alert boxes, labels, tool tips): "<", ">", "&" and quotes become
// entities, so it shows as written. Every outside value (file names, addresses, server texts) that is
// inserted into rich text goes through it.
QTBRIDGE_EXPORT QString EscapeForRichText(const QString& text);

// A byte count for people, e.g. "1.5 MB".
// - precision: the most digits after the decimal point; trailing zeros are dropped ("2 MB", not
//   "2.00 MB"). Whole bytes are always written without decimals.
// - unit: the smallest unit to write in, 0 bytes, 1 kilobytes, 2 megabytes, 3 gigabytes, 4 terabytes,
//   5 petabytes; larger counts move up to the unit that keeps the number below the kilo size, so
//   (1500000, 2, 1, 1000) is "1.5 MB" and (500, 2, 1, 1000) is "0.5 KB".
// - kilo: the bytes of a kilobyte, 1000 or 1024; anything below 2 counts as 1000.
// The number follows the default locale (decimal point, digit grouping).
QTBRIDGE_EXPORT QString FormatFileSize(std::uint64_t bytes, int precision, int unit, int kilo);

// The version as text joined by the separator. Detail 0 writes every part up to the first negative
// (unset) one ("2.1.0.5", or "3.4" for 3.4.-1.-1); detail 1 to 4 writes exactly that many leading
// parts ("2.1" with detail 2).
QTBRIDGE_EXPORT QString VersionToString(const Core::Version& version, int detail, const QString& separator);

}  // namespace Util
}  // namespace Zelbor
