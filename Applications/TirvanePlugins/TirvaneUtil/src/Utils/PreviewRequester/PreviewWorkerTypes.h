#pragma once

// The records the preview manager and its workers exchange.

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewRequester.h>
#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QString>

#include <cstdint>
#include <map>

namespace Zelbor {
namespace Tirvane {

// What a job asks for.
enum WorkModeType : int
{
    // The preview embedded in the file when it has one (status 0), else a full decode (status 2).
    PreferEmbedded = 0,
    // A full decode that is not cached (status 1).
    Refresh = 1,
    // A full decode that is cached (status 2).
    Full = 2,
};

// A pending request: its requester and the ticket of this registration. A result or a job carrying
// another ticket belongs to an earlier request of the same requester.
struct PreviewRegistration
{
    RudidUtil::IPreviewRequester* requester = nullptr;
    std::uint64_t ticket = 0;
};
// Request id to pending request.
using PreviewRegistry = std::map<std::uint64_t, PreviewRegistration>;

// One queued job.
struct ThreadWorkerParameter
{
    std::uint64_t id = 0;
    std::uint64_t ticket = 0;
    QString idData;
    ioPath path;
    std::int32_t width = 0;
    std::int32_t height = 0;
    WorkModeType mode = PreferEmbedded;
    // 1 for camera RAW files, which wait behind every other job.
    std::int32_t deferred = 0;
};

// One finished job.
struct ThreadWorkerResult
{
    enum Status : std::int32_t
    {
        Interim = 0,
        FinalNotCached = 1,
        FinalCached = 2,
        Failed = 3,
    };

    std::uint64_t id = 0;
    std::uint64_t ticket = 0;
    QString idData;
    ioPath path;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t status = Failed;
    // Exactly width by height, or null. A picture, not a pixmap: pixmaps belong to the interface thread.
    QImage image;
    // The reduced frame for the memory cache (status 2 only).
    SP<Proc::IDataVideo> cacheFrame;
    // The file's last-write time read before decoding it: the time the cache frame belongs to.
    std::int64_t lastWriteTime = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
