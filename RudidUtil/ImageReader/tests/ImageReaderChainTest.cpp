// The loader chain, the codec description and the orientation and resolution steps, against a runtime
// that holds only scripted probe effects: picture readers that fail or answer a given frame, and flip and
// transpose effects that record what they were asked.

#include "ReaderTestSupport.h"

#include <ImageReader/ImageReader.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

using Conf::IFormatCodecVideo;
using Proc::IDataVideo;
using Proc::IImageMetadata;
using Testing::DescriptionOf;
using Testing::OrientationMetadata;

const std::string OTHER = "OTHER";
// What a probe reader that fails gives as its reason, after its name.
const std::string REFUSED = " refused by the probe";

// What a probe picture reader does when it processes.
struct ReaderScript
{
    // Off by default, so a reader the test gives no script fails.
    bool succeeds = false;
    // Tags its codec description gets besides the frame size.
    std::map<std::string, std::int64_t> tags;
    // Its codec description's tags are a plain value instead of a container.
    bool scalarTags = false;
};

// The effects the probes were asked to run, in order: reader names, "flip <h> <v>", "transpose <angle>".
std::vector<std::string> g_calls;
// Scripts by reader name. They are global because the runtime creates the probes through
// factories, so a test has no probe object to configure. Looking up an unknown name adds a default
// script, which fails.
std::map<std::string, ReaderScript> g_scripts;

// A gray frame with square pixels. Its pixel values are not set here, so tests may rely on its
// size and identity but not on its contents.
SP<IDataVideo> MakeFrame(std::uint32_t width, std::uint32_t height)
{
    const Conf::FrameInfo info{width, height, 1, 1};
    return Proc::FactoryDataVideo().CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
}

// Supplies the parts of an effect interface that the probes have no use for, and the reference
// count. A derived probe that overrides SetSettings for typed settings hides the overload taking a
// Property, which is why both probes bring it back with a using declaration.
template <class Interface>
class ProbeEffectBase : public virtual Interface
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

// A picture reader that decodes nothing: Process either throws or hands out a blank frame, as its
// script says, and UpdateFormatCodec then describes that frame.
class ProbeReader : public ProbeEffectBase<Proc::IEffectVideoIO>
{
public:
    explicit ProbeReader(std::string name)
        : m_name(std::move(name)), m_settings(Proc::SettingsEffectVideoIO::OPERATION_NONE, std::string())
    {
    }

    void SetSettings(const Proc::Settings& settings) override
    {
        // A cast to a reference throws std::bad_cast when the settings are of another type, so a
        // wrong request cannot pass unnoticed.
        m_settings = dynamic_cast<const Proc::SettingsEffectVideoIO&>(settings);
    }
    using ProbeEffectBase::SetSettings;
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void SetBlob(const SP<Proc::IBlob>&) override {}
    void SetMetadata(const SP<IImageMetadata>&) override {}

    void Process(SP<IDataVideo>& frame) override
    {
        // Logged before the outcome is decided, so failed attempts are in the record too.
        g_calls.push_back(m_name);
        // Copied here so that UpdateFormatCodec works with the script of this run. Before the
        // first Process the copy is a default one without tags.
        m_script = g_scripts[m_name];
        if (!m_script.succeeds)
            BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(m_name + REFUSED)));
        frame = MakeFrame(4, 3);
    }

    void UpdateFormatCodec(SP<IFormatCodecVideo>& codec) override
    {
        // The same 4 by 3 that Process gives its frame; the two have to be changed together.
        codec->InitByPixelAspect(4, 3, 1, 1);
        for (const auto& tag : m_script.tags)
            codec->SetTag(tag.first, tag.second);
        // Replaces the whole tag tree, including the tags set just above, by a single number. A
        // tag added afterwards finds no container to go into.
        if (m_script.scalarTags)
            codec->GetProperty() = Core::Property("tags", 7);
    }

