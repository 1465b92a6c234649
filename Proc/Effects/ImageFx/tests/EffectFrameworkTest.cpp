/*
 * Checks the effect base layers (one, two or a variable number of inputs, colour-space conversion,
 * and conversion with kept luma) through small probe effects whose results can be worked out by
 * hand. The fixture registers a fake colour-space converter in a real effect registry, so the
 * layers get it through the effect factory as they would any other effect. Each converter writes
 * its number, settings and codec updates into a log shared with the test. The tests then compare
 * pixels, statistics and that log, and the numbers depend on the order in which effects are made
 * and first used.
 */
#include <ImageFx/Framework/EffectBaseCSCLuma.h>
#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Framework/EffectBaseOneInput.h>
#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Framework/EffectBaseVarInput.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Logging/Logging.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;

using Triple = std::array<int, 3>;

// The formats the fake converter handles, each pixel read as three channels: RGB24 (r, g, b),
// YUV444P (y, u, v) and GRAY8 (g, g, g). Conversion copies the channels as they are.
Triple ReadPixel(const IDataVideo& frame, std::uint32_t x, std::uint32_t y)
{
    // A format outside these cases leaves the switch and throws, so a test with an unsuitable
    // format stops instead of comparing made-up values.
    switch (frame.GetPixelFormat()) {
        case PIX_FMT_RGB24: {
            // The horizontal offset counts bytes, not pixels: pixel x = 2 of RGB24 starts at byte
            // 6.
            const std::uint8_t* p = frame.GetPlane(0).GetOffsetPtr(3 * x, y);
            return {p[0], p[1], p[2]};
        }
        case PIX_FMT_YUV444P:
            return {*frame.GetPlane(0).GetOffsetPtr(x, y), *frame.GetPlane(1).GetOffsetPtr(x, y),
                    *frame.GetPlane(2).GetOffsetPtr(x, y)};
        case PIX_FMT_GRAY8: {
            const int g = *frame.GetPlane(0).GetOffsetPtr(x, y);
            return {g, g, g};
        }
    }
    throw std::logic_error("unexpected pixel format " + std::to_string(frame.GetPixelFormat()));
}

// The counterpart of ReadPixel for the same three formats. GRAY8 keeps only the first channel, so
// {10, 20, 30} written to a grey frame reads back as {10, 10, 10}.
void WritePixel(IDataVideo& frame, std::uint32_t x, std::uint32_t y, const Triple& value)
{
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(value[static_cast<std::size_t>(i)]); };
    switch (frame.GetPixelFormat()) {
        case PIX_FMT_RGB24:
            for (int i = 0; i < 3; ++i)
                frame.GetPlane(0).GetOffsetPtr(3 * x, y)[i] = byte(i);
            return;
        case PIX_FMT_YUV444P:
            for (int i = 0; i < 3; ++i)
                *frame.GetPlane(i).GetOffsetPtr(x, y) = byte(i);
            return;
        case PIX_FMT_GRAY8:
            *frame.GetPlane(0).GetOffsetPtr(x, y) = byte(0);
            return;
    }
    throw std::logic_error("unexpected pixel format " + std::to_string(frame.GetPixelFormat()));
}

// Calls f(x, y) row by row. The frame only supplies the size, so callers that change pixels do it
// through their own non-const reference.
template <class F>
void ForEachPixel(const IDataVideo& frame, F f)
{
    for (std::uint32_t y = 0; y < frame.GetFrameInfo()->height; ++y) {
        for (std::uint32_t x = 0; x < frame.GetFrameInfo()->width; ++x)
            f(x, y);
    }
}

// Every channel c becomes 255 - c.
void Invert(IDataVideo& frame)
{
    ForEachPixel(frame, [&](std::uint32_t x, std::uint32_t y) {
        Triple value = ReadPixel(frame, x, y);
        for (int& channel : value)
            channel = 255 - channel;
        WritePixel(frame, x, y, value);
    });
}

