#pragma once

// A stand-in for the face detection of the processing runtime: registered under its own implementation
// name, it reports a chosen number of synthetic faces (or fails) and notes the models folder it was given.
#include <TirvaneRetouch/Settings/FacesCache.h>

#include <EditCore/Effects/EffectSettings.h>

#include <PictureParams/Face.h>
#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectFaceDetection.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <Testing/ApplicationTestEnvironment.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace Testing {

inline const std::string FACES_DOUBLE = "TEST_RETOUCH_FACES";

struct FaceDetectionScript
{
    int faces = 1;  // negative: the detection fails
    int runs = 0;
    std::string parameter;  // the models folder of the latest run
};

inline FaceDetectionScript& GetFaceScript()
{
    static FaceDetectionScript script;
    return script;
}

// A level eye contour as a landmark detector gives it: six points from the outer corner round the upper lid
// to the other corner and back along the lower lid, corners at cx -/+ a, lids at cy -/+ h.
inline Proc::Face::Eye SyntheticEye(int cx, int cy, int a, int h)
{
    return Proc::Face::Eye({{cx - a, cy},
                            {cx - a / 2, cy - h},
                            {cx + a / 2, cy - h},
                            {cx + a, cy},
                            {cx + a / 2, cy + h},
                            {cx - a / 2, cy + h}},
                           {cx, cy});
}

// Face i of a frame: a square in a row of squares across the middle of the frame, its eyes across its
// upper half, each a fifth of the face wide.
inline Proc::Face SyntheticFace(int index, int width, int height)
{
    Proc::Face face;
    const int side = width / 8;
    const int left = side / 2 + index * (side + side / 2);
    const int top = height / 2 - side / 2;
    face.rectangle = {Proc::Face::Point(left, top), Proc::Face::Point(left + side, top + side)};
    const int a = std::max(side / 10, 4);
    const int h = std::max(side / 16, 3);
    const int eyeY = top + side * 2 / 5;
    face.eyes.first = SyntheticEye(left + side * 3 / 10, eyeY, a, h);
    face.eyes.second = SyntheticEye(left + side * 7 / 10, eyeY, a, h);
    return face;
}

class FaceDetectionDouble : public virtual Proc::IOneInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override { m_settings = Proc::SettingsEffectFaceDetection(std::string()); }
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectFaceDetection&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>& frame) override
    {
        FaceDetectionScript& script = GetFaceScript();
        ++script.runs;
        script.parameter = m_settings.Parameter;
        if (script.faces < 0)
            throw std::runtime_error("the test detection failed");
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        m_settings.Faces.clear();
        for (int i = 0; i < script.faces; ++i)
            m_settings.Faces.push_back(
                SyntheticFace(i, static_cast<int>(info.width), static_cast<int>(info.height)));
    }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectFaceDetection m_settings{std::string()};
    RefCountImpl m_refCount;
};

// A stand-in for the automatic glare removal of the image effects: counts the faces it is run on.
class GlareRemovalDouble : public virtual Proc::IOneInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(); }
    void SetSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const Proc::SettingsEffectAutoGlareRemove&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void Process(SP<Proc::IDataVideo>&) override {}
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectAutoGlareRemove m_settings;
    RefCountImpl m_refCount;
};

// Registers the stand-ins once and makes the shared face cache use the detection stand-in.
inline void UseFaceDetectionDouble()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        Zelbor::Testing::StartApplicationRuntime();
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterOneInputEffect(
            Proc::SettingsEffectFaceDetection::CLASS_ID, FACES_DOUBLE,
            Proc::IEffectRegistry::OneInputCreator([](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new FaceDetectionDouble());
            }),
            0);
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterOneInputEffect(
            Proc::SettingsEffectAutoGlareRemove::CLASS_ID, "TEST_RETOUCH_GLARE",
            Proc::IEffectRegistry::OneInputCreator([](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new GlareRemovalDouble());
            }),
            0);
    });
    dynamic_cast<DovizIded::EffectSettings&>(*FacesCache::GetCache().GetEffect()).SetImplName(FACES_DOUBLE);
    GetFaceScript() = FaceDetectionScript();
}

}  // namespace Testing
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