private:
    std::string m_name;
    Proc::SettingsEffectVideoIO m_settings;
    ReaderScript m_script;
};

// Remembers typed settings S and, when processed, writes them to g_calls as text. The type of S
// selects the Describe overload at compile time, so a new settings type needs its own overload.
template <class S>
class RecordingEffect : public ProbeEffectBase<Proc::IOneInputEffectVideo>
{
public:
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const S&>(settings);
    }
    using ProbeEffectBase::SetSettings;
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void UpdateFormatCodec(SP<IFormatCodecVideo>&) override {}
    // The frame stays as it is: tests with this probe can check which effects ran and in which
    // order, but not the resulting size or pixels.
    void Process(SP<IDataVideo>&) override { g_calls.push_back(Describe(m_settings)); }

private:
    static std::string Describe(const Proc::SettingsEffectFlip& s)
    {
        return "flip " + std::to_string(s.Horizontal) + " " + std::to_string(s.Vertical);
    }
    static std::string Describe(const Proc::SettingsEffectTranspose& s)
    {
        return "transpose " + std::to_string(s.Angle);
    }

    S m_settings;
};

// The call text expected after the given number of quarter turns. It is built with the settings'
// own AddAngle90 and SubAngle90, so the tests do not depend on how Angle represents a turn.
// TransposeCall(2, 0), for instance, is the half turn of orientation 3.
std::string TransposeCall(int addQuarters, int subQuarters)
{
    Proc::SettingsEffectTranspose transpose;
    for (int i = 0; i < addQuarters; ++i)
        transpose.AddAngle90();
    for (int i = 0; i < subQuarters; ++i)
        transpose.SubAngle90();
    return "transpose " + std::to_string(transpose.Angle);
}

// A runtime without plug-ins in which the test registers its probe readers, in the given order, and the
// recording flip and transpose effects.
class ScriptedReaderTest : public ::testing::Test
{
protected:
    // Also called by a test between its cases, so it has to bear being run twice in a row:
    // resetting an empty pointer and clearing empty containers do nothing.
    void TearDown() override
    {
        m_runtime.reset();
        g_calls.clear();
        g_scripts.clear();
    }

    // Has to come before the first load in a test, since the fixture itself creates no runtime.
    // The order of the names matters: it is the order in which the loader chain is expected to try
    // the readers, apart from a RAW reader that moves to the front.
    void Start(const std::vector<std::string>& readers)
    {
        m_runtime = std::make_unique<Testing::RuntimeScope>(std::vector<std::string>());
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        for (const std::string& name : readers) {
            // The name is captured by value because the factory runs after Start has returned,
            // when a list such as {OTHER} written in the call no longer exists.
            registry->RegisterOneInputEffect(
                Proc::SettingsEffectVideoIO::CLASS_ID, name,
                [name](const auto&, const auto&) {
                    return SP<Proc::IOneInputEffectVideo>(new ProbeReader(name));
                },
                0);
        }
        // Apply asks for the default implementation and not for "PROBE". As the one effect
        // registered for its class in this runtime, the probe answers that request.
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectFlip::CLASS_ID, "PROBE",
            [](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new RecordingEffect<Proc::SettingsEffectFlip>);
            },
            0);
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectTranspose::CLASS_ID, "PROBE",
            [](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new RecordingEffect<Proc::SettingsEffectTranspose>);
            },
            0);
    }

    Core::PerformanceTimer m_timer;
    // Held by pointer so that a test can end the runtime early or start another one.
    std::unique_ptr<Testing::RuntimeScope> m_runtime;
};

