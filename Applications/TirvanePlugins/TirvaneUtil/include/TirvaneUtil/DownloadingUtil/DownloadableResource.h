#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadableResourceInfo.h>
#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

// One file fetched on demand from the media server into its resource folder, kept across runs, checked
// by CRC-32 before a copy from an earlier run is trusted, and unpacked when the server delivers a zip
// archive (only its first entry is kept, under the archive's name without ".zip").
//
// Lives on the interface thread; every status change, handler and callback runs there. Installing a
// fetched file (unpacking, size and CRC checks, moving it into the resource folder) runs on a thread of
// its own that works on copies; a resource destroyed meanwhile is simply not told. A file of the same name
// next to the application is installed into the resource folder instead of a download.
//
// Names and folders must be plain names (no separator, not "." or ".."); a resource with another name
// stays in error and fetches nothing.
class TIRVANEUTIL_EXPORT DownloadableResource : public virtual IDownloadableResourceInfo,
                                                public virtual IValidationRequester
{
public:
    using DownloadHandler = std::function<void(bool ready, const IDownloadableResourceInfo& resource)>;
    using StatusCallback = std::function<void(const DownloadInfo& info)>;

    DownloadableResource();
    virtual ~DownloadableResource();
    DownloadableResource(const DownloadableResource&) = delete;
    DownloadableResource& operator=(const DownloadableResource&) = delete;

    void Init(const DownloadableItem& item);
    // Sets the name, the folder, the address (the link DOWNLOAD_MEDIA_CONTENT_URL filled with folder, name
    // and extension) and the local path; fetches nothing.
    void Init(const QString& name, const QString& extension, const QString& folder);

    // Makes the resource ready: a copy next to the application wins; with force the file is fetched
    // anew (the local one deleted first); without it the local file is checked and fetched only when
    // missing or damaged. The outcome arrives through the status and the handler.
    void StartDownload(bool force);
    // Re-checks the local file without fetching: done becomes not downloaded when the file is gone, any
    // other status done when the file is there.
    void UpdateStatus();

    void SetDownloadHandler(DownloadHandler handler);
    void SetStatusCallback(StatusCallback callback);

    const std::string& GetName() const override;
    const QString& GetFilePath() const override;
    // The folder of GetFilePath; empty unless done.
    QString GetFolderPath() const;
    const DownloadInfo& GetStatus() const;
    // Where the file is fetched from; empty when the edition has no media address or the name is unsafe.
    QUrl GetUrl() const;

    void Response(bool valid) override;

    // Whether the file name ends in the suffix "zip".
    static bool FileIsCompressed(const QString& path);
    // An archive's path without its last suffix; other paths unchanged.
    static QString FixCompressedFilePath(const QString& path);
    // Whether a name that comes from a server is safe in file names and style sheets: not empty, only
    // ASCII letters, digits, "_" and "-".
    static bool IsSimpleName(const QString& name);

protected:
    // Called on every status change, before the status callback.
    virtual void SetStatus(const DownloadInfo& info) {}
    void SetStatusImpl(const DownloadInfo& info);

private:
    // Without force asks the validator, with force fetches.
    void Proceed(bool force);
    // Deletes the local file and fetches it.
    void StartDownloadImpl();
    void OnProgress(double fraction);
    void OnDownloadComplete(int code, const QString& path);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