// Must name the same formats as the switches in ReadPixel and WritePixel. One listed only here
// would be accepted as a setting and then fail with std::logic_error in the middle of a
// conversion.
bool IsConvertible(int format)
{
    return format == PIX_FMT_RGB24 || format == PIX_FMT_YUV444P || format == PIX_FMT_GRAY8;
}

// What the converters of one test went through; converters are numbered in creation order.
struct ConverterLog
{
    // The number of converters made so far, which is also the number the next one gets.
    int created = 0;
    // Pairs of converter number and requested formats in call order, refused requests included.
    std::vector<std::pair<int, std::vector<int>>> settings;
    std::vector<int> codecUpdates;

    // Gives one converter's format lists in the order they were set; an empty result means it was
    // never set up.
    std::vector<std::vector<int>> SettingsOf(int converter) const
    {
        std::vector<std::vector<int>> result;
        for (const auto& entry : settings) {
            if (entry.first == converter)
                result.push_back(entry.second);
        }
        return result;
    }
};

// Stands in for the runtime's colour-space converter: a frame in a listed format stays as it is
// (PickNearest), any other goes to the first listed one, which must be one it handles.
class FakeConverter : public EffectBaseOneInput<SettingsColorspaceConverter>
{
public:
    // The log parameter is moved from, so the number has to be taken through m_log. That works
    // because m_log is declared before m_number and members are initialised in declaration order.
    FakeConverter(std::shared_ptr<ConverterLog> log, SP<const IEffectFactory> effects,
                  SP<const IFactoryDataVideo> frames)
        : EffectBaseOneInput(std::move(effects), std::move(frames)),
          m_log(std::move(log)),
          m_number(m_log->created++)
    {
    }

    using EffectBaseOneInput::SetSettings;

    // Logs the request before checking it, so a refused one is on record too. Only the first
    // format is checked, since that is the one a conversion produces; {YUV444P, YUVA444P}
    // therefore passes.
    void SetSettings(const SettingsColorspaceConverter& settings) override
    {
        m_log->settings.emplace_back(m_number, settings.Formats);
        if (settings.Formats.empty() || !IsConvertible(settings.Formats.front()))
            BOOST_THROW_EXCEPTION(AddStack(EffectException("The fake converter cannot make that format")));
        EffectBaseOneInput::SetSettings(settings);
    }

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override { m_log->codecUpdates.push_back(m_number); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsColorspaceConverter& settings = GetCurrentSettings();
        const std::vector<int>& formats = settings.Formats;
        const int format = frame->GetPixelFormat();
        // With {YUV444P, YUVA444P} and PickNearest a YUV444P frame is left as it is, while an
        // RGB24 frame becomes YUV444P. Without PickNearest even a frame in the right format is
        // copied into a new one.
        if (settings.PickNearest && std::find(formats.begin(), formats.end(), format) != formats.end())
            return;
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(formats.front(), frame->GetFrameInfo());
        ForEachPixel(*frame, [&](std::uint32_t x, std::uint32_t y) {
            WritePixel(*result, x, y, ReadPixel(*frame, x, y));
        });
        // Only the caller's handle is redirected; the pixels of the frame that came in are not
        // written to.
        frame = result;
    }

private:
    std::shared_ptr<ConverterLog> m_log;
    int m_number;
    RefCountImpl m_refCount;
};

// Settings of the test effects: empty while Amount is 0.
class ProbeSettings : public Settings
{
public:
    static const std::string CLASS_ID;

    ProbeSettings() = default;
    explicit ProbeSettings(int amount) : Amount(amount) {}

    const std::string& GetClassId() const override { return CLASS_ID; }
    Settings* Clone() const override { return new ProbeSettings(*this); }
    // The cast is to a reference, so settings of another class throw std::bad_cast instead of
    // comparing as unequal.
    bool IsEqualTo(const Settings& other) const override
    {
        return *this == dynamic_cast<const ProbeSettings&>(other);
    }
    bool operator==(const ProbeSettings& other) const { return Amount == other.Amount; }
    bool IsEmpty() const { return Amount == 0; }

