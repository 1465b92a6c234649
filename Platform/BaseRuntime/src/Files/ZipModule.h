#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace Zelbor {
namespace Core {

// What the zip module (libBaseRuntimeZip in the library folder) offers: QuaZip's archives behind an
// opaque handle. The module is opened the first time an archive is opened, so that QuaZip and the
// libraries behind it are not loaded with the base runtime.
struct ZipModuleEntries
{
    // A new archive on the device, or in the file when device is null.
    void* (*create)(QIODevice* device, const QString& path);
    void (*destroy)(void* archive);
    // mode: 0 read, 1 create.
    bool (*open)(void* archive, int mode);
    bool (*close)(void* archive);
    bool (*ok)(const void* archive);
    int (*entriesCount)(const void* archive);
    bool (*goToFirst)(void* archive);
    bool (*goToNext)(void* archive);
    QString (*currentName)(const void* archive);
    bool (*currentSize)(void* archive, quint64* size);
    // A QuaZipFile opened for reading the current entry, or for writing a new entry; null when it does
    // not open.
    QIODevice* (*openCurrent)(void* archive);
    QIODevice* (*addEntry)(void* archive, const QString& name, bool compress);
    bool (*closeEntry)(QIODevice* entry);
};

// The module's entry point: its table of entries.
using ZipModuleEntry = const ZipModuleEntries*();

}  // namespace Core
}  // namespace Zelbor
