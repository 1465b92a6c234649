#pragma once

// What the document tests share: the processing runtime with the tests' own effects, pictures,
// checksums, reference pixel operations and a recorder of the document's events.

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/DeepColorizerSettings.h>
#include <EditCore/Effects/DeepDenoiserSettings.h>
#include <EditCore/Effects/FaceDetectionSettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <ImageFx/Effects/RemoveBackground.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/ProcessingRuntime.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>
#include <zlib.h>
#include <boost/exception/get_error_info.hpp>
#include <opencv2/core.hpp>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Testing {

// Implementation names of the tests' effects. SHIFT adds Strength to blue, green and red (a per-pixel
// effect, under the vibrance class id); SLOW inverts blue, green and red after a pause and counts its
// runs (an expensive effect, under the deep denoiser class id); FACES reports one face covering the
// frame's centre (under the face detection class id); THROWING cannot be made (under the deep colorizer
// class id: its creator throws a DovizIdedException with EffectOutOfMemory); MASKED blackens the pixels
// its mask marks (two inputs, under the inpaint class id).
inline const std::string SHIFT = "TEST_SHIFT";
inline const std::string SLOW = "TEST_SLOW";
inline const std::string FACES = "TEST_FACES";
inline const std::string THROWING = "TEST_THROWING";
inline const std::string MASKED = "TEST_MASKED";

struct Counters
{
    std::atomic<int> slowRuns{0};
    std::atomic<int> slowMilliseconds{0};
    std::atomic<int> shiftCreated{0};
    std::atomic<int> shiftResets{0};
    // How SHIFT fails while it runs: 0 not at all, 1 with an error, 2 for want of memory.
    std::atomic<int> shiftFailure{0};
};

// While closed, an effect that passes it waits in its run until it opens: work that takes long, held where
// a test wants it.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    bool waiting = false;

    void Pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !closed; });
        waiting = false;
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = false;
        changed.notify_all();
    }
    bool WaitUntilReached()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return waiting; });
    }
};

// SLOW passes it before it renders.
inline Gate& SlowGate()
{
    static Gate gate;
    return gate;
}

inline Counters& GetCounters()
{
    static Counters counters;
    return counters;
}

inline cv::Mat PixelsOf(Proc::IDataVideo& frame)
{
    const Proc::Plane plane = frame.GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4, plane.data,
                   static_cast<std::size_t>(plane.stride));
}

inline cv::Mat PixelsOf(const Proc::IDataVideo& frame)
{
    const Proc::ConstPlane plane = frame.GetPlane(0);
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes / 4), CV_8UC4,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

// The reference operations of SHIFT and SLOW.
inline void ShiftPixels(Proc::IDataVideo& frame, int amount)
{
    cv::Mat pixels = PixelsOf(frame);
    cv::add(pixels, cv::Scalar(amount, amount, amount, 0), pixels);
}

inline void InvertPixels(Proc::IDataVideo& frame)
{
    cv::Mat pixels = PixelsOf(frame);
    cv::bitwise_xor(pixels, cv::Scalar(255, 255, 255, 0), pixels);
}

template <class S>
class TestEffect : public virtual Proc::IOneInputEffectVideo
{
public:
    using Body = std::function<void(SP<Proc::IDataVideo>&, S&)>;

    TestEffect(S defaults, Body body, std::function<void()> onReset = nullptr)
        : m_defaults(defaults), m_settings(defaults), m_body(std::move(body)), m_onReset(std::move(onReset))
    {
    }

    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override
    {
        m_settings = m_defaults;
        if (m_onReset)
            m_onReset();
    }
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const S&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame) override { m_body(frame, m_settings); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    S m_defaults;
    S m_settings;
    Body m_body;
    std::function<void()> m_onReset;
    RefCountImpl m_refCount;
};

class MaskedEffect : public virtual Proc::ITwoInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectInpaint&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& mask) override
    {
        const Proc::ConstPlane marks = mask->GetPlane(0);
        cv::Mat marked(static_cast<int>(marks.rows), static_cast<int>(marks.widthBytes), CV_8UC1,
                       const_cast<std::uint8_t*>(marks.data), static_cast<std::size_t>(marks.stride));
        PixelsOf(*frame).setTo(cv::Scalar(0, 0, 0, 255), marked);
    }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectInpaint m_settings;
    RefCountImpl m_refCount;
};

