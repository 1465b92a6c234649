#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace Zelbor {
namespace Tirvane {

// The sort key of a file name in the film strip: the text before a final run of digits, the digits and
// their value, and the extension. Keys order totally: prefix without and then with regard to case,
// number, digit count, extension without and then with regard to case, and finally the whole name, so
// that no two names of a folder are equivalent and natural order holds (IMG_2 before IMG_10).
struct TIRVANEUI_EXPORT IndexType
{
    QString prefix;
    QString extension;
    QString digits;
    std::int64_t number = 0;
    QString name;

    // The key of a file name; none for a name without a ".".
    static std::optional<IndexType> FromName(const QString& name);

    bool operator<(const IndexType& other) const;
};

}  // namespace Tirvane
}  // namespace Zelbor
