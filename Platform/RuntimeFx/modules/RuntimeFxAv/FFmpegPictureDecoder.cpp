/*
 * Turns picture data into one runtime frame with FFmpeg, or into an empty result when no listed
 * container or decoder takes it. DecodePicture connects the source to libavformat through
 * ReadSource and SeekSource, then alternates between receiving frames and feeding packets until a
 * first frame comes out. Meanwhile libavcodec calls GetDirectBuffer for memory, which lends it
 * runtime frames and records them in DirectFrames. ToFrame looks the result up there and converts
 * a copy only when it finds no match. Errors after a decoder has been chosen leave as exceptions.
 */
#include "FFmpegEntries.h"

#include "EffectError.h"

#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvFrames.h>
#include <MediaCore/AvHelpers/AvLog.h>
#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <algorithm>
#include <sstream>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {
namespace {

// The still-image containers and the decoders of their pictures. Whatever else FFmpeg can open (lists
// of other files, network protocols, movies) stays closed to picture data.
const char* const CONTAINERS =
    "bmp_pipe,gif,gif_pipe,j2k_pipe,jpeg_pipe,jpegls_pipe,pam_pipe,pbm_pipe,pcx_pipe,pgm_pipe,png_pipe,"
    "ppm_pipe,psd_pipe,qoi_pipe,sgi_pipe,sunrast_pipe,tiff_pipe,webp_pipe";
// Used twice: against the decoder found for the stream, and as FFmpeg's own whitelist when that
// decoder is opened.
const char* const DECODERS =
    "bmp,gif,jpeg2000,jpegls,mjpeg,pam,pbm,pcx,pgm,ppm,png,apng,psd,qoi,sgi,sunrast,tiff,webp";

constexpr int IO_BUFFER_SIZE = 64 * 1024;
// Decoders write up to this many bytes past a row and need whole macroblock rows below the picture.
constexpr int ROW_SLACK = 128;
constexpr int EXTRA_ROWS = 2;

// Compares whole items, so "gif" is found but "peg" is not, although it is part of "mjpeg". The
// items must stay free of spaces, which would count as part of the name.
bool IsListed(const std::string& name, const char* list)
{
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        if (item == name)
            return true;
    }
    return false;
}

// Read callback of the AVIOContext; opaque is the PictureSource given to avio_alloc_context. A
// short read is passed on as it is, since FFmpeg asks again.
int ReadSource(void* opaque, std::uint8_t* buffer, int size)
{
    const int got = static_cast<PictureSource*>(opaque)->Read(buffer, size);
    if (got < 0)
        return AVERROR(EIO);
    // FFmpeg wants the end of the data as AVERROR_EOF; a plain 0 is not a valid answer from a read
    // callback.
    return got == 0 ? AVERROR_EOF : got;
}

