#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/PreviewRequester/ICache.h>
#include <TirvaneUtil/Utils/PreviewRequester/IPreviewRequester.h>
#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Makes thumbnails of image files for the requesters of the bus without blocking the interface thread.
//
// A request is answered at once from the memory cache of reduced frames when it can; otherwise it goes,
// 50 ms after it arrived (a scrolling view may withdraw it meanwhile), to one of the preview workers in
// turn; together the workers decode as many files at once as the CPU budget. The results come back to the
// interface thread, where they are delivered; reduced frames of full decodes enter the memory cache, and
// their compact copies go to the persistent store in one batch, 1000 ms after the last one. Lives on the
// interface thread; needs the processing runtime started.
class TIRVANEUTIL_EXPORT PreviewRequestManager : public QObject, public virtual RudidUtil::ICache
{
    Q_OBJECT
public:
    // The new manager; the owner may reach the manager by a dynamic cast.
    static std::unique_ptr<RudidUtil::ICache> Create(
        const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source);

    explicit PreviewRequestManager(const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source);
    ~PreviewRequestManager() override;

    // Forgets the listed files that exist, here and in the store (called after a file is saved).
    void CleanupCache(const std::vector<ioPath>& paths);
    // Empties the memory cache.
    void Reset() override;

public slots:
    void OnRegisterRequest(RudidUtil::IPreviewRequester* requester, const QString& idData, const ioPath& path,
                           int width, int height);
    void OnUnregisterRequest(RudidUtil::IPreviewRequester* requester);

public:
    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
