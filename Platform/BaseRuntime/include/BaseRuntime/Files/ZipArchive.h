#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;

namespace Zelbor {
namespace Core {

// A zip archive read from or written to a device or a file, one entry at a time. The zip library
// (QuaZip) lives in the module BaseRuntimeZip of the library folder, opened the first time an archive is
// opened; when the module cannot be opened, Open fails.
class BASERUNTIME_EXPORT ZipArchive
{
public:
    enum class Mode
    {
        Read,    // an existing archive
        Create,  // a new archive written to the device
    };

    // The archive on the device (which must outlive it) or in the file.
    explicit ZipArchive(QIODevice& device);
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // False when the archive cannot be opened (no zip archive, unreadable, no zip module).
    bool Open(Mode mode);
    // Finishes the archive; false when it is not open or its end could not be written.
    bool Close();
    // Whether no zip error has occurred so far.
    bool Ok() const;

    // Reading: the number of entries (-1 when unknown) and the current entry, first to last.
    int EntriesCount() const;
    bool GoToFirstEntry();
    bool GoToNextEntry();
    QString CurrentEntryName() const;
    // The size the current entry's header claims once unpacked; false when there is no current entry.
    bool CurrentEntrySize(quint64& size) const;
    // The current entry opened for reading; null when it cannot be opened. The archive must outlive it.
    std::unique_ptr<QIODevice> OpenCurrentEntry();

    // Writing: a new entry of the name opened for writing, deflated or stored as it is; null when it
    // cannot be added. Only one entry is open at a time; the archive must outlive it.
    std::unique_ptr<QIODevice> AddEntry(const QString& name, bool compress);

    // Closes an entry from OpenCurrentEntry or AddEntry; false on a zip error (for an entry read to its
    // end: its checksum does not match).
    static bool CloseEntry(QIODevice& entry);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Core
}  // namespace Zelbor
