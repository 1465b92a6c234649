#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneUtil/Utils/StyleProvider.h>

#include <QVariant>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// The interface options the panel and the pasted item read: those of the running edition, or a table
// handed in (a test's, or another edition's) until it is withdrawn.
class TIRVANECOPYPASTE_EXPORT CopyPasteOptions
{
public:
    static QVariant Option(const std::string& name);
    // Whether outline widths are in scene units (true) or fractions of the image's shorter side.
    static bool OutlinePolicyAbsolute();
    // Reads the table from now on; null goes back to the running edition's.
    static void SetOptions(const StyleProvider::Options* options);

    CopyPasteOptions() = delete;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
