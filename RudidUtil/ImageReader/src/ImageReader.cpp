/*
 * Loads a picture by trying a list of loaders in turn until one yields a frame, then passes that
 * frame through codec completion, pixel format conversion and the orientation step, in that order.
 * The loaders share one signature, so the stream reader and the effect implementations can be
 * reordered freely and fail in the same way: a warning in the log and a move to the next entry.
 * Pictures in memory take a shorter path with a single reader and no fallback. The size query
 * reads the stream's description where it can and falls back to a full load. The state kept
 * between loads is the lazily made converter.
 */
#include <ImageReader/ImageReader.h>

#include "Orientation.h"

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Codecs/MediaType.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <MediaRuntime/Streams/IStreamReader.h>
#include <MediaRuntime/Streams/StreamAccess.h>

#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Settings/ImplNames.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>
#include <boost/exception/get_error_info.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

namespace {

using Conf::IFormatCodec;
using Conf::IFormatCodecVideo;
using Proc::IDataVideo;
using Proc::IImageMetadata;

using Loader = std::function<SP<IDataVideo>(const ioPath&, SP<const IFormatCodecVideo>&, SP<IImageMetadata>)>;
using LoaderChain = std::vector<std::pair<std::string, Loader>>;

// Stands in as the reason when an exception carries no text of its own.
const std::string UNKNOWN_IO_ERROR = "Unknown io error";

// Used for the inner exception of the loader chain and for the one that leaves LoadFrame, so both
// carry the same text.
std::string CannotLoadText(const ioPath& path)
{
    return "Cannot load frame from \"" + path.utf8string() + "\"";
}

// The reason of the exception being handled: its description, its what() text or "Unknown io error".
std::string CurrentReason()
{
    // The bare rethrow needs an exception in flight, so this may be called only from inside a
    // catch block; elsewhere it would end the process through std::terminate.
    try {
        throw;
    } catch (const Zelbor::Exception& e) {
        // The pointer refers to text held by the exception and is null when no description was
        // attached; the text is returned as a copy, so it outlives the handler.
        const std::string* description = boost::get_error_info<TagDescription>(e);
        return description ? *description : UNKNOWN_IO_ERROR;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return UNKNOWN_IO_ERROR;
    }
}

// A loader that fails logs one line and answers no frame.
SP<IDataVideo> TryLoader(const Loader& loader, const ioPath& path, SP<const IFormatCodecVideo>& codec,
                         const SP<IImageMetadata>& metadata)
{
    try {
        SP<IDataVideo> frame = loader(path, codec, metadata);
        // A loader that returns null without throwing is turned into an exception here, so both
        // kinds of failure reach the same log line.
        if (!frame)
            BOOST_THROW_EXCEPTION(AddStack(RudidUtilException("No picture decoded")));
        return frame;
    } catch (...) {
        LOG(WARNING) << path.utf8string() << ": " << CurrentReason();
        return SP<IDataVideo>();
    }
}

// Gives the extension with its case unchanged, or an empty string when the path has none.
std::string ExtensionWithoutDots(const ioPath& path)
{
    std::string extension = path.extension().utf8string();
    extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
    return extension;
}

// The comparison ignores the case of the path's extension: ".CR2" loses its dot, becomes "cr2" and
// is then looked up in the RAW format's list. A path without an extension is never RAW.
bool IsRawExtension(const ioPath& path)
{
    std::string extension = ExtensionWithoutDots(path);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty())
        return false;
    const FormatHelper::FormatDescription raw =
        FormatHelper::GetFormatDescription(FormatHelper::FORMAT_RAW, true);
    const std::vector<std::string>& extensions = raw.second.extensions;
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Gives the codec description's codec id the text; a description whose tags are no container throws
// Core::MethodIsNotApplicable.
void SetCodecId(IFormatCodecVideo& codec, const std::string& codecId)
{
    codec.GetProperty().SetChildT(IFormatCodec::TAG_CODEC_ID, codecId);
}

// The codec id of a description that has none, from the path's extension.
void CompleteCodecId(const ioPath& path, SP<const IFormatCodecVideo>& codec)
{
    // A codec id that the loader found itself takes precedence over the extension, which is no
    // more than a hint from the file name.
    if (!codec || codec->GetCodecId() != IFormatCodec::CODEC_ID_NONE)
        return;
    const std::string extension = ExtensionWithoutDots(path);
    if (extension.empty())
        return;
    const FormatHelper::FormatDescription description =
        FormatHelper::GetFormatDescriptionForExtension(extension, false);
    if (description.first.empty())
        return;
    // The description is held as const and may be shared with its producer, so a clone is changed
    // and put in its place.
    SP<IFormatCodecVideo> completed = codec->Clone();
    SetCodecId(*completed, description.second.codec);
    codec = completed;
}

SP<Proc::IEffectFactory> EffectFactory()
{
    return Core::CoreManager::Instance().GetEffectFactory();
}

}  // namespace