// Starts the processing runtime with its own effects once per process and adds the tests' effects.
inline void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Zelbor::Testing::StartProcessingRuntime();
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        using Creator = Proc::IEffectRegistry::OneInputCreator;
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectVibrance::CLASS_ID, SHIFT, Creator([](const auto&, const auto&) {
                ++GetCounters().shiftCreated;
                return SP<Proc::IOneInputEffectVideo>(new TestEffect<Proc::SettingsEffectVibrance>(
                    Proc::SettingsEffectVibrance(),
                    [](SP<Proc::IDataVideo>& frame, Proc::SettingsEffectVibrance& settings) {
                        if (GetCounters().shiftFailure == 1)
                            throw std::runtime_error("the test effect failed");
                        if (GetCounters().shiftFailure == 2)
                            throw std::bad_alloc();
                        ShiftPixels(*frame, settings.Strength);
                    },
                    [] { ++GetCounters().shiftResets; }));
            }),
            0);
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectDeepDenoiser::CLASS_ID, SLOW, Creator([](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new TestEffect<Proc::SettingsEffectDeepDenoiser>(
                    Proc::SettingsEffectDeepDenoiser(), [](SP<Proc::IDataVideo>& frame, auto&) {
                        ++GetCounters().slowRuns;
                        SlowGate().Pass();
                        std::this_thread::sleep_for(
                            std::chrono::milliseconds(GetCounters().slowMilliseconds.load()));
                        InvertPixels(*frame);
                    }));
            }),
            0);
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectFaceDetection::CLASS_ID, FACES, Creator([](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new TestEffect<Proc::SettingsEffectFaceDetection>(
                    Proc::SettingsEffectFaceDetection(std::string()),
                    [](SP<Proc::IDataVideo>& frame, Proc::SettingsEffectFaceDetection& settings) {
                        const Conf::FrameInfo& info = *frame->GetFrameInfo();
                        Proc::Face face;
                        const int w = static_cast<int>(info.width);
                        const int h = static_cast<int>(info.height);
                        face.rectangle = {Proc::Face::Point(w / 4, h / 4),
                                          Proc::Face::Point(3 * w / 4, 3 * h / 4)};
                        settings.Faces = {face};
                    }));
            }),
            0);
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectDeepColorizer::CLASS_ID, THROWING,
            Creator([](const auto&, const auto&) -> SP<Proc::IOneInputEffectVideo> {
                BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The test effect cannot be made"))
                                      << TagDovizIdedErrorCode(EffectOutOfMemory));
            }),
            0);
        registry->RegisterTwoInputEffect(Proc::SettingsEffectInpaint::CLASS_ID, MASKED,
                                         Proc::IEffectRegistry::TwoInputCreator([](const auto&, const auto&) {
                                             return SP<Proc::ITwoInputEffectVideo>(new MaskedEffect());
                                         }),
                                         0);
        // The background removal the cut-out stage runs, as the runtime registers it from the image effects.
        registry->RegisterVarInputEffect(Proc::SettingsEffectRemoveBackground::CLASS_ID,
                                         Proc::ImplNames::ZELBOR, &Proc::CreateRemoveBackground, 0);
    });
}

inline IEffectSettings::Ptr Shift(int amount)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = amount;
    SP<VibranceSettings> effect(new VibranceSettings(settings));
    effect->SetImplName(SHIFT);
    return effect;
}

inline IEffectSettings::Ptr Slow()
{
    SP<DeepDenoiserSettings> effect(new DeepDenoiserSettings());
    effect->SetImplName(SLOW);
    return effect;
}

inline IEffectSettings::Ptr Throwing()
{
    SP<DeepColorizerSettings> effect(new DeepColorizerSettings());
    effect->SetImplName(THROWING);
    return effect;
}

// A package of one effect.
inline EffectsSettings Package(const IEffectSettings::Ptr& effect, const std::string& name = std::string(),
                               int index = -1)
{
    EffectsSettings settings;
    settings.GetEffects().push_back(effect);
    settings.GetPackage().SetName(name);
    settings.GetPackage().SetIndex(index);
    return settings;
}

