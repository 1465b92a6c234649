#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <QString>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The names the save dialog proposes and writes to.
class TIRVANEUI_EXPORT SaveTargetNames
{
public:
    // With unique set and a file path + "." + extension present: the first free name made by counting up
    // a trailing "_<1 to 5 digits>" of the base name (zero-padded to its width) or by appending "_1";
    // the base name's last dot and what follows are dropped. Otherwise path unchanged. Without extension.
    static QString UniqueTargetPath(const QString& path, const QString& extension, bool unique);

    // The target file of path saved in the format: path as it is when its suffix is one of the format's
    // extensions (exactly, case-sensitive); else path with an extension appended, the source file's own
    // when the source was written with the format's codec, otherwise the format's default one.
    static QString CompleteTargetPath(const QString& path,
                                      const RudidUtil::FormatHelper::FormatDescription& format,
                                      const std::string& sourceCodecId, const QString& sourceExtension);

    // The extension CompleteTargetPath appends to a path without one of the format's extensions.
    static QString AppendedExtension(const RudidUtil::FormatHelper::FormatDescription& format,
                                     const std::string& sourceCodecId, const QString& sourceExtension);
};

}  // namespace Tirvane
}  // namespace Zelbor