ImageReader::ImageReader(Core::PerformanceTimer& timer, const Proc::SettingsColorspaceConverter& target)
    : m_timer(timer), m_target(target)
{
}

// Made when first needed rather than at construction: readers are made while the first window is built,
// before the runtime's effect plug-ins need to be loaded.
Proc::IOneInputEffectVideo* ImageReader::Converter() const
{
    // With an empty format list the converter stays null, and LoadFrameImpl then skips the
    // conversion.
    if (!m_converter && !m_target.Formats.empty()) {
        SP<Proc::IOneInputEffectVideo> converter = EffectFactory()->CreateOneInputEffect(
            Proc::SettingsColorspaceConverter::CLASS_ID, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
        // The member is assigned only after the settings were accepted. If this call throws, no
        // half-configured converter is kept and the next load tries again.
        converter->SetSettings(m_target);
        m_converter = converter;
    }
    return m_converter.get();
}

ImageReader::~ImageReader() = default;

SP<IDataVideo> ImageReader::LoadFrame(SP<IDataVideo> frame, const ioPath& path,
                                      SP<const IFormatCodecVideo>& codec,
                                      const SP<IImageMetadata>& metadata) const
{
    // Whatever fails inside, be it the loaders, the conversion or the metadata steps, leaves as
    // one exception type, so callers need to handle only ImageReaderException.
    try {
        frame = LoadFrameImpl(frame, path, codec, metadata);
        PrepareOrientation(m_timer, frame, metadata);
        if (!metadata)
            return frame;
        VLOG(30) << "Trying to check resolution";
        PrepareResolution(codec, metadata);
        return frame;
    } catch (...) {
        BOOST_THROW_EXCEPTION(AddStack(ImageReaderException(CannotLoadText(path))));
    }
}

SP<IDataVideo> ImageReader::LoadFrameImpl(SP<IDataVideo> frame, const ioPath& path,
                                          SP<const IFormatCodecVideo>& codec,
                                          const SP<IImageMetadata>& metadata) const
{
    if (frame) {
        // A frame that is given is only described.
        SP<IFormatCodecVideo> described = IFormatCodecVideo::Create();
        // The explicit "none" id lets CompleteCodecId below recognise the description as
        // incomplete and fill the id from the extension. With an unknown extension it stays
        // "none".
        SetCodecId(*described, IFormatCodec::CODEC_ID_NONE);
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        described->InitByPixelAspect(info.width, info.height, info.aspectNum, info.aspectDen);
        codec = described;
    } else {
        LoaderChain chain;
        // The stream reader takes no metadata, so a picture loaded this way leaves the caller's
        // metadata as it was at this stage.
        chain.emplace_back(Proc::ImplNames::FFMPEG,
                           [this](const ioPath& file, SP<const IFormatCodecVideo>& out, SP<IImageMetadata>) {
                               return LoadViaStream(file, out);
                           });
        for (const std::string& name :
             EffectFactory()->GetImplementationNames(Proc::SettingsEffectVideoIO::CLASS_ID)) {
            // The name is captured by value because the loader is called after the loop, when the
            // list of names is gone.
            chain.emplace_back(name, [this, name](const ioPath& file, SP<const IFormatCodecVideo>& out,
                                                  SP<IImageMetadata> data) {
                return LoadViaEffectIO(file, out, name, data);
            });
        }

        const std::string& preferred =
            IsRawExtension(path) ? Proc::ImplRudidNames::RAW : Proc::ImplNames::FFMPEG;
        // The search takes the first match, so if an implementation bears the same name as the
        // stream reader entry, the stream reader is the one found.
        const auto first = std::find_if(
            chain.begin(), chain.end(),
            [&preferred](const LoaderChain::value_type& entry) { return entry.first == preferred; });
        // Moves the preferred entry to the front and keeps the order of the others: with RAW
        // third, [FFMPEG, A, RAW, B] becomes [RAW, FFMPEG, A, B]. If no RAW implementation is
        // registered, the chain stays as built and the stream reader goes first.
        if (first != chain.end())
            std::rotate(chain.begin(), first, first + 1);

        for (const auto& entry : chain) {
            frame = TryLoader(entry.second, path, codec, metadata);
            if (frame)
                break;
        }
        if (!frame)
            BOOST_THROW_EXCEPTION(AddStack(RudidUtilException(CannotLoadText(path))));
    }

    // From here on a given frame and a decoded one are treated alike, so a given frame is
    // converted too.
    CompleteCodecId(path, codec);
    if (Proc::IOneInputEffectVideo* converter = Converter())
        converter->Process(frame);
    return frame;
}

SP<IDataVideo> ImageReader::LoadViaStream(const ioPath& path, SP<const IFormatCodecVideo>& codec) const
{
    const SP<Proc::IStreamRaw> stream = StreamAccess::OpenStreamRaw(path, Proc::MEDIA_TYPE_VIDEO);
    if (!stream)
        BOOST_THROW_EXCEPTION(AddStack(RudidUtilException("No picture stream")));
    const SP<Proc::IStreamReader> reader =
        Core::CoreManager::Instance().GetCodecFactory()->CreateStreamReader(stream);
    // The reader is configured, then opened, then read. ReadFrame is called once, so a file with
    // several pictures yields a single frame.
    reader->Configure(0, SP<Core::IProgressController>());
    reader->Open();
    SP<IDataVideo> frame = reader->ReadFrame();
    codec = reader->GetFormatCodec();
    return frame;
}

SP<IDataVideo> ImageReader::LoadViaEffectIO(const ioPath& path, SP<const IFormatCodecVideo>& codec,
                                            const std::string& implName,
                                            const SP<IImageMetadata>& metadata) const
{
    const Proc::SettingsEffectVideoIO settings(Proc::SettingsEffectVideoIO::OPERATION_READ,
                                               path.utf8string());
    const SP<Proc::IOneInputEffectVideo> effect = EffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectVideoIO::CLASS_ID, implName, SP<IRefCountable>());
    // The factory returns the general effect interface, while metadata and codec description need
    // the input/output one. The raw pointer is valid only as long as effect holds the object.
    auto* videoIO = dynamic_cast<Proc::IEffectVideoIO*>(effect.get());
    if (!videoIO)
        BOOST_THROW_EXCEPTION(
            AddStack(RudidUtilException("The implementation " + implName + " reads no pictures")));
    videoIO->SetSettings(settings);
    // Has to come before Process, during which the implementation reads the file and can fill the
    // metadata.
    videoIO->SetMetadata(metadata);
    SP<IDataVideo> frame;
    videoIO->Process(frame);
    // The description is built apart and handed over last, so an exception before that leaves the
    // caller's codec unchanged.
    SP<IFormatCodecVideo> described = IFormatCodecVideo::Create();
    videoIO->UpdateFormatCodec(described);
    codec = described;
    return frame;
}