    int Amount = 0;
};

const std::string ProbeSettings::CLASS_ID = "EFFECT_FRAMEWORK_PROBE";

// Has to stay below the definition of CLASS_ID: strings built at run time are initialised in the
// order they are defined within a source file. The tests expect this text as the implementation
// name in the statistics and at the start of trace lines.
const std::string PROBE_ID = ProbeSettings::CLASS_ID + "_" + ImplNames::ZELBOR;

// Counts its Reset calls.
template <class Base>
class Probe : public Base
{
public:
    using Base::Base;

    // Counts first and then lets the base do the real reset, so resets made by the base layer
    // itself through the virtual call are counted as well.
    void Reset() override
    {
        ++resets;
        Base::Reset();
    }

    // The base depends on a template parameter, so without this-> the compiler would not look for
    // GetCurrentSettings in it.
    int Amount() const { return this->GetCurrentSettings().Amount; }

    int resets = 0;
};

// Adds Amount to every byte of plane 0 into a new frame.
class AddOne : public Probe<EffectBaseOneInput<ProbeSettings>>
{
public:
    using Probe::Probe;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // The new frame gets no time stamps here, which lets a test show that the base layer carries
    // them over. Sums wrap at 256: 250 with Amount 10 gives 4.
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(frame->GetPixelFormat(), frame->GetFrameInfo());
        // The cast to const picks the overload of GetPlane that gives a ConstPlane.
        const ConstPlane from = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane to = result->GetPlane(0);
        for (std::uint32_t y = 0; y < from.rows; ++y) {
            for (std::uint32_t x = 0; x < from.widthBytes; ++x)
                *to.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(*from.GetOffsetPtr(x, y) + Amount());
        }
        frame = result;
    }

private:
    RefCountImpl m_refCount;
};

// Records the second input it is given.
class TakeTwo : public Probe<EffectBaseTwoInput<ProbeSettings>>
{
public:
    using Probe::Probe;

    // Kept only for comparing addresses: it holds no reference to the frame, and it stays null
    // until the effect really runs.
    const IDataVideo* second = nullptr;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>&, const SP<const IDataVideo>& other) override
    {
        second = other.get();
    }

private:
    RefCountImpl m_refCount;
};

// Returns the last input and records which inputs were null.
class TakeLast : public Probe<EffectBaseVarInput<ProbeSettings>>
{
public:
    using Probe::Probe;

    std::vector<bool> nulls;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // frames.back() needs at least one entry. The base layer has to refuse an empty list before
    // this point, which WrongInputCountsThrow checks.
    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) override
    {
        nulls.clear();
        for (const SP<IDataVideo>& frame : frames)
            nulls.push_back(!frame);
        return frames.back();
    }

private:
    RefCountImpl m_refCount;
};

// Inverts every channel of the frame it sees in place and records the formats it saw.
class InvertCSC : public Probe<EffectBaseCSCOneInput<ProbeSettings>>
{
public:
    using Probe::Probe;

    // The tests change this and backToSource between frames. The getters read the current values
    // at each call, so a change counts from the next call on.
    std::vector<int> allowed{PIX_FMT_RGB24};
    bool backToSource = true;
    std::vector<std::pair<int, int>> seen;  // (format processed, source format)

    std::vector<int> GetAllowedPixelFormats() const override { return allowed; }
    bool CheckForConvertColorspaceToSource() const override { return backToSource; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>& source) override
    {
        // The frame is the one after conversion, the source the one the caller passed in; the two
        // formats are equal when no conversion was needed.
        seen.emplace_back(frame->GetPixelFormat(), source->GetPixelFormat());
        Invert(*frame);
    }

private:
    RefCountImpl m_refCount;
};

// Inverts every channel in place, luma included; the layer puts the luma back.
class InvertKeepLuma : public Probe<EffectBaseCSCLuma<ProbeSettings>>
{
public:
    using Probe::Probe;