// The loader that wrote each warning line: a probe reader by its name, the stream loader otherwise.
std::vector<std::string> LoadersOf(const std::vector<std::string>& warnings, const std::string& path)
{
    std::vector<std::string> loaders;
    for (const std::string& line : warnings) {
        // Finding the prefix at position 0 means the line starts with the path.
        EXPECT_EQ(line.rfind(path + ": ", 0), 0u) << line;
        const std::size_t at = line.find(REFUSED);
        // Cuts out the name between the prefix and the reason. For "/tmp/x.xyz: OTHER refused by
        // the probe" the path has 10 characters, so the name starts at 12; the reason starts at
        // 17, which leaves 5 characters, "OTHER".
        loaders.push_back(at == std::string::npos ? "stream"
                                                  : line.substr(path.size() + 2, at - path.size() - 2));
    }
    return loaders;
}

// One chain to try: the file to load, the readers in the order they are registered, and the
// loaders in the order their warnings are expected. A loader missing from the warnings, or warning
// twice, makes the lists differ.
struct ChainCase
{
    std::string path;
    std::vector<std::string> registered;
    std::vector<std::string> order;
};

// The whole chain becomes visible only if no loader succeeds. The paths name no file, which stops
// the stream loader, and the probes have no script, which makes them refuse. What is left is one
// warning per loader and the final exception.
TEST_F(ScriptedReaderTest, EveryLoaderFailsOnceInChainOrderThenTheFixedText)
{
    const std::string& RAW = Proc::ImplRudidNames::RAW;
    const std::string& FFMPEG = Proc::ImplNames::FFMPEG;
    const std::vector<ChainCase> cases = {
        // A RAW extension puts the RAW reader first; the others keep their order behind the stream loader.
        {"/nonexistent/IMG_1.CR2", {OTHER, FFMPEG, RAW}, {RAW, "stream", OTHER, FFMPEG}},
        {"/nonexistent/IMG_2.nef", {OTHER, RAW}, {RAW, "stream", OTHER}},
        // Without a RAW reader the stream loader stays first.
        {"/nonexistent/IMG_3.CR2", {OTHER, FFMPEG}, {"stream", OTHER, FFMPEG}},
        // Only the last extension counts; a reader named like the stream loader stays where it is.
        {"/nonexistent/a.tar.jpg", {OTHER, FFMPEG, RAW}, {"stream", OTHER, FFMPEG, RAW}},
        {"/nonexistent/noextension", {RAW, OTHER}, {"stream", RAW, OTHER}},
        {"/tmp/x.xyz", {OTHER, FFMPEG, RAW}, {"stream", OTHER, FFMPEG, RAW}},
    };
    // This path lies in a folder that does exist, so the absence of the file is checked first;
    // with a file there, the stream loader might not fail for the expected reason.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/x.xyz")));
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.path);
        Start(c.registered);
        // A new capture for each case keeps the warnings of earlier paths out of the comparison.
        Testing::WarningCapture warnings;
        const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
        SP<const IFormatCodecVideo> codec;
        const auto e = Testing::CatchAs<ImageReaderException>(
            [&] { reader.LoadFrame(SP<IDataVideo>(), ioPath(c.path), codec, SP<IImageMetadata>()); });
        EXPECT_EQ(DescriptionOf(e), "Cannot load frame from \"" + c.path + "\"");
        EXPECT_EQ(LoadersOf(warnings.Lines(), c.path), c.order);
        // Ends this runtime before Start builds the next one. Start alone would construct the new
        // scope while the old one still lived, because the assignment releases the old object
        // last. Separate runtimes also keep the RAW reader of one case out of a later case that
        // must do without it.
        TearDown();
    }
}

// The probe never sets a codec id, so the id found afterwards can only come from the path. The
// cases cover an upper-case extension, one whose codec name differs from it (jpeg gives mjpeg),
// none at all and an unknown one.
TEST_F(ScriptedReaderTest, CodecIdIsCompletedFromTheExtensionOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/nonexistent/photo.PNG", "png"},
        {"/nonexistent/photo.jpeg", "mjpeg"},
        {"/nonexistent/photo", IFormatCodecVideo::CODEC_ID_NONE},
        {"/nonexistent/photo.unknownformat", IFormatCodecVideo::CODEC_ID_NONE},
    };
    Start({OTHER});
    g_scripts[OTHER].succeeds = true;
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    for (const auto& c : cases) {
        SP<const IFormatCodecVideo> codec;
        const SP<IDataVideo> frame =
            reader.LoadFrame(SP<IDataVideo>(), ioPath(c.first), codec, SP<IImageMetadata>());
        ASSERT_TRUE(frame);
        ASSERT_TRUE(codec);
        EXPECT_EQ(codec->GetCodecId(), c.second) << c.first;
        // The size is the probe's, which shows that completing the id keeps the rest of the
        // description.
        EXPECT_EQ(codec->GetFrameInfo(), (Conf::FrameInfo{4, 3, 1, 1}));
    }
}

