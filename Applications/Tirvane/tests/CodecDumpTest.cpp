/*
 * Checks the codec dump at three levels, then the start and stop of the media runtime. A factory
 * with fixed answers feeds the section writer, whose text is compared exactly. The runtime's own
 * codecs go to a file in a temporary folder, where only the shape, headings and order are checked,
 * since the codecs differ between builds. The command line option then runs the same dump from the
 * application's start and is judged by the exit status of the event loop. The last test works on
 * the one runtime instance that the process shares, so it shuts it down before it begins.
 */
#include "TirvaneTestSupport.h"

#include <Tirvane/App/ConfigurableApplicationMedia.h>
#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Utils/CodecDump.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <MediaRuntime/Streams/IStreamRaw.h>
#include <MediaRuntime/Streams/IStreamReader.h>
#include <Testing/LogCapture.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace Zelbor {
namespace Tirvane {
namespace {

// A codec factory with fixed answers: encoders and decoders differ so that the side shows.
class FixedCodecFactory : public virtual Proc::ICodecFactory
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    CodecImplementations GetEncoders(Proc::MediaType type) const override
    {
        if (type != Proc::MEDIA_TYPE_VIDEO)
            return {};
        // Three shapes in one answer: "hardware" is unknown to GetEncoderCodecs and gives the
        // unavailable line, "mjpeg" has no implementation and gives no line at all, and vp9 stands
        // before h264 although the expected text has h264 first.
        return {{"vp9", {"libvpx", "hardware"}}, {"h264", {"libx264"}}, {"mjpeg", {}}};
    }
    CodecImplementations GetDecoders(Proc::MediaType type) const override
    {
        if (type != Proc::MEDIA_TYPE_AUDIO)
            return {};
        return {{"opus", {"libopus"}}};
    }
    std::vector<std::string> GetEncoderCodecs(const std::string& implName, bool withExperimental,
                                              bool withHardware) const override
    {
        // Codecs are given only when both flags are set. A dump that asked without experimental or
        // hardware codecs would get an empty list and print libvpx and libx264 as unavailable.
        if (!withExperimental || !withHardware)
            return {};
        // vp9 is the second entry, so the lookup has to search the whole list. vp8 gets no line
        // because GetEncoders does not name it.
        if (implName == "libvpx")
            return {"vp8", "vp9"};
        if (implName == "libx264")
            return {"h264"};
        return {};
    }
    std::vector<std::string> GetDecoderCodecs(const std::string& implName, bool, bool) const override
    {
        return implName == "libopus" ? std::vector<std::string>{"opus"} : std::vector<std::string>{};
    }
    SP<Proc::IStreamReader> CreateStreamReader(const SP<Proc::IStreamRaw>&) const override { return nullptr; }

private:
    RefCountImpl m_refCount;
};

TEST(CodecDump, SectionsListImplementationsWithTheirAvailability)
{
    const SP<Proc::ICodecFactory> factory(new FixedCodecFactory());
    struct Case
    {
        Proc::MediaType type;
        bool encoders;
        std::string lines;
    };
    // An empty text means that a side without codecs writes nothing. The headings are not part of
    // what TraceCodec writes either.
    const std::vector<Case> cases = {
        {Proc::MEDIA_TYPE_VIDEO, true,
         "h264\t\tlibx264\t\tavailable\nvp9\t\tlibvpx\t\tavailable\nvp9\t\thardware\t\tunavailable\n"},
        {Proc::MEDIA_TYPE_AUDIO, true, ""},
        {Proc::MEDIA_TYPE_AUDIO, false, "opus\t\tlibopus\t\tavailable\n"},
        {Proc::MEDIA_TYPE_VIDEO, false, ""},
    };
    for (const Case& test : cases) {
        std::ostringstream stream;
        Utils::TraceCodec(test.type, test.encoders, factory, stream);
        EXPECT_EQ(stream.str(), test.lines) << test.type << " " << test.encoders;
    }
}

class CodecDumpFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The text must end with a newline, so the split leaves one empty piece at the end, which is
    // dropped: "a\nb\n" gives "a", "b" and "". A file that does not open is reported and gives an
    // empty list.
    static QStringList ReadLines(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.endsWith('\n'));
        QStringList lines = text.split('\n');
        lines.removeLast();
        return lines;
    }

    QTemporaryDir folder;
};

TEST_F(CodecDumpFile, TheRuntimesCodecsAreWrittenInSixSections)
{
    Testing::TestApplication test;
    const QString path = folder.filePath(QStringLiteral("codecs.txt"));
    ASSERT_TRUE(Utils::DumpCodecImplsInfo(path.toStdString()));

    const QStringList headings = {"Video encoders:", "Audio encoders:", "Text subtitles encoders:",
                                  "Video decoders:", "Audio decoders:", "Text subtitles decoders:"};
    // Three fields without tabs inside, two tabs between them. The match covers the whole line, so
    // trailing text fails too.
    const std::regex line("[^\t]+\t\t[^\t]+\t\t(available|unavailable)");
    QStringList found;
    QString previousCodec;
    int codecLines = 0;
    for (const QString& text : ReadLines(path)) {
        if (headings.contains(text)) {
            found.append(text);
            // The codec order starts anew in each section. An empty name is not greater than any
            // other, so the first line passes.
            previousCodec.clear();
            continue;
        }
        // A codec line ahead of the first heading belongs to no section and ends the test.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        EXPECT_TRUE(std::regex_match(text.toStdString(), line)) << text.toStdString();
        const QString codec = text.section('\t', 0, 0);
        // Equal names are allowed because a codec has one line for each implementation. The UTF-8
        // bytes are compared, so no locale rule affects the order.
        EXPECT_LE(previousCodec.toUtf8(), codec.toUtf8());
        previousCodec = codec;
        ++codecLines;
    }
    // Compares content and order at once: a missing, repeated or swapped heading fails.
    EXPECT_EQ(found, headings);
    EXPECT_GT(codecLines, 0);
}