// Seek callback of the AVIOContext. AVSEEK_SIZE is a question about the length and must leave the
// position alone, so it is answered first.
std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence)
{
    auto* source = static_cast<PictureSource*>(opaque);
    if (whence & AVSEEK_SIZE)
        return source->GetSize();
    // AVSEEK_FORCE is only a hint added to whence; it is masked out so that the source sees a
    // plain SEEK_SET, SEEK_CUR or SEEK_END.
    const std::int64_t position = source->Seek(offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(EINVAL) : position;
}

// The frames the decoder paints into directly, so that a decoded picture is not copied once more.
struct DirectFrames
{
    SP<const Proc::IFactoryDataVideo> factory;
    // Every frame lent to the decoder, kept referenced so that ToFrame can recognise the one
    // holding the picture by its address.
    std::vector<SP<Proc::IDataVideo>> given;
};

// Called by FFmpeg when the last reference to the buffer goes. It drops the reference
// GetDirectBuffer added; the frame itself owns the memory, so the data pointer is not needed.
void ReleaseDirectFrame(void* opaque, std::uint8_t*)
{
    static_cast<Proc::IDataVideo*>(opaque)->Release();
}

// Rounds a non-negative value up to a multiple of a positive alignment: 1128 with 128 gives 1255 /
// 128 = 9, so 1152.
std::int64_t AlignUp(std::int64_t value, std::int64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Hands the decoder the planes of a runtime frame, a little larger than the picture so that the
// decoder's alignment and its writes past the edges stay inside. Formats the runtime does not know,
// palettes and strides the decoder cannot take go to FFmpeg's own buffers.
int GetDirectBuffer(AVCodecContext* context, AVFrame* picture, int flags)
{
    auto* direct = static_cast<DirectFrames*>(context->opaque);
    const int format = Proc::FromFFmpegPixelFormat(picture->format);
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    // Decoders without AV_CODEC_CAP_DR1 do not take buffers from callers and have to get the
    // default ones.
    if (!direct || !description || (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 ||
        (context->codec->capabilities & AV_CODEC_CAP_DR1) == 0 || picture->width <= 0 || picture->height <= 0)
        return avcodec_default_get_buffer2(context, picture, flags);

    int width = picture->width;
    int height = picture->height;
    int alignments[AV_NUM_DATA_POINTERS] = {};
    // Raises width and height to what the codec needs and fills in the stride alignment of each
    // plane, which is checked below against the strides the frame really has.
    avcodec_align_dimensions2(context, &width, &height, alignments);
    Conf::FrameInfo info = Proc::FrameInfoOfDecoded(*picture);
    // Leaves at least 128 pixels spare in each row: an aligned width of 1000 becomes 1128 and then
    // 1152. ToFrame hides the surplus again.
    info.width = static_cast<std::uint32_t>(AlignUp(std::int64_t{width} + ROW_SLACK, ROW_SLACK));
    info.height = static_cast<std::uint32_t>(height + EXTRA_ROWS);
    try {
        SP<Proc::IDataVideo> frame = direct->factory->CreateDataVideo(format, &info);
        std::uint8_t* planes[Proc::IDataVideo::MAX_PLANES] = {};
        std::int32_t strides[Proc::IDataVideo::MAX_PLANES] = {};
        frame->GetPlanes(planes, strides);
        for (int i = 0; i < description->planes; ++i) {
            // Falling back here drops the new frame, as nothing but the local pointer refers to it
            // yet.
            if (strides[i] <= 0 || (alignments[i] > 0 && strides[i] % alignments[i] != 0))
                return avcodec_default_get_buffer2(context, picture, flags);
        }
        // One FFmpeg buffer stands for all planes: it starts at the first and its size is the sum
        // of stride times rows over them.
        std::size_t bytes = 0;
        for (int i = 0; i < description->planes; ++i)
            bytes += static_cast<std::size_t>(strides[i]) * frame->GetPlane(i).rows;
        AVBufferRef* buffer = av_buffer_create(planes[0], bytes, ReleaseDirectFrame, frame.get(), 0);
        if (!buffer)
            return AVERROR(ENOMEM);
        // Added only once the buffer exists; had its creation failed, nothing would call
        // ReleaseDirectFrame and the frame would leak.
        frame->AddRef();  // released with the buffer
        // Planes the format does not have must read as null with stride 0, so both arrays are
        // cleared before the used entries are set.
        std::fill(std::begin(picture->data), std::end(picture->data), nullptr);
        std::fill(std::begin(picture->linesize), std::end(picture->linesize), 0);
        for (int i = 0; i < description->planes && i < AV_NUM_DATA_POINTERS; ++i) {
            picture->data[i] = planes[i];
            picture->linesize[i] = strides[i];
        }
        // libavcodec requires a reference-counted buffer behind the data; video frames also need
        // extended_data to point at data.
        picture->buf[0] = buffer;
        picture->extended_data = picture->data;
        direct->given.push_back(frame);
        return 0;
    } catch (...) {
        // The caller is C code of libavcodec, through which no exception may pass, so every
        // failure becomes an error code.
        return AVERROR(ENOMEM);
    }
}

// A frame of the runtime holding the decoded picture.
SP<Proc::IDataVideo> ToFrame(const AVFrame& decoded, DirectFrames& direct, const PictureSource& source)
{
    const Conf::FrameInfo info = Proc::FrameInfoOfDecoded(decoded);
    // Finds the lent frame by the address of its first plane. The aspect ratio was fixed when the
    // frame was created; if the decoder has settled on another since, the frame is not reused and
    // the copy below carries the right one.
    for (const SP<Proc::IDataVideo>& frame : direct.given) {
        if (decoded.data[0] == frame->GetPlane(0).data &&
            frame->GetFrameInfo()->aspectNum == info.aspectNum &&
            frame->GetFrameInfo()->aspectDen == info.aspectDen) {
            // Cuts the enlarged frame down to the picture: of a row 1152 pixels wide made for a
            // width of 1000, the first 1000 remain.
            frame->SetRegion(0, 0, info.width, info.height);
            return frame;
        }
    }
    // Reached for pictures in FFmpeg's own buffers and for those whose data no longer starts where
    // a lent plane does.
    Proc::FFmpeg::ScalerPtr scaler;
    SP<Proc::IDataVideo> frame = Proc::FrameFromDecoded(decoded, *direct.factory, scaler);
    if (!frame)
        ThrowEffectError("Cannot convert the decoded picture", source.GetName());
    return frame;
}

}  // namespace

// Decodes with libavformat and libavcodec, as PictureDecoder::Decode describes.
DecodedPicture DecodePicture(PictureSource& source, const std::string& containerName,
                             const SP<const Proc::IFactoryDataVideo>& frames)
{
    const Proc::AvLogSource logSource(source.GetName());
    // With no name FFmpeg probes the data itself. A given name has to be on the list and known to
    // this FFmpeg build, otherwise it is an error.
    const AVInputFormat* container = nullptr;
    if (!containerName.empty()) {
        if (IsListed(containerName, CONTAINERS))
            container = av_find_input_format(containerName.c_str());
        if (!container)
            ThrowEffectError("Not a still-image container: " + containerName, source.GetName());
    }

    // Has to come from av_malloc, because libavformat may free or replace this buffer while
    // reading.
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    if (!ioBuffer)
        ThrowEffectError("Not enough memory to read the picture", source.GetName());
    Proc::FFmpeg::IOContextPtr io(
        avio_alloc_context(ioBuffer, IO_BUFFER_SIZE, 0, &source, ReadSource, nullptr, SeekSource));
    if (!io) {
        // A failed avio_alloc_context has not taken over the buffer, so it is freed by hand.
        av_free(ioBuffer);
        ThrowEffectError("Not enough memory to read the picture", source.GetName());
    }

    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        ThrowEffectError("Not enough memory to read the picture", source.GetName());
    opened->pb = io.get();
    // Tells libavformat that the I/O context is not its to close. It belongs to io, which is
    // declared before the format context and so outlives it.
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* openOptions = nullptr;
    // Limits the probing too, which matters when no container was named.
    av_dict_set(&openOptions, "format_whitelist", CONTAINERS, 0);
    // On failure this frees the context and sets opened to null, so the owning pointer is made
    // only after success.
    int error = avformat_open_input(&opened, "", container, &openOptions);
    av_dict_free(&openOptions);
    if (error < 0) {
        VLOG(30) << "No still-image container takes the data: " << Proc::GetErrorDescriptionFFMPEG(error);
        // A container the caller named must open. Without a name the failure only means that the
        // data is something else, which the empty result reports.
        if (container)
            ThrowEffectError("Cannot read the picture: " + Proc::GetErrorDescriptionFFMPEG(error),
                             source.GetName());
        return {};
    }
    Proc::FFmpeg::FormatContextPtr context(opened);

    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // The container alone does not settle which decoder its stream asks for, so the decoder is
    // checked against its own list.
    if (streamIndex < 0 || !codec || !IsListed(codec->name, DECODERS)) {
        VLOG(30) << "No decoder for the pictures of " << context->iformat->name;
        return {};
    }
    const AVStream& stream = *context->streams[streamIndex];

    // Declared before the decoder, which points to it through opaque, so that it is destroyed
    // after the decoder.
    DirectFrames direct;
    direct.factory = frames;
    Proc::FFmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    Proc::FFmpeg::PacketPtr packet(av_packet_alloc());
    Proc::FFmpeg::FramePtr decoded(av_frame_alloc());
    if (!decoder || !packet || !decoded)
        ThrowEffectError("Not enough memory to decode the picture", source.GetName());
    error = avcodec_parameters_to_context(decoder.get(), stream.codecpar);
    if (error < 0)
        ThrowEffectError("Cannot set up the decoder: " + Proc::GetErrorDescriptionFFMPEG(error),
                         source.GetName());
    // One thread only: with decoder threads GetDirectBuffer could run on several at once, and it
    // appends to the list of lent frames without a lock.
    decoder->thread_count = 1;
    decoder->thread_type = 0;
    decoder->max_pixels = PictureDecoder::MAX_PIXELS;
    // The JPEG decoder paints what it cannot decode grey and goes on; a damaged JPEG is an error here
    // as damaged pictures of the other formats are.
    if (codec->id == AV_CODEC_ID_MJPEG)
        decoder->err_recognition |= AV_EF_EXPLODE;
    decoder->opaque = &direct;
    decoder->get_buffer2 = GetDirectBuffer;
    AVDictionary* rawCodecOptions = nullptr;
    av_dict_set(&rawCodecOptions, "codec_whitelist", DECODERS, 0);
    error = avcodec_open2(decoder.get(), codec, &rawCodecOptions);
    av_dict_free(&rawCodecOptions);
    if (error < 0) {
        ThrowEffectError(std::string("Cannot open the decoder ") + codec->name + ": " +
                             Proc::GetErrorDescriptionFFMPEG(error),
                         source.GetName());
    }

    // Usual course for a still picture: receive says EAGAIN, a packet is sent, receive delivers
    // the frame and the loop ends. Later frames of an animation are not decoded.
    bool draining = false;
    for (;;) {
        error = avcodec_receive_frame(decoder.get(), decoded.get());
        if (error == 0)
            break;
        // EAGAIN while draining means that no input is left to give; without this test the loop
        // would not end.
        if (error == AVERROR_EOF || (error == AVERROR(EAGAIN) && draining))
            ThrowEffectError("The data holds no picture", source.GetName());
        if (error != AVERROR(EAGAIN))
            ThrowEffectError("Cannot decode the picture: " + Proc::GetErrorDescriptionFFMPEG(error),
                             source.GetName());

        error = av_read_frame(context.get(), packet.get());
        if (error < 0) {
            if (error != AVERROR_EOF)
                ThrowEffectError("Cannot read the picture: " + Proc::GetErrorDescriptionFFMPEG(error),
                                 source.GetName());
            // A null packet at the end of the data makes the decoder hand out a frame it still
            // holds back.
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        // For packets of other streams error keeps the success of av_read_frame, so they are
        // dropped and the loop goes on.
        if (packet->stream_index == streamIndex)
            error = avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (error < 0 && error != AVERROR(EAGAIN))
            ThrowEffectError("Cannot decode the picture: " + Proc::GetErrorDescriptionFFMPEG(error),
                             source.GetName());
    }
    if (decoded->width <= 0 || decoded->height <= 0)
        ThrowEffectError("The decoded picture is empty", source.GetName());

    DecodedPicture picture;
    // FFmpeg's name of the decoder, for example "mjpeg" for a JPEG.
    picture.codecId = codec->name;
    picture.frame = ToFrame(*decoded, direct, source);
    VLOG(30) << "Decoded a " << decoded->width << "x" << decoded->height << " " << codec->name << " picture";
    return picture;
}

}  // namespace VideoIO

VideoIO::DecodedPicture DecodeWithFFmpeg(VideoIO::PictureSource& source, const std::string& containerName,
                                         const SP<const Proc::IFactoryDataVideo>& frames)
{
    return VideoIO::DecodePicture(source, containerName, frames);
}

}  // namespace RuntimeFx
}  // namespace Zelbor
