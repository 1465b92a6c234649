#include <MediaMux/MediaMux.h>

#include "MuxTestSupport.h"

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Exceptions/MuxerException.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

namespace Zelbor {
namespace Proc {
namespace {

using namespace MuxTest;
using F = IFormatFile;
using Options = std::vector<std::pair<std::string, std::string>>;

SP<Core::IDataOutput> Sink()
{
    return SP<Core::IDataOutput>(new Core::DataOutputString);
}

SP<MediaMux> MakeMuxer(const SP<const IFormatFile>& format, const SP<Core::IDataOutput>& output)
{
    return SP<MediaMux>(new MediaMux(format, output));
}

struct MappingCase
{
    std::string name;
    std::string container;
    std::vector<std::pair<std::string, bool>> tags;
    bool toPath;
    std::string muxer;
    Options options;
};

TEST(MediaMuxConstructionTest, ContainersMapToFFmpegMuxersWithTheirOptions)
{
    const std::string both = "+faststart+use_metadata_tags";
    const MappingCase cases[] = {
        {"mp4 progressive",
         F::FORMAT_MP4,
         {{F::TAG_PROGRESSIVE_READ, true}},
         true,
         "mp4",
         {{"movflags", both}}},
        {"mp4 plain", F::FORMAT_MP4, {}, true, "mp4", {{"movflags", "+use_metadata_tags"}}},
        {"mp4 progressive false",
         F::FORMAT_MP4,
         {{F::TAG_PROGRESSIVE_READ, false}},
         true,
         "mp4",
         {{"movflags", "+use_metadata_tags"}}},
        {"mp4 itunes", F::FORMAT_MP4, {{F::TAG_MP4_ITUNES_COMPATIBLE_MODE, true}}, true, "mp4", {}},
        {"mp4 itunes progressive",
         F::FORMAT_MP4,
         {{F::TAG_MP4_ITUNES_COMPATIBLE_MODE, true}, {F::TAG_PROGRESSIVE_READ, true}},
         true,
         "mp4",
         {{"movflags", "+faststart"}}},
        {"psp progressive",
         F::FORMAT_MP4,
         {{F::TAG_PSP_MODE, true}, {F::TAG_PROGRESSIVE_READ, true}},
         true,
         "psp",
         {{"movflags", "+faststart"}}},
        {"psp over ipod",
         F::FORMAT_MP4,
         {{F::TAG_PSP_MODE, true}, {F::TAG_IPOD_MODE, true}},
         true,
         "psp",
         {}},
        {"ipod", F::FORMAT_MP4, {{F::TAG_IPOD_MODE, true}}, true, "ipod", {}},
        // Fast start re-reads the file, which a sink cannot give back.
        {"mp4 progressive into sink",
         F::FORMAT_MP4,
         {{F::TAG_PROGRESSIVE_READ, true}},
         false,
         "mp4",
         {{"movflags", "+use_metadata_tags"}}},
        {"mov progressive",
         F::FORMAT_MOV,
         {{F::TAG_PROGRESSIVE_READ, true}},
         true,
         "mov",
         {{"movflags", "+use_metadata_tags"}}},
        {"mov itunes", F::FORMAT_MOV, {{F::TAG_MP4_ITUNES_COMPATIBLE_MODE, true}}, true, "mov", {}},
        {"wmv", F::FORMAT_WMV, {}, true, "asf", {}},
        {"wma", F::FORMAT_WMA, {}, false, "asf", {}},
        {"mpeg1video", F::FORMAT_MPEG1VIDEO, {}, true, "mpeg", {}},
        {"wtv", F::FORMAT_WTV, {}, true, "mpeg", {}},
        {"mpeg2video", F::FORMAT_MPEG2VIDEO, {}, true, "vob", {}},
        {"dvd", F::FORMAT_DVD, {}, true, "dvd", {{"muxrate", "10080000"}, {"packetsize", "2048"}}},
        {"vcd", F::FORMAT_VCD, {}, true, "vcd", {{"muxrate", "1411200"}, {"packetsize", "2324"}}},
        {"svcd", F::FORMAT_SVCD, {}, true, "svcd", {{"packetsize", "2324"}}},
        {"mpeg2ts", F::FORMAT_MPEG2TS, {}, true, "mpegts", {{"mpegts_copyts", "1"}}},
        {"mpegts", F::FORMAT_MPEGTS, {}, true, "mpegts", {}},
        {"m4a", F::FORMAT_M4A, {}, true, "ipod", {}},
        {"m4b", F::FORMAT_M4B, {}, true, "ipod", {}},
        {"m4r", F::FORMAT_M4R, {}, true, "ipod", {}},
        {"m4v", F::FORMAT_M4V, {}, true, "ipod", {}},
        {"f4a", F::FORMAT_F4A, {}, true, "ipod", {}},
        {"gif", F::FORMAT_GIF, {}, true, "gif", {}},
        // One still picture into the one file, by path as into a sink.
        {"jpeg by path", F::FORMAT_JPEG, {}, true, "image2pipe", {}},
        {"png into sink", F::FORMAT_PNG, {}, false, "image2pipe", {}},
        {"image2 by path", F::FORMAT_IMAGE2, {}, true, "image2pipe", {}},
        {"image2 into sink", F::FORMAT_IMAGE2, {}, false, "image2pipe", {}},
    };
    TempDir dir;
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<IFormatFile> format = IFormatFile::Create(c.container);
        for (const auto& tag : c.tags)
            format->SetTag(tag.first, tag.second);
        const std::string path = dir / "out";
        const SP<Core::IDataOutput> output = c.toPath ? SP<Core::IDataOutput>(new PathOutput(path)) : Sink();
        const SP<MediaMux> muxer = MakeMuxer(format, output);
        EXPECT_EQ(muxer->GetOutputFormatName(), c.muxer);
        EXPECT_EQ(ToList(muxer->GetOptions()), c.options);
        // Construction writes nothing and opens no file.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(muxer->GetContext()->pb != nullptr, !c.toPath);
    }
}

TEST(MediaMuxConstructionTest, ContainersOutsideTheListAreRefusedAlsoWithAPath)
{
    TempDir dir;
    for (const std::string& container : {F::FORMAT_MKV, F::FORMAT_AVI, F::FORMAT_WEBP, std::string("nut"),
                                         std::string("no such muxer"), std::string()}) {
        SCOPED_TRACE(container);
        for (const SP<Core::IDataOutput>& output :
             {Sink(), SP<Core::IDataOutput>(new PathOutput(dir / "guess.mkv"))}) {
            const SP<IFormatFile> format = IFormatFile::Create();
            if (!container.empty())
                format->SetTag(F::TAG_CONTAINER, container);
            try {
                MakeMuxer(format, output);
                ADD_FAILURE() << "accepted";
            } catch (const Core::MemoryException& e) {
                EXPECT_STREQ(e.what(), "Can't allocate output context");
            }
        }
    }
}

TEST(MediaMuxConstructionTest, MissingArgumentsAreRefused)
{
    const std::pair<SP<const IFormatFile>, SP<Core::IDataOutput>> cases[] = {
        {nullptr, Sink()},
        {IFormatFile::Create(F::FORMAT_MP4), nullptr},
        {nullptr, nullptr},
    };
    const char* const texts[] = {"pFormatFile is NULL.", "pOutput is NULL.", "pFormatFile is NULL."};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const MuxerException error =
            Testing::CatchAs<MuxerException>([&] { MediaMux::Create(cases[i].first, cases[i].second); });
        EXPECT_STREQ(error.what(), texts[i]);
    }
}

TEST(MediaMuxConstructionTest, MetadataTagsThenOurOwnThenGenericEntries)
{
    const std::pair<const std::string*, std::string> table[] = {
        {&F::TAG_TITLE, "title"},
        {&F::TAG_ARTIST, "artist"},
        {&F::TAG_ALBUM, "album"},
        {&F::TAG_ALBUM_ARTIST, "album_artist"},
        {&F::TAG_COMMENT, "comment"},
        {&F::TAG_COMPOSER, "composer"},
        {&F::TAG_COPYRIGHT, "copyright"},
        {&F::TAG_CREATION_TIME, "creation_time"},
        {&F::TAG_DATE, "date"},
        {&F::TAG_DISC, "disc"},
        {&F::TAG_ENCODER, "encoder"},
        {&F::TAG_ENCODED_BY, "encoded_by"},
        {&F::TAG_GENRE, "genre"},
        {&F::TAG_PERFORMER, "performer"},
        {&F::TAG_PUBLISHER, "publisher"},
        {&F::TAG_TRACK, "track"},
        {&F::TAG_YEAR, "year"},
        {&F::TAG_ENCRYPTION, "encryption"},
        {&F::TAG_SERVICE_NAME, "service_name"},
        {&F::TAG_SERVICE_PROVIDER, "service_provider"},
        {&F::TAG_VARIANT_BITRATE, "variant_bitrate"},
        {&F::TAG_FILENAME, "filename"},
        {&F::TAG_FILE_EXTENSION, "fileExtension"},
    };
    const SP<IFormatFile> format = IFormatFile::Create(F::FORMAT_MOV);
    Options expected;
    for (const auto& entry : table) {
        format->SetTag(*entry.first, "value of " + entry.second);
        expected.emplace_back(entry.second, "value of " + entry.second);
    }
    expected.emplace_back("tyer", "value of year");
    format->SetZelborSpecificMetadata("{\"edits\":2}");
    expected.emplace_back("zelborMetadata", "{\"edits\":2}");
    format->GetMetadata().SetChildT("author", std::string("me"));
    format->GetMetadata().SetChildT("location", std::string("+48.85+002.35/"));
    expected.emplace_back("author", "me");
    expected.emplace_back("location", "+48.85+002.35/");

    const SP<MediaMux> muxer = MakeMuxer(format, Sink());
    EXPECT_EQ(ToList(muxer->GetContext()->metadata), expected);

    // Absent tags add nothing.
    const SP<MediaMux> bare = MakeMuxer(IFormatFile::Create(F::FORMAT_MOV), Sink());
    EXPECT_EQ(ToList(bare->GetContext()->metadata), Options());
}

TEST(MediaMuxConstructionTest, DestinationIsThePathOrEmptyForASink)
{
    const std::string path = "/tmp/f\xc3\xa9te/clip.mp4";
    const SP<MediaMux> toPath = MakeMuxer(IFormatFile::Create(F::FORMAT_MP4), new PathOutput(path));
    EXPECT_EQ(toPath->GetStatistic()[0]["Destination"].GetString(), path);
    const SP<MediaMux> toSink = MakeMuxer(IFormatFile::Create(F::FORMAT_MP4), Sink());
    EXPECT_EQ(toSink->GetStatistic()[0]["Destination"].GetString(), "");
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