TEST_F(CodecDumpFile, AFileThatCannotBeWrittenIsAFailure)
{
    // Two ways to fail: the first path cannot be opened because its folder does not exist, while
    // /dev/full opens and then refuses the data with a "no space" error.
    const std::vector<std::string> paths = {
        folder.filePath(QStringLiteral("absent/codecs.txt")).toStdString(), "/dev/full"};
    Testing::TestApplication test;
    for (const std::string& path : paths) {
        // The device exists on Linux but not on every platform.
        if (path == "/dev/full" && !QFileInfo::exists(QStringLiteral("/dev/full")))
            continue;
        // A new capture for each path, so that the count of one error belongs to this path alone.
        Testing::LogCapture log;
        EXPECT_FALSE(Utils::DumpCodecImplsInfo(path)) << path;
        EXPECT_EQ(log.Lines(google::GLOG_ERROR).size(), 1u) << path;
    }
    Testing::LogCapture log;
    EXPECT_FALSE(Utils::DumpCodecImplsInfo(paths.front()));
    EXPECT_EQ(log.Lines(google::GLOG_ERROR), std::vector<std::string>{"Can't open file: " + paths.front()});
}

TEST_F(CodecDumpFile, TheStartHookDumpsAndQuitsByItself)
{
    struct Case
    {
        const char* name;
        QString file;
        int status;
        bool written;
    };
    const std::vector<Case> cases = {
        {"writable", folder.filePath(QStringLiteral("dump.txt")), 0, true},
        {"missing folder", folder.filePath(QStringLiteral("absent/dump.txt")), 1, false},
    };
    // The option is handled within Start and the event loop. Nothing here asks to quit, so exec
    // returns only if the hook does so, with 0 after a written file and 1 after a failure.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Testing::TestApplication started({"--test-dump-codec-impls=" + test.file.toStdString()});
        started.application->Start();
        EXPECT_EQ(QCoreApplication::exec(), test.status);
        EXPECT_EQ(QFileInfo::exists(test.file), test.written);
        if (test.written) {
            const QStringList lines = ReadLines(test.file);
            // value(0) gives an empty string for an empty list, so a blank file fails the
            // comparison and does not crash.
            EXPECT_EQ(lines.value(0), "Video encoders:");
            EXPECT_TRUE(lines.contains("Text subtitles decoders:"));
        }
    }
}

TEST_F(CodecDumpFile, AnEmptyFileNameOnlyLogsAndTheStartGoesOn)
{
    Testing::TestApplication started({"--test-dump-codec-impls="});
    // Set up before Start, which is where the message is logged.
    Testing::LogCapture log;
    started.application->Start();
    EXPECT_EQ(log.Lines(google::GLOG_ERROR),
              std::vector<std::string>{"You need to specify file to dump codec info"});
    EXPECT_TRUE(started.application->IsStarted());
    // No quit was asked for: the first request is this one.
    started.application->TryToQuit(5);
    EXPECT_EQ(QCoreApplication::exec(), 5);
    EXPECT_TRUE(folder.isValid());
}

TEST(RuntimeStart, DeferredStartsOnRequestAndImmediateInTheConstructor)
{
    Core::CoreManager& runtime = Core::CoreManager::Instance();
    // An earlier test of the process may have left the runtime running, which would make the first
    // check below fail for the wrong reason.
    runtime.Uninitialize();
    {
        // Declared before the application so that it is destroyed after it: Qt's application
        // object refers to argc and argv for as long as it lives.
        Testing::TestArguments arguments(Testing::TestArguments::Offline());
        App::ConfigurableApplicationMedia application(arguments.argc(), arguments.argv(),
                                                      App::ConfigurableApplicationMedia::CoreInit::Deferred);
        EXPECT_FALSE(runtime.IsInitialized());
        App::ConfigurableApplicationMedia::InitializeCore();
        EXPECT_TRUE(runtime.IsInitialized());
        // An effect with a registered implementation shows that the start filled the registry and
        // did not merely set a flag.
        EXPECT_FALSE(runtime.GetEffectRegistry()
                         ->GetImplementationNames(Proc::SettingsEffectOilPaint::CLASS_ID)
                         .empty());
    }
    // The end of the block destroyed the application, and the runtime went down with it, even
    // though it was started by a separate call.
    EXPECT_FALSE(runtime.IsInitialized());
    {
        Testing::TestArguments arguments(Testing::TestArguments::Offline());
        App::ConfigurableApplicationMedia application(arguments.argc(), arguments.argv(),
                                                      App::ConfigurableApplicationMedia::CoreInit::Immediate);
        EXPECT_TRUE(runtime.IsInitialized());
    }
    EXPECT_FALSE(runtime.IsInitialized());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
