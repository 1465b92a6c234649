#include "PreviewRequestManagerInternal.h"

#include <EditCore/Document/MetadataSettings.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Jpeg/JpegDecoder.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// The formats the image reader converts decoded files to, the first that fits chosen.
const std::vector<int> READER_FORMATS = {Proc::PIX_FMT_BGR0, Proc::PIX_FMT_BGRA, Proc::PIX_FMT_RGB24,
                                         Proc::PIX_FMT_RGB0, Proc::PIX_FMT_RGBA, Proc::PIX_FMT_GRAY8};

SP<Proc::IOneInputEffectVideo> CreateEffect(const std::string& classId)
{
    const SP<Proc::IOneInputEffectVideo> effect =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            classId, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
    if (!effect)
        throw std::runtime_error("The processing runtime has no effect " + classId);
    return effect;
}

Proc::SettingsResizer ResizeTo(std::uint32_t width, std::uint32_t height, const Conf::FrameInfo& aspect)
{
    Proc::SettingsResizer settings;
    settings.Mode = Proc::SettingsResizer::MODE_SIZE;
    settings.Fit = Proc::SettingsResizer::FIT_EXACT;
    settings.Width = static_cast<int>(width);
    settings.Height = static_cast<int>(height);
    settings.AspectNum = aspect.aspectNum;
    settings.AspectDen = aspect.aspectDen;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = Proc::SettingsResizer::METHOD_BICUBIC;
    return settings;
}

std::uint32_t RoundDownTo(std::uint32_t value, int log2Step)
{
    return (value >> log2Step) << log2Step;
}

std::string CurrentError()
{
    return boost::current_exception_diagnostic_information();
}

// The reduction by 8, 4 or 2 (libjpeg scales while decoding) that keeps at least twice the covering size
// of a width x height preview and twice the short side of the cache frame, for a picture of w x h upright;
// 1 when none does.
int JpegReduction(std::uint64_t w, std::uint64_t h, int width, int height)
{
    const std::uint64_t needW =
        2 * std::max<std::uint64_t>(static_cast<std::uint64_t>(width), PREVIEW_CACHE_SIDE);
    const std::uint64_t needH =
        2 * std::max<std::uint64_t>(static_cast<std::uint64_t>(height), PREVIEW_CACHE_SIDE);
    for (int candidate : {8, 4, 2}) {
        if (w / candidate >= needW && h / candidate >= needH)
            return candidate;
    }
    return 1;
}

// The JPEG file read whole into memory, when it is one (the first bytes are checked before the rest is
// read) and not too large for it; empty otherwise.
std::vector<std::uint8_t> ReadJpegFile(const ioPath& path)
{
    std::vector<std::uint8_t> bytes;
    std::ifstream file(path.utf8string(), std::ios::binary);
    std::uint8_t head[3] = {};
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) ||
        !Proc::JpegDecoder::IsJpeg(head, sizeof head))
        return bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > Proc::JpegDecoder::MAX_FILE_BYTES)
        return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        bytes.clear();
    return bytes;
}

// A picture stored upright, decoded from memory by libjpeg-turbo straight into 32-bit pixels at the
// reduction, in the layout the image reader gives (BGR0); the decode ends early once stop says so. Null
// when the decoder does not take the picture, the caller then decodes it through the image reader, or
// when it was stopped.
SP<Proc::IDataVideo> DecodeUprightJpeg(const std::vector<std::uint8_t>& bytes,
                                       const Proc::JpegDecoder::Header& header, int denominator,
                                       const std::function<bool()>& stop)
{
    const SP<Proc::IFactoryDataVideo> frames = Core::CoreManager::Instance().GetDataVideoFFFactory();
    int chosen = 0;
    const SP<Proc::IDataVideo> frame = Proc::JpegDecoder::DecodeReduced(
        bytes.data(), bytes.size(), *frames, (header.width + denominator - 1) / denominator,
        (header.height + denominator - 1) / denominator, &chosen, Proc::PIX_FMT_BGR0, stop);
    return frame && chosen == denominator ? frame : SP<Proc::IDataVideo>();
}

// A file whose reads fail once stop says so: a decode reading it ends at its next read.
class StoppableFile : public QFile
{
public:
    StoppableFile(const QString& name, std::function<bool()> stop) : QFile(name), m_stop(std::move(stop)) {}

protected:
    qint64 readData(char* data, qint64 size) override { return m_stop() ? -1 : QFile::readData(data, size); }

private:
    std::function<bool()> m_stop;
};

