// Zip archives through QuaZip, in a module of their own: the base runtime opens it the first time an
// archive is opened, so that QuaZip is not loaded before.
#include "Files/ZipModule.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <memory>

namespace {

using Zelbor::Core::ZipModuleEntries;

QuaZip* Of(void* archive)
{
    return static_cast<QuaZip*>(archive);
}

const QuaZip* Of(const void* archive)
{
    return static_cast<const QuaZip*>(archive);
}

// A given device takes precedence over path. The caller owns the result and gives it back through
// Destroy, because a void pointer cannot be deleted directly.
void* Create(QIODevice* device, const QString& path)
{
    return device ? new QuaZip(device) : new QuaZip(path);
}

void Destroy(void* archive)
{
    delete Of(archive);
}

bool Open(void* archive, int mode)
{
    // Mode 1 creates an archive; every other value opens one for reading, so an unexpected mode
    // does not overwrite a file.
    return Of(archive)->open(mode == 1 ? QuaZip::mdCreate : QuaZip::mdUnzip);
}

bool Close(void* archive)
{
    Of(archive)->close();
    // Closing returns nothing itself, so its outcome is read from the error code afterwards. A new
    // archive gets its central directory on closing, so a write failure may show only here.
    return Of(archive)->getZipError() == UNZ_OK;
}

bool Ok(const void* archive)
{
    return Of(archive)->getZipError() == UNZ_OK;
}

int EntriesCount(const void* archive)
{
    return Of(archive)->getEntriesCount();
}

bool GoToFirst(void* archive)
{
    return Of(archive)->goToFirstFile();
}

bool GoToNext(void* archive)
{
    return Of(archive)->goToNextFile();
}

QString CurrentName(const void* archive)
{
    return Of(archive)->getCurrentFileName();
}

bool CurrentSize(void* archive, quint64* size)
{
    // The 64-bit form holds sizes of 4 GiB and more. On failure size keeps its old value.
    QuaZipFileInfo64 entry;
    if (!Of(archive)->getCurrentFileInfo(&entry))
        return false;
    *size = entry.uncompressedSize;
    return true;
}

QIODevice* OpenCurrent(void* archive)
{
    auto file = std::make_unique<QuaZipFile>(Of(archive));
    // Reads whichever entry GoToFirst or GoToNext last selected. The caller owns the returned
    // device; when opening fails, the unique_ptr deletes it and the result is null.
    return file->open(QIODevice::ReadOnly) ? file.release() : nullptr;
}

QIODevice* AddEntry(void* archive, const QString& name, bool compress)
{
    auto file = std::make_unique<QuaZipFile>(Of(archive));
    return file->open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, compress ? Z_DEFLATED : 0)
               ? file.release()
               : nullptr;
}

bool CloseEntry(QIODevice* entry)
{
    // The cast holds only for devices made by OpenCurrent or AddEntry. The entry is closed but not
    // deleted.
    auto* file = static_cast<QuaZipFile*>(entry);
    file->close();
    return file->getZipError() == UNZ_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZipModuleEntries* BaseRuntimeZipEntries()
{
    // The pointers must follow the member order of ZipModuleEntries.
    static const ZipModuleEntries entries = {
        &Create,   &Destroy,     &Open,        &Close,       &Ok,       &EntriesCount, &GoToFirst,
        &GoToNext, &CurrentName, &CurrentSize, &OpenCurrent, &AddEntry, &CloseEntry};
    return &entries;
}
