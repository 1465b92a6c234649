#pragma once

#include <QString>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

// The checks of a move of the session's temporary folder on the paths involved: where the folders lie,
// whether the new place is inside the old one, and whether the session there is this program's.
class TempDirPaths
{
public:
    // Free bytes a moved session must leave at its new place.
    static constexpr std::uint64_t RESERVE = 1073741824;

    // The path without trailing separators (a lone root stays).
    static QString WithoutLastSeparator(QString path);
    // The path with links and "." or ".." resolved as far as it exists, the rest appended as written,
    // with "/" as separator.
    static QString ResolvedPath(const QString& path);
    // Whether the resolved path is the folder or lies inside it.
    static bool IsSameOrInside(const QString& path, const QString& folder);
    // Whether the session folder has no lock or one this program wrote.
    static bool IsOwnOrFreeSession(const QString& sessionFolder);
};

}  // namespace Tirvane
}  // namespace Zelbor