// A JPEG much larger than what is made of it is decoded at a reduced scale (libjpeg scales by 1/2, 1/4 or
// 1/8 while decoding), turned upright by its Exif orientation. The reduction keeps at least twice the
// covering size of the preview and twice the short side of the cache frame, so that both are still made
// by shrinking. upright receives the size of the whole picture, upright. Null when the file is no JPEG,
// is not large enough to gain from it, or does not decode so; the caller then decodes it in full.
//
// A picture stored upright is decoded from memory straight into the frame's pixels: through the image
// reader, libjpeg reads the file a few kilobytes at a time (leaving its fast Huffman path at each refill),
// and the rows are converted from 24 to 32 bits and copied into a frame after it, which took about a third
// of the decode. Turned pictures still go through the image reader, which turns them.
SP<Proc::IDataVideo> DecodeReducedJpeg(const ioPath& path, int width, int height, Conf::FrameInfo& upright,
                                       const std::function<bool()>& stop)
{
    const std::vector<std::uint8_t> bytes = ReadJpegFile(path);
    if (stop())
        return SP<Proc::IDataVideo>();
    Proc::JpegDecoder::Header header;
    if (!bytes.empty() && Proc::JpegDecoder::ReadHeader(bytes.data(), bytes.size(), header) &&
        header.supported && header.orientation <= 1) {
        const int denominator = JpegReduction(header.width, header.height, width, height);
        if (denominator == 1)
            return SP<Proc::IDataVideo>();
        if (SP<Proc::IDataVideo> frame = DecodeUprightJpeg(bytes, header, denominator, stop)) {
            upright.width = header.width;
            upright.height = header.height;
            upright.aspectNum = 1;
            upright.aspectDen = 1;
            return frame;
        }
    }

    StoppableFile file(QString::fromStdString(path.utf8string()), stop);
    if (!file.open(QIODevice::ReadOnly))
        return SP<Proc::IDataVideo>();
    QImageReader reader(&file);
    if (reader.format() != "jpeg")
        return SP<Proc::IDataVideo>();
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.width() <= 0 || stored.height() <= 0)
        return SP<Proc::IDataVideo>();
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const std::uint64_t w = static_cast<std::uint64_t>(turned ? stored.height() : stored.width());
    const std::uint64_t h = static_cast<std::uint64_t>(turned ? stored.width() : stored.height());
    const int denominator = JpegReduction(w, h, width, height);
    if (denominator == 1)
        return SP<Proc::IDataVideo>();
    // libjpeg rounds the reduced size up.
    reader.setScaledSize(QSize((stored.width() + denominator - 1) / denominator,
                               (stored.height() + denominator - 1) / denominator));
    const QImage image = reader.read();
    if (image.isNull())
        return SP<Proc::IDataVideo>();
    upright.width = static_cast<std::uint32_t>(w);
    upright.height = static_cast<std::uint32_t>(h);
    upright.aspectNum = 1;
    upright.aspectDen = 1;
    return Util::ImageUtils::ImageToFrame(image);
}

}  // namespace

int PreviewWorkerCount(int cpuResources)
{
    return std::max(1, cpuResources / 2);
}

int PreviewWorkerLanes(int cpuResources, int workerIndex)
{
    const int workers = PreviewWorkerCount(cpuResources);
    const int cores = std::max(1, cpuResources);
    return std::max(1, cores / workers + (workerIndex < cores % workers ? 1 : 0));
}

class PreviewRequestManagerInternal::LentTools
{
public:
    explicit LentTools(const PreviewRequestManagerInternal& worker) : m_worker(worker)
    {
        {
            std::lock_guard<std::mutex> lock(m_worker.m_toolsMutex);
            if (!m_worker.m_freeTools.empty()) {
                m_tools = std::move(m_worker.m_freeTools.back());
                m_worker.m_freeTools.pop_back();
            }
        }
        // Each lane has a set; work called from elsewhere besides gets one of its own.
        if (!m_tools)
            m_tools = m_worker.MakeTools();
    }
    ~LentTools()
    {
        std::lock_guard<std::mutex> lock(m_worker.m_toolsMutex);
        m_worker.m_freeTools.push_back(std::move(m_tools));
    }
    LentTools(const LentTools&) = delete;
    LentTools& operator=(const LentTools&) = delete;