    std::vector<int> allowed{PIX_FMT_RGB24};

    std::vector<int> GetAllowedPixelFormats() const override { return allowed; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalCSCLuma(SP<IDataVideo>& frame) override { Invert(*frame); }

private:
    RefCountImpl m_refCount;
};

// Data that is not a frame.
class NotAFrame : public IData
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

// Keeps the verbose trace lines of the test effects while it lives.
class TraceSink : public google::LogSink
{
public:
    // Remembers the current verbosity before raising it, so the destructor can put it back and
    // later tests do not log more than they should.
    TraceSink() : m_verbosity(FLAGS_v)
    {
        Logging::SetLogLevel(30);
        google::AddLogSink(this);
    }
    ~TraceSink() override
    {
        google::RemoveLogSink(this);
        Logging::SetLogLevel(m_verbosity);
    }

    using google::LogSink::send;
    void send(google::LogSeverity, const char*, const char* baseFilename, int, const google::LogMessageTime&,
              const char* message, size_t length) override
    {
        // The message need not end in a zero byte, so the length has to be used.
        const std::string text(message, length);
        // rfind with position 0 matches only at the very start, so this keeps lines that begin
        // with the probe's name and drops those of other effects.
        if (text.rfind(PROBE_ID, 0) == 0)
            lines.push_back(std::string(baseFilename) + ": " + text);
    }

    std::vector<std::string> lines;

private:
    int m_verbosity;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty log, converter
// number 0 and its own registry.
class EffectFrameworkTest : public ::testing::Test
{
protected:
    EffectFrameworkTest()
    {
        // The lambda holds its own shared pointer to the log, so a converter can still write to it
        // whatever becomes of the fixture's member. m_effects was built on this same registry and
        // therefore finds the fake.
        m_registry->RegisterOneInputEffect(
            SettingsColorspaceConverter::CLASS_ID, "FAKE_CONVERTER",
            [log = m_log](const SP<const IEffectFactory>& effects,
                          const SP<const IFactoryDataVideo>& frames) {
                return SP<IOneInputEffectVideo>(new FakeConverter(log, effects, frames));
            },
            0);
    }

    // Makes a probe with settings already in place. The counter is cleared afterwards, because
    // setting a non-zero amount counts as a change and causes a reset; tests then count only their
    // own.
    template <class Effect>
    SP<Effect> Make(int amount = 1)
    {
        SP<Effect> effect(new Effect(m_effects, m_frames));
        effect->SetSettings(ProbeSettings(amount));
        effect->resets = 0;
        return effect;
    }

    SP<IDataVideo> MakeFrame(int format, const Triple& value, std::uint32_t width = 3,
                             std::uint32_t height = 2)
    {
        Conf::FrameInfo info;
        info.width = width;
        info.height = height;
        SP<IDataVideo> frame = m_frames->CreateDataVideo(format, &info);
        ForEachPixel(*frame, [&](std::uint32_t x, std::uint32_t y) { WritePixel(*frame, x, y, value); });
        return frame;
    }

    // The one value every pixel has, or a failure.
    static Triple Uniform(const IDataVideo& frame)
    {
        // Compares every pixel with the top left one. A mismatch is reported without ending the
        // test, and the first value is still returned.
        const Triple first = ReadPixel(frame, 0, 0);
        ForEachPixel(frame,
                     [&](std::uint32_t x, std::uint32_t y) { EXPECT_EQ(ReadPixel(frame, x, y), first); });
        return first;
    }