// Settings that remove the background as the removal tool's step 3 does: the object at (x, y) of the
// picture's size, over the colour.
inline SettingsCore BackgroundRemoval(double x, double y, const Proc::Color& colour)
{
    Proc::SettingsEffectRemoveBackground values;
    values.PositionX = x;
    values.PositionY = y;
    SettingsCore settings;
    settings.GetEffectsSettings().GetEffects().push_back(
        IEffectSettings::Ptr(new RemoveBackgroundSettings(values)));
    settings.GetEffectsSettings().GetPackage().SetName(
        DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
    SP<BackgroundSettings> background(new BackgroundSettings());
    background->SetColor(colour);
    settings.SetBackgroundSettings(background);
    return settings;
}

// The runtime's own vibrance and blur, as the live preview and the blender run them.
inline IEffectSettings::Ptr Vibrance(int strength)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    SP<VibranceSettings> effect(new VibranceSettings(settings));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    return effect;
}

inline IEffectSettings::Ptr Blur(double sigma)
{
    Proc::SettingsEffectBlur settings;
    settings.SigmaX = sigma;
    SP<BlurSettings> effect(new BlurSettings(settings));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    return effect;
}

// A GRAY8 selection whose byte at (x, y) is value(x, y).
inline SP<Proc::IDataVideo> MakeSelection(std::uint32_t width, std::uint32_t height,
                                          const std::function<int(int, int)>& value)
{
    StartRuntime();
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> mask =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    const Proc::Plane plane = mask->GetPlane(0);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            *plane.GetOffsetPtr(x, y) =
                static_cast<std::uint8_t>(value(static_cast<int>(x), static_cast<int>(y)));
    return mask;
}

// A GRAY8 selection mask of the given size with rect marked by value.
inline SP<Proc::IDataVideo> MakeMask(std::uint32_t width, std::uint32_t height, const cv::Rect& rect,
                                     std::uint8_t value)
{
    return MakeSelection(width, height,
                         [&](int x, int y) { return rect.contains(cv::Point(x, y)) ? value : 0; });
}

// A BGRA picture with a smooth pattern whose blue, green and red stay at or below 160, opaque.
inline SP<Proc::IDataVideo> MakePicture(std::uint32_t width, std::uint32_t height, int seed = 0)
{
    StartRuntime();
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_BGRA, &info);
    cv::Mat pixels = PixelsOf(*frame);
    for (int y = 0; y < pixels.rows; ++y) {
        cv::Vec4b* row = pixels.ptr<cv::Vec4b>(y);
        for (int x = 0; x < pixels.cols; ++x)
            row[x] = cv::Vec4b(static_cast<std::uint8_t>((x / 8 + seed) % 160),
                               static_cast<std::uint8_t>((y / 8 + 2 * seed) % 160),
                               static_cast<std::uint8_t>(((x + y) / 16 + 3 * seed) % 160), 255);
    }
    return frame;
}

inline SP<Proc::IDataVideo> CopyOf(const Proc::IDataVideo& frame)
{
    return frame.Clone(Proc::IDataVideo::CopyData);
}

// The CRC-32 of the frame's size and of the pixels of its first plane, row by row.
inline std::uint32_t Checksum(const Proc::IDataVideo& frame)
{
    const Proc::ConstPlane plane = frame.GetPlane(0);
    uLong crc = crc32(0L, Z_NULL, 0);
    const std::uint32_t size[2] = {frame.GetFrameInfo()->width, frame.GetFrameInfo()->height};
    crc = crc32(crc, reinterpret_cast<const Bytef*>(size), sizeof(size));
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        crc = crc32(crc, plane.GetOffsetPtr(0, y), plane.widthBytes);
    return static_cast<std::uint32_t>(crc);
}

// What opens a document over a pasted picture whose session folder is folder.
inline IDovizIded::Initializer PastedPicture(const SP<Proc::IDataVideo>& picture, const QTemporaryDir& folder,
                                             const std::string& sessionId = "session")
{
    StartRuntime();
    IDovizIded::Initializer initializer;
    initializer.productId = "product";
    initializer.appVersion = "1.2.3";
    initializer.sessionId = sessionId;
    initializer.filePath = "Image_1.png";
    initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
    initializer.tempNameGenerator = [names = std::make_shared<int>(0)] {
        return "kept-" + std::to_string(++*names);
    };
    initializer.initialFrame = picture;
    initializer.imageSource = ImageSourcePaste;
    return initializer;
}