SP<IDataVideo> ImageReader::LoadFrame(const SP<Proc::IBlob>& data, SP<const IFormatCodecVideo>& /*codec*/,
                                      const SP<IImageMetadata>& metadata) const
{
    // The encoded bytes come from the blob set below, so the settings name no file.
    const Proc::SettingsEffectVideoIO settings(Proc::SettingsEffectVideoIO::OPERATION_READ, std::string());
    const SP<Proc::IOneInputEffectVideo> effect = EffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectVideoIO::CLASS_ID, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
    auto* videoIO = dynamic_cast<Proc::IEffectVideoIO*>(effect.get());
    if (!videoIO)
        BOOST_THROW_EXCEPTION(AddStack(ImageReaderException("The runtime offers no picture reader")));
    videoIO->SetBlob(data);
    videoIO->SetSettings(settings);
    SP<IDataVideo> frame;
    videoIO->Process(frame);
    if (!frame)
        BOOST_THROW_EXCEPTION(AddStack(ImageReaderException("No picture decoded from the data")));
    if (metadata)
        PrepareOrientation(m_timer, frame, metadata);
    return frame;
}

// Tries the cheap way first, which needs no decoding, and loads the picture only if that gives no
// video description.
Conf::FrameInfo ImageReader::GetFrameInfo(const ioPath& path, const SP<IImageMetadata>& metadata)
{
    try {
        const SP<Proc::IStreamRaw> stream = StreamAccess::OpenStreamRaw(path, Proc::MEDIA_TYPE_VIDEO);
        const SP<const IFormatCodec> description =
            stream ? stream->GetFormatCodec() : SP<const IFormatCodec>();
        // The cast yields null both for a missing description and for one that is not video;
        // either way control falls through to the full load.
        if (const auto* video = dynamic_cast<const IFormatCodecVideo*>(description.get())) {
            // For example, a stored size of 4000 by 3000 is reported as 3000 by 4000 for
            // orientation 6, and unchanged for orientation 3.
            Conf::FrameInfo info = video->GetFrameInfo();
            // Only the orientations that loading turns a quarter exchange the sides.
            if (SwapsSides(GetOrientation(metadata)))
                std::swap(info.width, info.height);
            return info;
        }
    } catch (...) {
        // A failure here is not final: it is logged and the full load below gets its chance.
        LOG(WARNING) << CurrentReason();
    }

    // Declared before the reader, which keeps a reference to it, so that it is destroyed after the
    // reader.
    Core::PerformanceTimer timer;
    Proc::SettingsColorspaceConverter target;
    target.SetPadColor(0, 0, 0);
    const ImageReader reader(timer, target);
    SP<const IFormatCodecVideo> codec;
    const SP<IDataVideo> frame = reader.LoadFrame(SP<IDataVideo>(), path, codec, SP<IImageMetadata>());
    return *frame->GetFrameInfo();
}

}  // namespace RudidUtil
}  // namespace Zelbor