    std::shared_ptr<ConverterLog> m_log = std::make_shared<ConverterLog>();
    SP<EffectRegistry> m_registry{new EffectRegistry()};
    SP<const IFactoryDataVideo> m_frames{new FactoryDataVideo()};
    // Must stay the last of these members, since its initialiser uses the registry and the frame
    // factory declared above it.
    SP<const IEffectFactory> m_effects{new EffectFactory(m_registry, m_frames)};
};

// Exception texts can go on over further lines, and only the first holds the message to compare.
// Without a line break find gives npos and the whole text is returned.
std::string FirstLine(const std::exception& e)
{
    const std::string text = e.what();
    return text.substr(0, text.find('\n'));
}

TEST_F(EffectFrameworkTest, WrongInputCountsThrow)
{
    const SP<IData> frame = MakeFrame(PIX_FMT_GRAY8, {1, 1, 1});
    struct Case
    {
        const char* name;
        SP<IEffect> effect;
        std::size_t count;
        const char* text;
    };
    const Case cases[] = {
        {"one input, none", Make<AddOne>(), 0, "incorrect data count"},
        {"one input, two", Make<AddOne>(), 2, "incorrect data count"},
        {"two inputs, one", Make<TakeTwo>(), 1, "invalid data count"},
        {"two inputs, three", Make<TakeTwo>(), 3, "invalid data count"},
        {"any inputs, none", Make<TakeLast>(), 0, "invalid data count"},
    };
    for (const Case& c : cases) {
        try {
            // Builds a list of count handles to the same frame, so a count of 0 gives an empty
            // list. Only the number of inputs is wrong, not the data.
            c.effect->ProcessData(std::vector<SP<IData>>(c.count, frame));
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(FirstLine(e), c.text) << c.name;
        }
        EXPECT_EQ(c.effect->GetStatistic()["count"].GetUInt(), 0u) << c.name;
    }
}

TEST_F(EffectFrameworkTest, SettingsAreKeptResetOnlyOnChangeAndOfTheirOwnClass)
{
    SP<AddOne> effect = Make<AddOne>(0);
    const Settings& stored = effect->GetSettingsBase();

    // Calling through IEffect takes any Settings object, so the class is checked only at run time.
    // The first call changes 0 to 5 and resets once; the second brings equal settings and must not
    // reset again.
    static_cast<IEffect&>(*effect).SetSettings(ProbeSettings(5));
    static_cast<IEffect&>(*effect).SetSettings(ProbeSettings(5));
    EXPECT_EQ(effect->resets, 1);
    // Reset brings the amount back to 0, so a 5 here also shows that the new settings are stored
    // after the reset, not before it.
    EXPECT_EQ(effect->Amount(), 5);
    // The settings object is updated in place, so a reference taken earlier stays valid and shows
    // the new values.
    EXPECT_EQ(&effect->GetSettingsBase(), &stored);
    EXPECT_TRUE(stored.IsEqualTo(ProbeSettings(5)));

    EXPECT_THROW(
        static_cast<IEffect&>(*effect).SetSettings(SettingsColorspaceConverter({PIX_FMT_RGB24}, true)),
        std::bad_cast);
    // The refused settings must leave no trace: no further reset, and the amount as before.
    EXPECT_EQ(effect->resets, 1);
    EXPECT_EQ(effect->Amount(), 5);

    // The property-based settings are not used: empty out, ignored in.
    EXPECT_EQ(effect->GetSettings(), Core::Property(std::string()));
    effect->SetSettings(Core::Property("Amount", 9));
    EXPECT_EQ(effect->Amount(), 5);

    effect->Reset();
    EXPECT_EQ(effect->Amount(), 0);
}

TEST_F(EffectFrameworkTest, StatisticsCountProcessedFramesAndNameTheImplementation)
{
    SP<AddOne> effect = Make<AddOne>(1);
    for (int i = 0; i < 3; ++i)
        effect->ProcessData(std::vector<SP<IData>>{MakeFrame(PIX_FMT_GRAY8, {7, 7, 7})});

    Core::Property statistic = effect->GetStatistic();
    EXPECT_EQ(statistic.GetName(), "GetStatistic");
    EXPECT_EQ(statistic["count"].GetUInt(), 3u);
    EXPECT_EQ(statistic["time"].GetInt(), 0);
    EXPECT_EQ(statistic[Core::PerformanceTimer::IMPL_NAME].GetString(), PROBE_ID);

    // Reset brings the settings back, not the count.
    effect->Reset();
    EXPECT_EQ(effect->GetStatistic()["count"].GetUInt(), 3u);
}

TEST_F(EffectFrameworkTest, OneInputKeepsTimeStampsOnTheFrameItGivesBack)
{
    SP<AddOne> effect = Make<AddOne>(2);
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, {10, 10, 10});
    const IDataVideo* original = frame.get();
    frame->SetPts(1234);
    frame->SetTime(-5678);

