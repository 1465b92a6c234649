#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>
#include <QtGlobal>

namespace Zelbor {
namespace Tirvane {

// The largest file a resource folder accepts, for the download and for the unpacked file alike:
// "configs" 4 MiB, "backgrounds" and "ad_button" 64 MiB, "libraries" 2 GiB; any other folder that of
// "configs". Thread-safe.
class TIRVANEUTIL_EXPORT ResourceSizeLimits
{
public:
    ResourceSizeLimits() = delete;

    static qint64 Get(const QString& folder);
    // Replaces the limit of the folder (bytes, above 0).
    static void Set(const QString& folder, qint64 bytes);
    // Back to the values above.
    static void Reset();
};

}  // namespace Tirvane
}  // namespace Zelbor
