/*
 * Checks the codec and container descriptions and the name constants that go with them. The codec
 * tests build a description through its setters, then read it back, clone it and compare it, so
 * setters, getters and the equality operator are held against one another. The format tests lead
 * from container names to muxers of FFmpeg: AllFormatNames supplies the names, FFmpegMuxerOf the
 * mapping, and av_guess_format decides whether the muxer exists. The outcome of these lookups
 * therefore depends on the FFmpeg the program runs with, not on the tables alone.
 */
#include <MediaCore/Codecs/IFormatCodecAudio.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/FormatList.h>
#include <MediaCore/Formats/GlobalHeaders.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Conf {
namespace {

using Ratio = Core::Property::RatioType;

// An empty list still gives a blob object rather than a null pointer; the equality test relies on
// that difference.
SP<const Proc::IBlob> MakeBlob(const std::vector<std::uint8_t>& bytes)
{
    return SP<const Proc::IBlob>(new Proc::Blob(bytes));
}

// Puts a value into the parts that the clone test edits later: tags, spherical angles, metadata
// and private data. A value altered here can turn one of those edits into no change at all; DPI_X
// must stay different from 72, for example, and the language from "deu".
SP<IFormatCodecVideo> MakeVideoCodec()
{
    SP<IFormatCodecVideo> codec = IFormatCodecVideo::Create();
    codec->SetTag(IFormatCodec::TAG_CODEC_ID, IFormatCodecVideo::CODEC_ID_H264);
    // The last two arguments are the numerator and denominator of the pixel aspect, here square
    // pixels.
    codec->InitByPixelAspect(1920, 1080, 1, 1);
    // 30000/1001 is about 29.97 frames per second; the ratio holds it without rounding.
    codec->SetTag(IFormatCodecVideo::TAG_FPS, Ratio(30000, 1001));
    codec->SetTag(IFormatCodecVideo::TAG_DPI_X, std::int64_t{300});
    codec->SetPixelFormat(Proc::PIX_FMT_YUV420P);
    codec->SetSphericalInfo({10, -20, 30});
    codec->GetMetadata().SetChildT("language", std::string("eng"));
    codec->SetPrivateData(MakeBlob({0x01, 0x64, 0x00, 0x28}));
    return codec;
}

// The clone has to be a second object with equal content. After that, a single edit has to be
// enough to break the equality, which shows that the comparison looks at the part that was edited.
TEST(FormatCodecTest, CloneIsAnEqualDeepCopyAndEveryPartCountsForEquality)
{
    const SP<IFormatCodecVideo> original = MakeVideoCodec();
    const SP<IFormatCodecVideo> clone = original->Clone();
    ASSERT_NE(clone.get(), original.get());
    EXPECT_TRUE(*clone == *original);

    struct Change
    {
        const char* what;
        std::function<void(IFormatCodecVideo&)> apply;
    };
    // The edits differ from MakeVideoCodec in one place each: the resolution goes from 300 to 72,
    // the last private byte from 0x28 to 0x29, the last angle from 30 to 31, and TAG_LOSSLESS is a
    // tag that MakeVideoCodec does not set.
    const std::vector<Change> changes = {
        {"tag value", [](IFormatCodecVideo& c) { c.SetTag(IFormatCodecVideo::TAG_DPI_X, std::int64_t{72}); }},
        {"new tag", [](IFormatCodecVideo& c) { c.SetTag(IFormatCodec::TAG_LOSSLESS, true); }},
        {"metadata", [](IFormatCodecVideo& c) { c.GetMetadata().SetChildT("language", std::string("deu")); }},
        {"private data bytes",
         [](IFormatCodecVideo& c) {
             c.SetPrivateData(MakeBlob({0x01, 0x64, 0x00, 0x29}));
         }},
        {"private data removed", [](IFormatCodecVideo& c) { c.SetPrivateData(nullptr); }},
        {"spherical",
         [](IFormatCodecVideo& c) {
             c.SetSphericalInfo({10, -20, 31});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Cloned anew for each change; otherwise an earlier edit would hide that a later one goes
        // unnoticed.
        const SP<IFormatCodecVideo> changed = original->Clone();
        change.apply(*changed);
        EXPECT_TRUE(*changed != *original);
        EXPECT_TRUE(*original == *clone);  // the original is not touched through a clone
    }

    // Missing private data equals an empty block; another kind of description never equals.
    const SP<IFormatCodecVideo> empty = IFormatCodecVideo::Create();
    // One codec has a null pointer as private data, the other a blob of zero bytes. A comparison
    // of the pointers alone would tell them apart.
    const SP<IFormatCodecVideo> emptyBlob = IFormatCodecVideo::Create();
    emptyBlob->SetPrivateData(MakeBlob({}));
    EXPECT_TRUE(*empty == *emptyBlob);
    EXPECT_TRUE(*empty != *IFormatCodecAudio::Create());
    EXPECT_TRUE(*empty != *IFormatFile::Create());
}

// Begins with what a new codec answers before anything is set. The steps share one codec and their
// order counts: the number of tags is taken before the other setters run, and the last step
// destroys the tag tree.
TEST(FormatCodecTest, VideoTagsReadBackAsTheyWereSet)
{
    const SP<IFormatCodecVideo> codec = IFormatCodecVideo::Create();
    EXPECT_EQ(codec->GetMediaType(), IFormatCodec::MEDIA_TYPE_VIDEO);
    EXPECT_EQ(codec->GetCodecId(), IFormatCodec::CODEC_ID_NONE);
    EXPECT_EQ(codec->GetFrameInfo(), FrameInfo());
    EXPECT_EQ(codec->GetPixelFormat(), Proc::PIX_FMT_NONE);
    EXPECT_FALSE(codec->SphericalInfoExist());
    // Without stored angles the getter gives a default value instead of failing, so
    // SphericalInfoExist is what tells unset angles from default ones.
    EXPECT_EQ(codec->GetSphericalInfo(), IFormatCodecVideo::SphericalInfo());
    EXPECT_FALSE(codec->GetPrivateData());

    // The tag tree is a container: a codec id can be written into it directly.
    codec->GetProperty().SetChildT(IFormatCodec::TAG_CODEC_ID, IFormatCodec::CODEC_ID_NONE);
    codec->GetProperty().SetChildT(IFormatCodec::TAG_CODEC_ID, IFormatCodecVideo::CODEC_ID_PNG);
    EXPECT_EQ(codec->GetCodecId(), "png");
    // One child after two writes under the same name: the second replaced the first. It also shows
    // that the getters called above added no entries.
    EXPECT_EQ(codec->GetProperty().Count(), 1u);

    codec->SetPixelFormat(Proc::PIX_FMT_BGRA);
    EXPECT_EQ(codec->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    codec->SetSphericalInfo({-90, 45, 180});
    codec->SetSphericalInfo({90, -45, 0});
    EXPECT_TRUE(codec->SphericalInfoExist());
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separators of macro arguments.
    EXPECT_EQ(codec->GetSphericalInfo(), (IFormatCodecVideo::SphericalInfo{90, -45, 0}));
    codec->SetTag(IFormatCodecVideo::TAG_FPS, Ratio(25, 1));
    EXPECT_EQ(codec->GetProperty()[IFormatCodecVideo::TAG_FPS].GetRatio(), Ratio(25, 1));

    // A codec tree that is not a container refuses new tags.
    Core::Property& tree = codec->GetProperty();
    // Assigning through the reference puts a plain string where the container was. The codec takes
    // no tags after that, so this has to remain the last step.
    tree = Core::Property("broken", std::string("scalar"));
    EXPECT_THROW(codec->SetTag(IFormatCodec::TAG_CODEC_ID, std::string("png")), Core::MethodIsNotApplicable);
}

TEST(FormatCodecTest, InitByPixelAspectFillsTheFrameInfo)
{
    struct Case
    {
        std::uint32_t width, height;
        std::int32_t aspectNum, aspectDen;
        std::int32_t expectedNum, expectedDen;
    };
    // 16/15 has no common factor and stays as it is; 20/30 is divided by 10 and gives 2/3. An
    // aspect that is zero, negative or divided by zero falls back to square pixels, so 0/0, 0/1,
    // -4/3 and 1/0 all give 1/1.
    const Case cases[] = {
        {640, 480, 1, 1, 1, 1}, {720, 576, 16, 15, 16, 15}, {720, 480, 20, 30, 2, 3}, {100, 50, 0, 0, 1, 1},
        {100, 50, 0, 1, 1, 1},  {10, 10, -4, 3, 1, 1},      {4000, 3000, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aspectNum) + "/" + std::to_string(c.aspectDen));
        const SP<IFormatCodecVideo> codec = IFormatCodecVideo::Create();
        codec->InitByPixelAspect(c.width, c.height, c.aspectNum, c.aspectDen);
        EXPECT_EQ(codec->GetFrameInfo(), (FrameInfo{c.width, c.height, c.expectedNum, c.expectedDen}));
        // The width has to be in the tag tree as well, so that both ways of asking for it agree.
        EXPECT_EQ(codec->GetProperty()[IFormatCodecVideo::TAG_WIDTH].GetUInt(), c.width);
    }
}

TEST(FormatFileTest, ContainerOptionsAndOwnMetadata)
{
    const SP<IFormatFile> format = IFormatFile::Create(IFormatFile::FORMAT_MP4);
    EXPECT_EQ(format->GetContainer(), "mp4");
    EXPECT_EQ(IFormatFile::Create()->GetContainer(), "");

    // IsTagSet answers for the value and not for the presence of the tag: it is false while the
    // tag is absent and also after false was stored.
    EXPECT_FALSE(format->IsTagSet(IFormatFile::TAG_PROGRESSIVE_READ));
    format->SetTag(IFormatFile::TAG_PROGRESSIVE_READ, false);
    EXPECT_FALSE(format->IsTagSet(IFormatFile::TAG_PROGRESSIVE_READ));
    format->SetTag(IFormatFile::TAG_PROGRESSIVE_READ, true);
    EXPECT_TRUE(format->IsTagSet(IFormatFile::TAG_PROGRESSIVE_READ));

    EXPECT_FALSE(format->ExistsZelborSpecificMetadata());
    EXPECT_EQ(format->GetZelborSpecificMetadata(), "");
    format->SetZelborSpecificMetadata("{\"edits\":3}");
    EXPECT_TRUE(format->ExistsZelborSpecificMetadata());
    EXPECT_EQ(format->GetZelborSpecificMetadata(), "{\"edits\":3}");

    format->GetMetadata().SetChildT("author", std::string("me"));
    // The text is changed in the clone after both compared equal; the original must keep its own,
    // so the two may not share storage.
    const SP<IFormatFile> clone = format->Clone();
    EXPECT_TRUE(*clone == *format);
    clone->SetZelborSpecificMetadata("{}");
    EXPECT_TRUE(*clone != *format);
    EXPECT_EQ(format->GetZelborSpecificMetadata(), "{\"edits\":3}");
}

TEST(FormatFileTest, MuxerImplementationIsTheFFmpegImplementation)
{
    EXPECT_EQ(IFormatFile::MUXER_FFMPEG_IMPL, Proc::ImplNames::FFMPEG);
}

// The FFmpeg muxer that writes a container, as the muxer maps the names.
std::string FFmpegMuxerOf(const std::string& container)
{
    using F = IFormatFile;
    // Several names share one muxer here and below, so the result cannot be turned back into the
    // container name.
    if (container == F::FORMAT_WMV || container == F::FORMAT_WMA)
        return F::FORMAT_ASF;
    if (container == F::FORMAT_MPEG1VIDEO || container == F::FORMAT_WTV)
        return F::FORMAT_MPEG;
    if (container == F::FORMAT_MPEG2VIDEO)
        return F::FORMAT_VOB;
    if (container == F::FORMAT_MPEG2TS)
        return F::FORMAT_MPEGTS;
    for (const std::string* itunes :
         {&F::FORMAT_M4A, &F::FORMAT_M4B, &F::FORMAT_M4R, &F::FORMAT_M4V, &F::FORMAT_F4A})
        if (container == *itunes)
            return F::FORMAT_IPOD;
    // IsImageContainer accepts IMAGE2PIPE too, which therefore comes out as IMAGE2; the test of
    // the muxers looks IMAGE2PIPE up separately for that reason.
    if (IsImageContainer(container))
        return F::FORMAT_IMAGE2;
    // Other names are taken as FFmpeg's own. A new constant that FFmpeg does not know needs a
    // branch above, or its lookup gives null.
    return container;
}

// Built at the first call, from within a test, when the string constants have been initialised. A
// new format constant has to be added by hand to be tested.
const std::vector<std::string>& AllFormatNames()
{
    using F = IFormatFile;
    static const std::vector<std::string> names = {
        F::FORMAT_MP4,        F::FORMAT_MOV,        F::FORMAT_PSP,  F::FORMAT_IPOD, F::FORMAT_M4A,
        F::FORMAT_M4B,        F::FORMAT_M4R,        F::FORMAT_M4V,  F::FORMAT_F4A,  F::FORMAT_3GP,
        F::FORMAT_3G2,        F::FORMAT_AVI,        F::FORMAT_MKV,  F::FORMAT_WEBM, F::FORMAT_ASF,
        F::FORMAT_WMV,        F::FORMAT_WMA,        F::FORMAT_FLV,  F::FORMAT_MPEG, F::FORMAT_MPEG1VIDEO,
        F::FORMAT_MPEG2VIDEO, F::FORMAT_VOB,        F::FORMAT_DVD,  F::FORMAT_VCD,  F::FORMAT_SVCD,
        F::FORMAT_MPEGTS,     F::FORMAT_MPEG2TS,    F::FORMAT_WTV,  F::FORMAT_GIF,  F::FORMAT_APNG,
        F::FORMAT_WEBP,       F::FORMAT_MP3,        F::FORMAT_WAV,  F::FORMAT_FLAC, F::FORMAT_OGG,
        F::FORMAT_IMAGE2,     F::FORMAT_IMAGE2PIPE, F::FORMAT_JPEG, F::FORMAT_PNG,  F::FORMAT_BMP,
        F::FORMAT_TIFF,
    };
    return names;
}

// With a null file name and MIME type av_guess_format goes by the short name alone, and returns
// null for a muxer this FFmpeg was built without.
TEST(FormatListTest, EveryFormatNameIsWrittenByAMuxerOfTheInstalledFFmpeg)
{
    const std::vector<std::string>& names = AllFormatNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "two names are equal";
    for (const std::string& name : names)
        EXPECT_NE(av_guess_format(FFmpegMuxerOf(name).c_str(), nullptr, nullptr), nullptr) << name;
    // The names the muxer hands to FFmpeg as they are.
    for (const std::string* muxer :
         {&IFormatFile::FORMAT_PSP, &IFormatFile::FORMAT_IPOD, &IFormatFile::FORMAT_ASF,
          &IFormatFile::FORMAT_MPEG, &IFormatFile::FORMAT_VOB, &IFormatFile::FORMAT_MPEGTS,
          &IFormatFile::FORMAT_IMAGE2, &IFormatFile::FORMAT_IMAGE2PIPE})
        EXPECT_NE(av_guess_format(muxer->c_str(), nullptr, nullptr), nullptr) << *muxer;
}

// The vectors are compared element by element, so the order counts. The list offers 29 of the 41
// names in AllFormatNames; AVI, MKV, WEBM, FLV, MP3 and WAV are among those left out.
TEST(FormatListTest, ListOffersTheMuxerContainersInOrder)
{
    using F = IFormatFile;
    const std::vector<std::string> expected = {
        F::FORMAT_MP4,     F::FORMAT_MOV,  F::FORMAT_PSP,    F::FORMAT_IPOD,       F::FORMAT_M4A,
        F::FORMAT_M4B,     F::FORMAT_M4R,  F::FORMAT_M4V,    F::FORMAT_F4A,        F::FORMAT_ASF,
        F::FORMAT_WMV,     F::FORMAT_WMA,  F::FORMAT_MPEG,   F::FORMAT_MPEG1VIDEO, F::FORMAT_MPEG2VIDEO,
        F::FORMAT_VOB,     F::FORMAT_DVD,  F::FORMAT_VCD,    F::FORMAT_SVCD,       F::FORMAT_MPEGTS,
        F::FORMAT_MPEG2TS, F::FORMAT_WTV,  F::FORMAT_GIF,    F::FORMAT_JPEG,       F::FORMAT_PNG,
        F::FORMAT_BMP,     F::FORMAT_TIFF, F::FORMAT_IMAGE2, F::FORMAT_IMAGE2PIPE,
    };
    // Debian's FFmpeg has every one of these muxers.
    EXPECT_EQ(GetFormatList(), expected);
}

// GIF and WEBP hold pictures but do not count as image containers: FFmpegMuxerOf would otherwise
// send them to IMAGE2. Upper and lower case differ, so "JPEG" is not found.
TEST(FormatListTest, ImageContainers)
{
    const std::pair<std::string, bool> cases[] = {
        {IFormatFile::FORMAT_JPEG, true},
        {IFormatFile::FORMAT_PNG, true},
        {IFormatFile::FORMAT_BMP, true},
        {IFormatFile::FORMAT_TIFF, true},
        {IFormatFile::FORMAT_IMAGE2, true},
        {IFormatFile::FORMAT_IMAGE2PIPE, true},
        {IFormatFile::FORMAT_MP4, false},
        {IFormatFile::FORMAT_GIF, false},
        {IFormatFile::FORMAT_WEBP, false},
        {"JPEG", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsImageContainer(c.first), c.second) << c.first;
}

// A global header keeps the codec parameters once for the whole stream instead of repeating them
// among the frames. A transport stream does without one, since a reader may join in the middle.
TEST(GlobalHeadersTest, ContainersAndCodecsWithGlobalHeaders)
{
    // Names that FFmpegMuxerOf maps, such as WMV to ASF and M4A to IPOD, are asked about as they
    // are. An unknown name answers false and does not fail.
    const std::pair<std::string, bool> formats[] = {
        {IFormatFile::FORMAT_MP4, true},      {IFormatFile::FORMAT_MOV, true},
        {IFormatFile::FORMAT_MKV, true},      {IFormatFile::FORMAT_M4A, true},
        {IFormatFile::FORMAT_WMV, true},      {IFormatFile::FORMAT_MPEGTS, false},
        {IFormatFile::FORMAT_MPEG2TS, false}, {IFormatFile::FORMAT_AVI, false},
        {IFormatFile::FORMAT_JPEG, false},    {"no such container", false},
    };
    for (const auto& f : formats)
        EXPECT_EQ(FormatHasGlobalHeader(f.first), f.second) << f.first;

    const std::pair<std::string, bool> codecs[] = {
        {IFormatCodecVideo::CODEC_ID_H264, true},
        {IFormatCodecVideo::CODEC_ID_H265, true},
        {IFormatCodecAudio::CODEC_ID_AAC, true},
        {IFormatCodecVideo::CODEC_ID_MJPEG, false},
        {IFormatCodecVideo::CODEC_ID_PNG, false},
        {IFormatCodec::CODEC_ID_NONE, false},
        {"", false},
    };
    for (const auto& c : codecs)
        EXPECT_EQ(CodecHasGlobalHeader(c.first), c.second) << c.first;
}

// Compares the constants with the names FFmpeg reports for its own ids, so a codec id can be
// handed to FFmpeg as text. For H265 that text is FFmpeg's "hevc".
TEST(FormatCodecTest, CodecIdsAreFFmpegCodecNames)
{
    // The left side is a std::string, so the texts are compared and not the pointers.
    EXPECT_EQ(IFormatCodec::CODEC_ID_NONE, avcodec_get_name(AV_CODEC_ID_NONE));
    const std::pair<std::string, AVCodecID> ids[] = {
        {IFormatCodecVideo::CODEC_ID_H264, AV_CODEC_ID_H264},
        {IFormatCodecVideo::CODEC_ID_H265, AV_CODEC_ID_HEVC},
        {IFormatCodecVideo::CODEC_ID_UTVIDEO, AV_CODEC_ID_UTVIDEO},
        {IFormatCodecVideo::CODEC_ID_HAP, AV_CODEC_ID_HAP},
        {IFormatCodecVideo::CODEC_ID_MJPEG, AV_CODEC_ID_MJPEG},
        {IFormatCodecVideo::CODEC_ID_PNG, AV_CODEC_ID_PNG},
        {IFormatCodecVideo::CODEC_ID_BMP, AV_CODEC_ID_BMP},
        {IFormatCodecVideo::CODEC_ID_TIFF, AV_CODEC_ID_TIFF},
        {IFormatCodecVideo::CODEC_ID_GIF, AV_CODEC_ID_GIF},
        {IFormatCodecVideo::CODEC_ID_WEBP, AV_CODEC_ID_WEBP},
        {IFormatCodecAudio::CODEC_ID_AAC, AV_CODEC_ID_AAC},
        {IFormatCodecAudio::CODEC_ID_MP3, AV_CODEC_ID_MP3},
        {IFormatCodecAudio::CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16LE},
    };
    for (const auto& id : ids)
        EXPECT_EQ(id.first, avcodec_get_name(id.second));
}

}  // namespace
}  // namespace Conf
}  // namespace Zelbor
