/*
 * Forwards archive operations to a table of functions from a module that is loaded on first use.
 * Open creates the module's handle, and the other archive methods need it: without it they return
 * false, null, an empty name or a count of -1. The handle lives until the object is destroyed,
 * even after Close, so one object serves for a single archive session.
 */
#include <BaseRuntime/Files/ZipArchive.h>

#include "Files/ZipModule.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <QIODevice>

namespace Zelbor {
namespace Core {

namespace {

const char* const ZIP_MODULE = "BaseRuntimeZip";

// The zip module's entries; null when it cannot be loaded. Opened once; a module that does not open is
// not tried again.
const ZipModuleEntries* ZipModule()
{
    // A local static is initialized once even when several threads arrive together, and a null
    // result is kept as well.
    static const ZipModuleEntries* const entries = [] {
        auto* entry = PluginLoader::Instance().Load<ZipModuleEntry>(ZIP_MODULE, "BaseRuntimeZipEntries",
                                                                    GetLibraryPath(SysPathLibraries));
        const ZipModuleEntries* found = entry ? entry() : nullptr;
        if (!found)
            LOG(ERROR) << "The zip module (" << ZIP_MODULE << ") cannot be loaded";
        return found;
    }();
    return entries;
}

}  // namespace

struct ZipArchive::Impl
{
    // Borrowed, not owned: the device must outlive the archive. Null when the archive was given by
    // path.
    QIODevice* device = nullptr;
    QString path;
    const ZipModuleEntries* zip = nullptr;
    void* archive = nullptr;  // made by Open

    ~Impl()
    {
        // Open sets zip before archive, so a handle here implies a usable table.
        if (archive)
            zip->destroy(archive);
    }
};

ZipArchive::ZipArchive(QIODevice& device) : m_impl(std::make_unique<Impl>())
{
    m_impl->device = &device;
}

ZipArchive::ZipArchive(const QString& path) : m_impl(std::make_unique<Impl>())
{
    m_impl->path = path;
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::Open(Mode mode)
{
    if (m_impl->archive)
        return false;
    m_impl->zip = ZipModule();
    if (!m_impl->zip)
        return false;
    m_impl->archive = m_impl->zip->create(m_impl->device, m_impl->path);
    // The handle is kept even when open fails, so a later Open on this object returns false; only
    // a null handle allows another try.
    return m_impl->archive && m_impl->zip->open(m_impl->archive, mode == Mode::Create ? 1 : 0);
}

bool ZipArchive::Close()
{
    return m_impl->archive && m_impl->zip->close(m_impl->archive);
}

bool ZipArchive::Ok() const
{
    return m_impl->archive && m_impl->zip->ok(m_impl->archive);
}

int ZipArchive::EntriesCount() const
{
    return m_impl->archive ? m_impl->zip->entriesCount(m_impl->archive) : -1;
}

bool ZipArchive::GoToFirstEntry()
{
    return m_impl->archive && m_impl->zip->goToFirst(m_impl->archive);
}

bool ZipArchive::GoToNextEntry()
{
    return m_impl->archive && m_impl->zip->goToNext(m_impl->archive);
}

QString ZipArchive::CurrentEntryName() const
{
    return m_impl->archive ? m_impl->zip->currentName(m_impl->archive) : QString();
}

bool ZipArchive::CurrentEntrySize(quint64& size) const
{
    return m_impl->archive && m_impl->zip->currentSize(m_impl->archive, &size);
}

std::unique_ptr<QIODevice> ZipArchive::OpenCurrentEntry()
{
    // The caller owns the returned device; a null result means that no entry was opened.
    return std::unique_ptr<QIODevice>(m_impl->archive ? m_impl->zip->openCurrent(m_impl->archive) : nullptr);
}

std::unique_ptr<QIODevice> ZipArchive::AddEntry(const QString& name, bool compress)
{
    return std::unique_ptr<QIODevice>(m_impl->archive ? m_impl->zip->addEntry(m_impl->archive, name, compress)
                                                      : nullptr);
}

// Takes a reference, so the caller's pointer still owns the entry afterwards.
bool ZipArchive::CloseEntry(QIODevice& entry)
{
    // An entry exists only once the module is open.
    const ZipModuleEntries* zip = ZipModule();
    return zip && zip->closeEntry(&entry);
}

}  // namespace Core
}  // namespace Zelbor