    // ProcessData replaces the frame behind this handle, while the variable frame keeps the
    // original alive so that the two addresses can be compared.
    SP<IData> data = frame;
    effect->ProcessData(data);

    auto* result = dynamic_cast<IDataVideo*>(data.get());
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, original);
    EXPECT_EQ(Uniform(*result)[0], 12);
    EXPECT_EQ(result->GetPts(), 1234);
    EXPECT_EQ(result->GetTime(), -5678);
}

TEST_F(EffectFrameworkTest, EmptySettingsLeaveFramesAndCountAlone)
{
    SP<AddOne> one = Make<AddOne>(0);
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, {10, 10, 10});
    const IDataVideo* original = frame.get();
    one->Process(frame);
    EXPECT_EQ(frame.get(), original);
    EXPECT_EQ(Uniform(*frame)[0], 10);
    EXPECT_EQ(one->GetStatistic()["count"].GetUInt(), 0u);

    SP<TakeTwo> two = Make<TakeTwo>(0);
    two->Process(frame, frame);
    // Still null, so the probe's own processing was never called.
    EXPECT_EQ(two->second, nullptr);
    EXPECT_EQ(two->GetStatistic()["count"].GetUInt(), 0u);

    SP<TakeLast> any = Make<TakeLast>(0);
    // With a variable number of inputs, empty settings give back null, not one of the inputs, so
    // callers have to expect a null result.
    EXPECT_EQ(any->ProcessData(std::vector<SP<IData>>{frame}), nullptr);
    EXPECT_TRUE(any->nulls.empty());
    EXPECT_EQ(any->GetStatistic()["count"].GetUInt(), 0u);
}

TEST_F(EffectFrameworkTest, TwoAndVariableInputsReachTheEffect)
{
    SP<TakeTwo> two = Make<TakeTwo>();
    const SP<IDataVideo> first = MakeFrame(PIX_FMT_GRAY8, {1, 1, 1});
    const SP<IDataVideo> second = MakeFrame(PIX_FMT_GRAY8, {2, 2, 2});
    // The two-input form gives back its first input, here the same object because the probe does
    // not replace it.
    EXPECT_EQ(two->ProcessData(std::vector<SP<IData>>{first, second}), first);
    EXPECT_EQ(two->second, second.get());
    EXPECT_EQ(two->GetStatistic()["count"].GetUInt(), 1u);

    // Null entries and data that are not frames reach the effect as null frames.
    SP<TakeLast> any = Make<TakeLast>();
    EXPECT_EQ(any->ProcessData(std::vector<SP<IData>>{first, nullptr, SP<IData>(new NotAFrame), second}),
              second);
    EXPECT_EQ(any->nulls, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(any->GetStatistic()["count"].GetUInt(), 1u);
}

TEST_F(EffectFrameworkTest, TracesNameTheEffectAndItsOutcome)
{
    // Installed before the effect is made, so the four expected lines also show that creating and
    // setting up the probe traces nothing under its name.
    TraceSink sink;
    SP<AddOne> effect = Make<AddOne>(1);
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, {1, 1, 1});
    effect->Process(frame);
    effect->SetSettings(ProbeSettings(0));
    effect->Process(frame);

    const std::string file = "EffectBaseOneInput.h: ";
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{file + PROBE_ID + " starts", file + PROBE_ID + " done",
                                        file + PROBE_ID + " starts", file + PROBE_ID + " is empty"}));
}

