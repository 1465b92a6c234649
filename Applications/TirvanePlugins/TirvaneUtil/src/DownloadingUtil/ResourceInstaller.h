#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>
#include <QtGlobal>

namespace Zelbor {
namespace Tirvane {

// Puts a fetched file (or a copy found next to the application) into its resource folder. Works only on
// its own copies of the paths, so it may run on any thread.
class TIRVANEUTIL_EXPORT ResourceInstaller
{
public:
    struct Job
    {
        QString source;       // the fetched file, or the copy next to the application
        QString target;       // the local path in the resource folder
        bool unzip = false;   // the source is an archive whose first entry is the file
        qint64 limit = 0;     // the largest file accepted, in bytes
        QString expectedCrc;  // the configured CRC text; checked unless empty or EMPTY_HASH
        // The source lies alone in a private folder of the download manager, which goes afterwards.
        bool removeSourceFolder = false;
    };

    // The prefix of the download manager's private folders.
    static const QString PRIVATE_FOLDER_PREFIX;

    ResourceInstaller() = delete;

    // Writes the file (for an archive its first entry, whatever the entry is named) in chunks into a
    // temporary file of the target's folder, checks its size against the limit and its CRC, and only then
    // renames it over the target. True when the target now holds the checked file; on failure the target
    // is left as it was and nothing else is written. The source's private folder goes in both cases.
    static bool Install(const Job& job);

private:
    static bool Write(const Job& job);
};

}  // namespace Tirvane
}  // namespace Zelbor
