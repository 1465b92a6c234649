#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// How a panel names a file it needs from the media server: {model name, "dat.zip", "libraries"} for a
// neural model.
struct TIRVANEUTIL_EXPORT DownloadableItem
{
    QString name;       // the file stem on the server and on disk
    QString extension;  // the server-side extension, possibly of two parts ("json", "dat.zip")
    QString folder;     // the resource folder ("configs", "libraries", "backgrounds", "ad_button")

    // folder/name.extension with the platform separator; with local set, only the part of the extension
    // before its first dot is used (the name of the unpacked file: "libraries/X.dat" for "dat.zip").
    QString ToString(bool local) const;
};

}  // namespace Tirvane
}  // namespace Zelbor
