#pragma once

#include "PreviewWorkerTypes.h"

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/ThreadWorker.h>

#include <ImageReader/ImageReader.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The shorter side of the frames of the memory cache.
constexpr std::uint32_t PREVIEW_CACHE_SIDE = 160;

// The number of preview workers for the runtime's CPU budget: half of it, at least one.
TIRVANEUTIL_EXPORT int PreviewWorkerCount(int cpuResources);
// The number of files the worker of that index decodes at once (its lanes): the budget dealt out to the
// workers, the first ones taking what is left over, at least one each. Together the workers decode no
// more files at once than the budget (each decode of a large photo holds its pixels).
TIRVANEUTIL_EXPORT int PreviewWorkerLanes(int cpuResources, int workerIndex);

// The size of the cache frame of a picture of width by height: 160 pixels on the shorter side, the
// proportions kept; a picture no larger keeps its size.
TIRVANEUTIL_EXPORT Conf::FrameInfo PreviewCacheFrameSize(const Conf::FrameInfo& picture);

// The frame scaled with the resizer to cover the target and cropped, centred, to exactly its size (the
// offset rounded down to the chroma subsampling). The frame itself is not changed. Throws
// std::invalid_argument for an empty frame or target.
TIRVANEUTIL_EXPORT SP<Proc::IDataVideo> ScaleAndCrop(const Conf::FrameInfo& target,
                                                     const SP<const Proc::IDataVideo>& frame,
                                                     Proc::IOneInputEffectVideo& resizer);

// The scaled and cropped frame as a pixmap; for the interface thread only.
TIRVANEUTIL_EXPORT QPixmap GetPixmap(const Conf::FrameInfo& target, const SP<const Proc::IDataVideo>& frame,
                                     Proc::IOneInputEffectVideo& resizer, const Util::ImageUtils& imageUtils);

// The last-write time of the file (0 when it cannot be read).
TIRVANEUTIL_EXPORT std::int64_t PreviewLastWriteTime(const ioPath& path);

// One preview worker of the preview manager: one or several lanes (threads) over one queue, each lane
// decoding one file at a time. Its queue runs the newest job first and camera RAW files last; jobs whose
// request was withdrawn are dropped when they come up. Results reach the interface thread through the
// forwarder and the result callback, each as its job ends.
class TIRVANEUTIL_EXPORT PreviewRequestManagerInternal
    : public RudidUtil::ThreadWorker<ThreadWorkerParameter, ThreadWorkerResult>
{
public:
    using Queue = std::vector<ParamPtr>;
    using ResultCallback = std::function<void(const ThreadWorkerResult&)>;

    // Made on the interface thread; starts the lanes.
    PreviewRequestManagerInternal(const std::string& name, const PreviewRegistry* registry,
                                  std::mutex* registryMutex,
                                  RudidUtil::IPreviewSimpleSource::CacheItems* pending,
                                  std::mutex* pendingMutex, ResultCallback callback, int lanes = 1);
    ~PreviewRequestManagerInternal() override;

    void RegisterRequest(std::uint64_t id, std::uint64_t ticket, const QString& idData, const ioPath& path,
                         int width, int height, WorkModeType mode);

    // Puts the job where it belongs in a queue whose last element runs next: an ordinary job at the end;
    // a RAW job at the first place, from the front, holding a job that is not deferred, whose job moves
    // to the end; without such a place at the end.
    static void PlaceJob(Queue& queue, ParamPtr job);

protected:
    void EnqueueImpl(ParamPtr param) const override;
    void DequeueImpl(ParamPtr& param) const override;
    void ResetImpl() const override;
    bool IsReadyImpl() const override;
    ThreadWorkerResult Work(const ThreadWorkerParameter& param) const override;
    void ProcessResult(ThreadWorkerResult result) override;
    // A job whose work threw: reported as failed so that its request is released.
    void ProcessError(ParamPtr param, boost::exception_ptr error) override;

private:
    // What a lane decodes and scales with: one set per lane, lent to a job for its work.
    struct Tools
    {
        Core::PerformanceTimer timer;
        std::unique_ptr<RudidUtil::ImageReader> reader;
        // Made by Effect at their first use, on the lane's thread.
        SP<Proc::IOneInputEffectVideo> previewResizer;
        SP<Proc::IOneInputEffectVideo> cacheResizer;
        SP<Proc::IOneInputEffectVideo> converter;
    };
    // Lends a set of tools for the time it lives.
    class LentTools;
    std::unique_ptr<Tools> MakeTools() const;

    // The effect in slot, made first when there is none yet; std::runtime_error when the runtime has none.
    static Proc::IOneInputEffectVideo& Effect(SP<Proc::IOneInputEffectVideo>& slot,
                                              const std::string& classId);
    ThreadWorkerResult WorkWith(const ThreadWorkerParameter& param, Tools& tools) const;
    // picture: the size of the whole picture, of which the frame may be a reduced decode.
    void MakeCacheFrame(const ThreadWorkerParameter& param, const SP<Proc::IDataVideo>& frame,
                        const Conf::FrameInfo& picture, ThreadWorkerResult& result, Tools& tools) const;

    mutable Queue m_queue;
    Util::FunctorExecutionForwarder m_forwarder;
    Util::ImageUtils m_imageUtils;
    const PreviewRegistry* m_registry;
    std::mutex* m_registryMutex;
    RudidUtil::IPreviewSimpleSource::CacheItems* m_pending;
    std::mutex* m_pendingMutex;
    ResultCallback m_callback;
    // The tools of the lanes not lent at the moment (one set per lane).
    mutable std::vector<std::unique_ptr<Tools>> m_freeTools;
    mutable std::mutex m_toolsMutex;
};

}  // namespace Tirvane
}  // namespace Zelbor