TEST_F(EffectFrameworkTest, ConvertersAreSetUpOnlyWhenThePixelFormatChanges)
{
    SP<InvertCSC> effect = Make<InvertCSC>();
    // The back converter comes with the effect; the forward one waits for the first frame.
    EXPECT_EQ(m_log->created, 1);
    EXPECT_TRUE(m_log->settings.empty());

    // The format changes three times, counting the first frame: grey, then YUV444P, then grey
    // again. Six frames must therefore lead to three set-ups per converter, not six.
    const int formats[] = {PIX_FMT_GRAY8,   PIX_FMT_GRAY8,   PIX_FMT_GRAY8,
                           PIX_FMT_YUV444P, PIX_FMT_YUV444P, PIX_FMT_GRAY8};
    for (const int format : formats) {
        SP<IDataVideo> frame = MakeFrame(format, {10, 20, 30});
        effect->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), format);
        const Triple expected = format == PIX_FMT_GRAY8 ? Triple{245, 245, 245} : Triple{245, 235, 225};
        EXPECT_EQ(Uniform(*frame), expected);
    }
    EXPECT_EQ(m_log->created, 2);

    const std::vector<int> rgb{PIX_FMT_RGB24};
    // The forward converter gets the same RGB24 request each time, since a new source format alone
    // is enough to set it up again. The back converter gets the source format as its target.
    EXPECT_EQ(m_log->SettingsOf(1), (std::vector<std::vector<int>>{rgb, rgb, rgb}));
    EXPECT_EQ(m_log->SettingsOf(0),
              (std::vector<std::vector<int>>{{PIX_FMT_GRAY8}, {PIX_FMT_YUV444P}, {PIX_FMT_GRAY8}}));
    for (const auto& seen : effect->seen)
        EXPECT_EQ(seen.first, PIX_FMT_RGB24);
    EXPECT_EQ(effect->seen.back().second, PIX_FMT_GRAY8);
    EXPECT_EQ(effect->GetStatistic()["count"].GetUInt(), 6u);
}

TEST_F(EffectFrameworkTest, AllowedFormatsAndTheWayBackAreTheEffectsChoice)
{
    // No allowed formats: frames are processed as they come.
    SP<InvertCSC> any = Make<InvertCSC>();
    any->allowed.clear();
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_YUV444P, {10, 20, 30});
    any->Process(frame);
    EXPECT_EQ(any->seen, (std::vector<std::pair<int, int>>{{PIX_FMT_YUV444P, PIX_FMT_YUV444P}}));
    EXPECT_EQ(Uniform(*frame), (Triple{245, 235, 225}));

    // A frame already in an allowed format stays in it.
    SP<InvertCSC> rgb = Make<InvertCSC>();
    frame = MakeFrame(PIX_FMT_RGB24, {10, 20, 30});
    // The frame already fits, yet a forward converter is made for it (number 2); PickNearest lets
    // it pass the frame through unchanged.
    rgb->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_RGB24);
    EXPECT_EQ(Uniform(*frame), (Triple{245, 235, 225}));

    // Results can stay in the converted format.
    SP<InvertCSC> stay = Make<InvertCSC>();
    stay->backToSource = false;
    frame = MakeFrame(PIX_FMT_GRAY8, {10, 10, 10});
    stay->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_RGB24);

    // Each effect has its back converter (0, 1, 3); the two that convert also a forward one (2, 4). No
    // back converter had anything to do.
    EXPECT_EQ(m_log->created, 5);
    for (const int back : {0, 1, 3})
        EXPECT_TRUE(m_log->SettingsOf(back).empty()) << back;
}