// With a frame passed in, the readers are skipped but the codec description is still produced, its
// size from the frame and its id from the path.
TEST_F(ScriptedReaderTest, AGivenFrameIsDescribedNotDecoded)
{
    Start({OTHER});
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    // Deliberately not 4 by 3, the size a probe would deliver, so the description shows which
    // frame it was made from.
    const SP<IDataVideo> given = MakeFrame(5, 2);
    SP<const IFormatCodecVideo> codec;
    const SP<IDataVideo> frame =
        reader.LoadFrame(given, ioPath("/nonexistent/given.jpg"), codec, SP<IImageMetadata>());
    // Compares the pointers: the caller gets the same frame object back, not a copy.
    EXPECT_EQ(frame.get(), given.get());
    EXPECT_TRUE(g_calls.empty());
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->GetCodecId(), "mjpeg");
    EXPECT_EQ(codec->GetFrameInfo(), (Conf::FrameInfo{5, 2, 1, 1}));
}

// The reader itself succeeds here. The load fails afterwards, when the id from the extension
// cannot be stored in the scalar tags, and the caller still sees the usual exception and text.
TEST_F(ScriptedReaderTest, ACodecDescriptionThatCannotTakeTheCodecIdFailsTheLoad)
{
    Start({OTHER});
    g_scripts[OTHER].succeeds = true;
    g_scripts[OTHER].scalarTags = true;
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    SP<const IFormatCodecVideo> codec;
    const auto e = Testing::CatchAs<ImageReaderException>([&] {
        reader.LoadFrame(SP<IDataVideo>(), ioPath("/nonexistent/p.png"), codec, SP<IImageMetadata>());
    });
    EXPECT_EQ(DescriptionOf(e), "Cannot load frame from \"/nonexistent/p.png\"");
}

TEST_F(ScriptedReaderTest, OrientationRunsTheMirrorBeforeTheTurn)
{
    const std::string FLIP_H = "flip 1 0";
    const std::string FLIP_V = "flip 0 1";
    // The tag text, or nullopt for no tag, with the effect calls expected from it. Conversion
    // skips leading blanks and stops at the first character that is no digit, so " 8" and "8
    // (rotate 270)" both count as 8, while "x8" has no number at its start and counts as 0. The
    // values 0, 1 and 9 ask for no effect.
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>> cases = {
        {std::nullopt, {}},
        {std::string(""), {}},
        {std::string("x8"), {}},
        {std::string("0"), {}},
        {std::string("1"), {}},
        {std::string("2"), {FLIP_H}},
        {std::string("3"), {TransposeCall(2, 0)}},
        {std::string("4"), {FLIP_V}},
        {std::string("5"), {FLIP_V, TransposeCall(1, 0)}},
        {std::string("6"), {TransposeCall(1, 0)}},
        {std::string("7"), {FLIP_V, TransposeCall(0, 1)}},
        {std::string("8"), {TransposeCall(0, 1)}},
        {std::string(" 8"), {TransposeCall(0, 1)}},
        {std::string("8 (rotate 270)"), {TransposeCall(0, 1)}},
        {std::string("9"), {}},
    };
    Start({OTHER});
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? "\"" + *c.first + "\"" : std::string("no tag"));
        // The record is global and would otherwise still hold the calls of the previous case.
        g_calls.clear();
        const SP<IImageMetadata> metadata(new OrientationMetadata(c.first));
        SP<const IFormatCodecVideo> codec;
        // Passing a frame keeps the readers out of the record, so g_calls holds nothing but flips
        // and turns.
        reader.LoadFrame(MakeFrame(3, 2), ioPath("/nonexistent/o.png"), codec, metadata);
        EXPECT_EQ(g_calls, c.second);
    }
    // Without metadata nothing is turned.
    g_calls.clear();
    SP<const IFormatCodecVideo> codec;
    reader.LoadFrame(MakeFrame(3, 2), ioPath("/nonexistent/o.png"), codec, SP<IImageMetadata>());
    EXPECT_TRUE(g_calls.empty());
}

