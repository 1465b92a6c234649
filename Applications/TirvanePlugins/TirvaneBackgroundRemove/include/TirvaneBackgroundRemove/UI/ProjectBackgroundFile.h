#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <QString>
#include <QtGlobal>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background image a project names is opened as soon as the project is: it is taken only when it is
// an existing regular file of at most MAX_BYTES whose content decodes as a picture (whatever its name
// says). The path is never run or handed anywhere else.
class TIRVANEBACKGROUNDREMOVE_EXPORT ProjectBackgroundFile
{
public:
    static constexpr qint64 MAX_BYTES = qint64(200) << 20;

    // path when it passes, else an empty string.
    static QString Accept(const QString& path);

    ProjectBackgroundFile() = delete;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