TEST_F(EffectFrameworkTest, FormatCodecReachesTheConvertersInUse)
{
    SP<InvertCSC> effect = Make<InvertCSC>();
    SP<Conf::IFormatCodecVideo> codec;
    effect->UpdateFormatCodec(codec);
    // No frame has been processed, so the back converter, number 0, is the only one to tell.
    EXPECT_EQ(m_log->codecUpdates, (std::vector<int>{0}));

    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, {10, 10, 10});
    effect->Process(frame);
    m_log->codecUpdates.clear();
    effect->UpdateFormatCodec(codec);
    // The forward converter (1) is told before the back converter (0), the order in which a frame
    // passes through them.
    EXPECT_EQ(m_log->codecUpdates, (std::vector<int>{1, 0}));

    effect->backToSource = false;
    m_log->codecUpdates.clear();
    effect->UpdateFormatCodec(codec);
    // When results stay in the converted format the back converter is not in use and is left out.
    EXPECT_EQ(m_log->codecUpdates, (std::vector<int>{1}));
}

TEST_F(EffectFrameworkTest, ConverterThatRefusesItsSettingsIsSetUpAgainNextTime)
{
    SP<InvertCSC> effect = Make<InvertCSC>();
    // IsConvertible does not know this format, so the fake converter throws as soon as it is set
    // up, before any pixel is touched.
    effect->allowed = {PIX_FMT_GBRP};
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, {10, 10, 10});
    const IDataVideo* original = frame.get();
    EXPECT_THROW(effect->Process(frame), EffectException);
    EXPECT_EQ(frame.get(), original);
    EXPECT_EQ(effect->GetStatistic()["count"].GetUInt(), 0u);

    effect->allowed = {PIX_FMT_RGB24};
    // The frame has the same format as in the failed attempt. If the effect had already noted that
    // format as set up, it would skip the set-up here and never pass on the RGB24 request.
    effect->Process(frame);
    EXPECT_EQ(Uniform(*frame)[0], 245);
    EXPECT_EQ(effect->GetStatistic()["count"].GetUInt(), 1u);
}

TEST_F(EffectFrameworkTest, ConvertersComeFromTheEffectFactory)
{
    SP<EffectRegistry> registry(new EffectRegistry());
    SP<const IEffectFactory> effects(new EffectFactory(registry, m_frames));
    // The registry is empty, so the back converter requested during construction cannot be made.
    // AddOne needs no converter and can be built from the same factory.
    EXPECT_THROW(InvertCSC(effects, m_frames), EffectException);
    EXPECT_NO_THROW(AddOne(effects, m_frames));
}

TEST_F(EffectFrameworkTest, LumaLayerPutsTheUnprocessedLumaBack)
{
    SP<InvertKeepLuma> effect = Make<InvertKeepLuma>();
    // The luma converter is set up once, with the effect.
    EXPECT_EQ(m_log->created, 2);
    EXPECT_EQ(m_log->SettingsOf(1), (std::vector<std::vector<int>>{{PIX_FMT_YUV444P, PIX_FMT_YUVA444P}}));

    // With the fake converter the luma is the first channel.
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_RGB24, {10, 20, 30});
    // The trace is {10, 20, 30}, inverted to {245, 235, 225}, then the first channel is put back
    // to 10.
    effect->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_RGB24);
    EXPECT_EQ(Uniform(*frame), (Triple{10, 235, 225}));

    // A frame that needs no conversion at all still keeps its luma.
    SP<InvertKeepLuma> yuv = Make<InvertKeepLuma>();
    yuv->allowed = {PIX_FMT_YUV444P};
    // The probe inverts in place and no conversion makes a copy on the way, so the layer has to
    // secure the luma before the probe runs; otherwise it would put back 245.
    frame = MakeFrame(PIX_FMT_YUV444P, {10, 20, 30});
    yuv->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_YUV444P);
    EXPECT_EQ(Uniform(*frame), (Triple{10, 235, 225}));
    // Converter 1 belongs to the first effect. Its single entry shows that processing a frame did
    // not set up the luma converter again.
    EXPECT_EQ(m_log->SettingsOf(1).size(), 1u);
}

}  // namespace