// The dots per inch the reader reports, and the Exif texts expected after the load; nullopt means
// that the tag must be absent.
struct ResolutionCase
{
    std::map<std::string, std::int64_t> dpi;
    std::optional<std::string> x;
    std::optional<std::string> y;
    std::optional<std::string> unit;
};

// The numbers travel from the script through UpdateFormatCodec into the codec description, and
// from there into the metadata. The preset YResolution shows that a missing value leaves the old
// tag alone: with DPI_X 72 by itself, X becomes 72/1, Y stays 96/1 and the unit is written. With
// neither value, the unit stays absent too.
TEST_F(ScriptedReaderTest, DotsPerInchBecomeTheExifResolution)
{
    using Proc::IImageMetadata;
    const std::string& DPI_X = IFormatCodecVideo::TAG_DPI_X;
    const std::string& DPI_Y = IFormatCodecVideo::TAG_DPI_Y;
    const std::string& PPI = IImageMetadata::VAL_RESOLUTION_UOM_PPI;
    // The metadata starts with YResolution 96/1 and no unit.
    const std::vector<ResolutionCase> cases = {
        {{{DPI_X, 300}, {DPI_Y, 300}}, std::string("300/1"), std::string("300/1"), PPI},
        {{{DPI_X, 72}}, std::string("72/1"), std::string("96/1"), PPI},
        {{{DPI_Y, 150}}, std::nullopt, std::string("150/1"), PPI},
        {{}, std::nullopt, std::string("96/1"), std::nullopt},
    };
    Start({OTHER});
    g_scripts[OTHER].succeeds = true;
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.dpi.size());
        g_scripts[OTHER].tags = c.dpi;
        // New metadata for each case, so that tags written by one load cannot satisfy the next.
        const SP<IImageMetadata> metadata(new Proc::ImageMetadata);
        metadata->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_YRESOLUTION,
                         "96/1");
        SP<const IFormatCodecVideo> codec;
        reader.LoadFrame(SP<IDataVideo>(), ioPath("/nonexistent/r.png"), codec, metadata);
        EXPECT_EQ(Testing::ExifImageTag(*metadata, IImageMetadata::TAG_XRESOLUTION), c.x);
        EXPECT_EQ(Testing::ExifImageTag(*metadata, IImageMetadata::TAG_YRESOLUTION), c.y);
        EXPECT_EQ(Testing::ExifImageTag(*metadata, IImageMetadata::TAG_RESOLUTION_UOM), c.unit);
    }
}

TEST_F(ScriptedReaderTest, WithoutARuntimeTheLoadFailsWithTheFixedText)
{
    Start({OTHER});
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    // Ended after the reader was built, so the failure arises in the load itself. It has to reach
    // the caller as ImageReaderException, like an unreadable file.
    m_runtime.reset();
    SP<const IFormatCodecVideo> codec;
    const auto e = Testing::CatchAs<ImageReaderException>([&] {
        reader.LoadFrame(SP<IDataVideo>(), ioPath("/nonexistent/p.png"), codec, SP<IImageMetadata>());
    });
    EXPECT_EQ(DescriptionOf(e), "Cannot load frame from \"/nonexistent/p.png\"");
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