// A document over a picture, working in a temporary session folder.
class DocumentFixture
{
public:
    explicit DocumentFixture(const SP<Proc::IDataVideo>& picture,
                             IStatisticsEventHandler* statistics = nullptr)
    {
        IDovizIded::Initializer initializer = PastedPicture(picture, m_folder);
        initializer.statisticsHandler = statistics;
        m_document = IDovizIded::Create(initializer);
        m_drawer = m_document->GetDrawer();
        m_undo = m_document->GetUndoEngine();
    }

    IDovizIded& Document() { return *m_document; }
    IDovizIdedDrawer& Drawer() { return *m_drawer; }
    IDovizIdedUndoBase& Undo() { return *m_undo; }
    const QTemporaryDir& Folder() const { return m_folder; }

    std::uint32_t CurrentChecksum() { return Checksum(*m_drawer->GetCurrentFrame()); }

private:
    QTemporaryDir m_folder;
    SP<IDovizIded> m_document;
    SP<IDovizIdedDrawer> m_drawer;
    SP<IDovizIdedUndoBase> m_undo;
};

// Records the document's events in the order they arrive, with the thread each came on.
class EventRecorder : public ICoreEventHandler, public IDrawerEventHandler
{
public:
    struct Record
    {
        std::string what;
        std::int32_t value = 0;
        std::thread::id thread;
        boost::exception_ptr error;
    };

    void Throw(const ThrowEvent& event) override { Add("throw", 0, event.exception); }
    void Wait(bool busy) override { Add(busy ? "wait" : "done", 0); }
    void Saved(const SavedEvent&) override { Add("saved", 0); }
    void HandleUndo(const DrawerEventUndo&) override { Add("undo", 0); }
    void HandleFrame(const DrawerEventFrame& event) override { Add("frame", event.kind); }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override { Add("changeToSave", 0); }
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override { Add("temporary", 0); }
    void HandleForeground(const DrawerEventForeground&) override { Add("foreground", 0); }
    void HandleToolIdChange(const DrawerEventToolIdChange& event) override { Add("tool", event.toolId); }
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override { Add("shape", 0); }

    // Waits until count events have arrived (a test failure after a minute) and returns them all.
    std::vector<Record> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool arrived =
            m_arrived.wait_for(lock, std::chrono::minutes(1), [&] { return m_records.size() >= count; });
        EXPECT_TRUE(arrived) << "only " << m_records.size() << " of " << count << " events arrived";
        return m_records;
    }

private:
    void Add(const std::string& what, std::int32_t value,
             const boost::exception_ptr& error = boost::exception_ptr())
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(Record{what, value, std::this_thread::get_id(), error});
        }
        m_arrived.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Record> m_records;
};

// The error code a thrown event carries; 0 when it carries none.
inline int ErrorCodeOf(const boost::exception_ptr& error)
{
    try {
        boost::rethrow_exception(error);
    } catch (const boost::exception& e) {
        const DovizIdedError* code = boost::get_error_info<TagDovizIdedErrorCode>(e);
        return code != nullptr ? *code : 0;
    } catch (...) {
        return 0;
    }
}

// Expects open to fail with the open error (code 10) naming the file.
inline void ExpectOpenError(const std::function<void()>& open, const std::string& file)
{
    try {
        open();
        ADD_FAILURE() << "opened";
    } catch (const OpenExceptionTirvane& e) {
        const DovizIdedError* code = boost::get_error_info<TagDovizIdedErrorCode>(e);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(*code, OpenFileError);
        const std::string* named = boost::get_error_info<TagFilename>(e);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(*named, file);
    }
}

// Keeps the last temporary frame the document reports and whether it is the whole picture scaled.
struct LastPreview : IDrawerEventHandler
{
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override {}
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        frame = event.frame;
        scaled = event.scaled;
    }
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    // Waits for a preview that done accepts; the last preview (null for none) after the time-out.
    SP<Proc::IDataVideo> Wait(const std::function<bool(const Proc::IDataVideo&)>& done = nullptr)
    {
        for (int i = 0; i < 600; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (frame && (!done || done(*frame)))
                    return frame;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::lock_guard<std::mutex> lock(mutex);
        return frame;
    }

    std::mutex mutex;
    SP<Proc::IDataVideo> frame;
    bool scaled = false;
};

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