    Tools& Get() { return *m_tools; }

private:
    const PreviewRequestManagerInternal& m_worker;
    std::unique_ptr<Tools> m_tools;
};

Conf::FrameInfo PreviewCacheFrameSize(const Conf::FrameInfo& picture)
{
    Conf::FrameInfo size = picture;
    const std::uint32_t w = picture.width;
    const std::uint32_t h = picture.height;
    if (std::min(w, h) > PREVIEW_CACHE_SIDE) {
        if (w > h) {
            size.width = static_cast<std::uint32_t>(std::uint64_t{w} * PREVIEW_CACHE_SIDE / h);
            size.height = PREVIEW_CACHE_SIDE;
        } else {
            size.width = PREVIEW_CACHE_SIDE;
            size.height = static_cast<std::uint32_t>(std::uint64_t{h} * PREVIEW_CACHE_SIDE / w);
        }
    }
    return size;
}

SP<Proc::IDataVideo> ScaleAndCrop(const Conf::FrameInfo& target, const SP<const Proc::IDataVideo>& frame,
                                  Proc::IOneInputEffectVideo& resizer)
{
    if (!frame || !frame->GetFrameInfo())
        throw std::invalid_argument("No frame to scale");
    const std::uint64_t w = frame->GetFrameInfo()->width;
    const std::uint64_t h = frame->GetFrameInfo()->height;
    const std::uint64_t targetW = target.width;
    const std::uint64_t targetH = target.height;
    if (w == 0 || h == 0 || targetW == 0 || targetH == 0)
        throw std::invalid_argument("An empty frame or an empty preview size");

    // The centre of the picture in the target's shape (the offset rounded down to the format's chroma
    // subsampling), scaled to exactly the target: the picture scaled to cover the target and cropped,
    // without ever making the covering picture, which for a very long image would be huge. The products
    // are taken in 64 bits so that large pictures cannot wrap.
    const bool wider = w * targetH > h * targetW;
    const std::uint64_t cropW = wider ? std::max<std::uint64_t>(1, h * targetW / targetH) : w;
    const std::uint64_t cropH = wider ? h : std::max<std::uint64_t>(1, w * targetH / targetW);
    const Proc::PixFmtDescription* format = Proc::PixFmtDescription::Find(frame->GetPixelFormat());
    const int shiftW = format ? format->log2ChromaW : 0;
    const int shiftH = format ? format->log2ChromaH : 0;
    const std::uint32_t x = RoundDownTo(static_cast<std::uint32_t>((w - cropW) / 2), shiftW);
    const std::uint32_t y = RoundDownTo(static_cast<std::uint32_t>((h - cropH) / 2), shiftH);

    SP<Proc::IDataVideo> scaled = frame->Clone(Proc::IDataVideo::ShareData);
    scaled->SetRegion(x, y, static_cast<std::uint32_t>(cropW), static_cast<std::uint32_t>(cropH));
    resizer.SetSettings(
        ResizeTo(static_cast<std::uint32_t>(targetW), static_cast<std::uint32_t>(targetH), target));
    resizer.Process(scaled);
    return scaled;
}

QPixmap GetPixmap(const Conf::FrameInfo& target, const SP<const Proc::IDataVideo>& frame,
                  Proc::IOneInputEffectVideo& resizer, const Util::ImageUtils& imageUtils)
{
    return imageUtils.FrameToPixmap(ScaleAndCrop(target, frame, resizer));
}

std::int64_t PreviewLastWriteTime(const ioPath& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(std::filesystem::u8path(path.utf8string()), error);
    if (error)
        return 0;
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

PreviewRequestManagerInternal::PreviewRequestManagerInternal(
    const std::string& name, const PreviewRegistry* registry, std::mutex* registryMutex,
    RudidUtil::IPreviewSimpleSource::CacheItems* pending, std::mutex* pendingMutex, ResultCallback callback,
    int lanes)
    : ThreadWorker(name, lanes),
      m_registry(registry),
      m_registryMutex(registryMutex),
      m_pending(pending),
      m_pendingMutex(pendingMutex),
      m_callback(std::move(callback))
{
    for (int lane = 0; lane < GetLanes(); ++lane)
        m_freeTools.push_back(MakeTools());
    // Nothing waits for the lanes to begin: what is queued before then waits for them.
    Start();
}

std::unique_ptr<PreviewRequestManagerInternal::Tools> PreviewRequestManagerInternal::MakeTools() const
{
    Proc::SettingsColorspaceConverter target(READER_FORMATS, true);
    target.SetPadColor(0, 0, 0);
    auto tools = std::make_unique<Tools>();
    tools->reader = std::make_unique<RudidUtil::ImageReader>(tools->timer, target);
    return tools;
}

// The effects are made on the lanes' threads when first used: the workers are made while the first
// window is built, before the runtime's effect plug-ins need to be loaded.
Proc::IOneInputEffectVideo& PreviewRequestManagerInternal::Effect(SP<Proc::IOneInputEffectVideo>& slot,
                                                                  const std::string& classId)
{
    if (!slot)
        slot = CreateEffect(classId);
    return *slot;
}

PreviewRequestManagerInternal::~PreviewRequestManagerInternal()
{
    WaitForStop();
}

void PreviewRequestManagerInternal::RegisterRequest(std::uint64_t id, std::uint64_t ticket,
                                                    const QString& idData, const ioPath& path, int width,
                                                    int height, WorkModeType mode)
{
    ParamPtr param = std::make_unique<ThreadWorkerParameter>();
    param->id = id;
    param->ticket = ticket;
    param->idData = idData;
    param->path = path;
    param->width = width;
    param->height = height;
    param->mode = mode;
    const auto format =
        RudidUtil::FormatHelper::GetFormatDescriptionForExtension(path.extension().utf8string(), false);
    param->deferred = format.first == RudidUtil::FormatHelper::FORMAT_RAW ? 1 : 0;
    Enqueue(std::move(param));
}

void PreviewRequestManagerInternal::PlaceJob(Queue& queue, ParamPtr job)
{
    if (job->deferred != 0) {
        for (ParamPtr& place : queue) {
            if (place->deferred < job->deferred) {
                ParamPtr displaced = std::move(place);
                place = std::move(job);
                queue.push_back(std::move(displaced));
                return;
            }
        }
    }
    queue.push_back(std::move(job));
}

void PreviewRequestManagerInternal::EnqueueImpl(ParamPtr param) const
{
    PlaceJob(m_queue, std::move(param));
}

void PreviewRequestManagerInternal::DequeueImpl(ParamPtr& param) const
{
    if (m_queue.empty())
        return;
    ParamPtr next = std::move(m_queue.back());
    m_queue.pop_back();
    std::lock_guard<std::mutex> lock(*m_registryMutex);
    const auto found = m_registry->find(next->id);
    if (found != m_registry->end() && found->second.ticket == next->ticket)
        param = std::move(next);
}

void PreviewRequestManagerInternal::ResetImpl() const
{
    m_queue.clear();
}

bool PreviewRequestManagerInternal::IsReadyImpl() const
{
    return !m_queue.empty();
}

ThreadWorkerResult PreviewRequestManagerInternal::Work(const ThreadWorkerParameter& param) const
{
    LentTools tools(*this);
    return WorkWith(param, tools.Get());
}

ThreadWorkerResult PreviewRequestManagerInternal::WorkWith(const ThreadWorkerParameter& param,
                                                           Tools& tools) const
{
    ThreadWorkerResult result;
    result.id = param.id;
    result.ticket = param.ticket;
    result.idData = param.idData;
    result.path = param.path;
    result.width = param.width;
    result.height = param.height;
    result.status = ThreadWorkerResult::Failed;
    if (!param.path.exists())
        return result;
    result.lastWriteTime = PreviewLastWriteTime(param.path);

    DovizIded::MetadataSettings metadataSettings;
    metadataSettings.CreateMetadata(param.path);
    const SP<Proc::IImageMetadata> metadata = metadataSettings.GetImageMetadata();

    SP<Proc::IDataVideo> frame;
    SP<const Conf::IFormatCodecVideo> codec;
    // The size of the whole picture, when the frame was decoded at a reduced scale.
    Conf::FrameInfo upright;
    const SP<Proc::IBlob> embedded =
        param.mode == PreferEmbedded && metadata ? metadata->GetPreviewImage() : SP<Proc::IBlob>();
    if (embedded) {
        result.status = ThreadWorkerResult::Interim;
        try {
            frame = tools.reader->LoadFrame(embedded, codec, metadata);
        } catch (...) {
            LOG(WARNING) << GetName() << ": the embedded preview of " << param.path.utf8string()
                         << " did not decode: " << CurrentError();
            frame = SP<Proc::IDataVideo>();
        }
    } else {
        try {
            // The worker's stop breaks the decode off: the program does not wait for a thumbnail as it ends.
            frame = DecodeReducedJpeg(param.path, param.width, param.height, upright,
                                      [this] { return !IsRunning(); });
            if (!IsRunning())
                return result;
            if (!frame)
                frame = tools.reader->LoadFrame(SP<Proc::IDataVideo>(), param.path, codec, metadata);
        } catch (...) {
            LOG(WARNING) << GetName() << ": " << param.path.utf8string()
                         << " did not decode: " << CurrentError();
            frame = SP<Proc::IDataVideo>();
        }
        if (frame)
            result.status =
                param.mode == Refresh ? ThreadWorkerResult::FinalNotCached : ThreadWorkerResult::FinalCached;
    }
    // A worker stopped meanwhile leaves the scaling and the cache frame: the program does not wait for a
    // thumbnail as it ends.
    if (!frame || !IsRunning())
        return result;

    Conf::FrameInfo target;
    target.width = static_cast<std::uint32_t>(std::max(0, param.width));
    target.height = static_cast<std::uint32_t>(std::max(0, param.height));
    // The picture is copied so that nothing of the decoded frame travels to the interface thread.
    result.image = m_imageUtils
                       .FrameToImage(ScaleAndCrop(
                           target, frame, Effect(tools.previewResizer, Proc::SettingsResizer::CLASS_ID)))
                       .copy();

    if (result.status == ThreadWorkerResult::FinalCached && IsRunning())
        MakeCacheFrame(param, frame, upright.width != 0 ? upright : *frame->GetFrameInfo(), result, tools);
    return result;
}

void PreviewRequestManagerInternal::MakeCacheFrame(const ThreadWorkerParameter& param,
                                                   const SP<Proc::IDataVideo>& frame,
                                                   const Conf::FrameInfo& picture, ThreadWorkerResult& result,
                                                   Tools& tools) const
{
    const Conf::FrameInfo size = PreviewCacheFrameSize(picture);
    // The resizer makes a new frame and leaves its input as it was: the decoded pixels are shared, not
    // copied.
    SP<Proc::IDataVideo> reduced = frame->Clone(Proc::IDataVideo::ShareData);
    Proc::IOneInputEffectVideo& resizer = Effect(tools.cacheResizer, Proc::SettingsResizer::CLASS_ID);
    resizer.SetSettings(ResizeTo(size.width, size.height, *frame->GetFrameInfo()));
    resizer.Process(reduced);
    result.cacheFrame = reduced;

    const Proc::PixFmtDescription* format = Proc::PixFmtDescription::Find(reduced->GetPixelFormat());
    const bool alpha = format && (format->flags & Proc::PixFmtDescription::FLAG_ALPHA) != 0;
    Proc::SettingsColorspaceConverter yuv({alpha ? Proc::PIX_FMT_YUVA420P : Proc::PIX_FMT_YUV420P}, true);
    yuv.SetPadColor(0, 0, 0);
    SP<Proc::IDataVideo> compact = reduced->Clone(Proc::IDataVideo::CopyData);
    Proc::IOneInputEffectVideo& converter =
        Effect(tools.converter, Proc::SettingsColorspaceConverter::CLASS_ID);
    converter.SetSettings(yuv);
    converter.Process(compact);

    std::lock_guard<std::mutex> lock(*m_pendingMutex);
    m_pending->emplace_back(param.idData, param.path, compact);
}

void PreviewRequestManagerInternal::ProcessResult(ThreadWorkerResult result)
{
    m_forwarder.Forward([callback = m_callback, result = std::move(result)]() { callback(result); });
}

void PreviewRequestManagerInternal::ProcessError(ParamPtr param, boost::exception_ptr)
{
    ThreadWorkerResult result;
    result.id = param->id;
    result.ticket = param->ticket;
    result.idData = param->idData;
    result.path = param->path;
    result.width = param->width;
    result.height = param->height;
    result.status = ThreadWorkerResult::Failed;
    ProcessResult(std::move(result));
}

}  // namespace Tirvane
}  // namespace Zelbor
