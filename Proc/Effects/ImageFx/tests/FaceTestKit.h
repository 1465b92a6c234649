#pragma once

// What the face-effect tests share: a synthetic face on a 200 x 200 picture, and an effect factory over the
// runtime's in which chosen classes are played by doubles: a face detection that reports planted faces, a
// recognition trainer whose descriptor names the face it was given, and scripted one- and two-input effects
// that do what the test says.

#include "ImageFxRuntime.h"

#include <Testing/ForwardingEffectFactory.h>

#include <ImageFx/Framework/EffectBaseOneInput.h>
#include <ImageFx/Framework/EffectBaseTwoInput.h>

#include <PictureParams/Face.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

// Landmarks of a face on a 200 x 200 picture: the jaw from (50, 80) round to (150, 80), the eyes centred
// on (75, 75) and (125, 75), the mouth's lips around (100, 120) and its inside around (100, 127).
inline Face SyntheticFace(int shiftX = 0)
{
    const auto moved = [shiftX](Face::Points points) {
        for (Face::Point& p : points)
            p.x += shiftX;
        return points;
    };
    Face::Points outline;
    for (int i = 0; i <= 16; ++i) {
        const double angle = 3.14159265358979323846 * (1.0 - i / 16.0);
        outline.emplace_back(static_cast<int>(std::lround(100 + 50 * std::cos(angle))),
                             static_cast<int>(std::lround(80 + 70 * std::sin(angle))));
    }
    const Face::Points brow1{{55, 62}, {65, 57}, {75, 55}, {85, 57}, {92, 60}};
    const Face::Points brow2{{108, 60}, {115, 57}, {125, 55}, {135, 57}, {145, 62}};
    const Face::Points nose1{{100, 80}, {100, 88}, {100, 96}, {100, 104}};
    const Face::Points nose2{{92, 106}, {96, 108}, {100, 109}, {104, 108}, {108, 106}};
    const Face::Points eye1{{65, 75}, {70, 71}, {80, 71}, {85, 75}, {80, 79}, {70, 79}};
    const Face::Points eye2{{115, 75}, {120, 71}, {130, 71}, {135, 75}, {130, 79}, {120, 79}};
    const Face::Points outer{{82, 124}, {92, 118}, {100, 117}, {108, 118}, {118, 124}, {108, 134}, {92, 134}};
    const Face::Points inner{{88, 125}, {100, 123}, {112, 125}, {100, 130}};
    return Face(Face::Outline(moved(outline)), Face::Eyebrows(moved(brow1), moved(brow2)),
                Face::Nose(moved(nose1), moved(nose2)),
                Face::Eyes(Face::Eye(moved(eye1), {-1, -1}), Face::Eye(moved(eye2), {-1, -1})),
                Face::Mouth(moved(outer), moved(inner)), {{50 + shiftX, 50}, {150 + shiftX, 150}});
}

// What the doubles saw: the frames given to them as (class, width, height, pixel format).
struct SeenFrame
{
    std::string classId;
    std::uint32_t width;
    std::uint32_t height;
    int format;
};

struct DoubleScript
{
    std::vector<Face> faces;  // what the detection reports
    std::vector<SeenFrame> seen;
    std::vector<std::string> detectionParameters;  // of every detection run
    std::vector<std::string> trainerParameters;    // of every trainer run
    // Classes played by a scripted effect: it gets the frame, the call number (0-based) and, for two
    // inputs, the second frame.
    std::map<std::string, std::function<void(SP<IDataVideo>&, int)>> one;
    std::map<std::string, std::function<void(SP<IDataVideo>&, const SP<const IDataVideo>&)>> two;

    void See(const std::string& classId, const IDataVideo& frame)
    {
        seen.push_back(
            {classId, frame.GetFrameInfo()->width, frame.GetFrameInfo()->height, frame.GetPixelFormat()});
    }
    std::vector<SeenFrame> SeenBy(const std::string& classId) const
    {
        std::vector<SeenFrame> found;
        for (const SeenFrame& s : seen) {
            if (s.classId == classId)
                found.push_back(s);
        }
        return found;
    }
};

class DetectionDouble : public EffectBaseOneInput<SettingsEffectFaceDetection>
{
public:
    DetectionDouble(std::shared_ptr<DoubleScript> script)
        : EffectBaseOneInput(SP<const IEffectFactory>(), SP<const IFactoryDataVideo>(),
                             SettingsEffectFaceDetection(std::string())),
          m_script(std::move(script))
    {
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        m_script->See(SettingsEffectFaceDetection::CLASS_ID, *frame);
        m_script->detectionParameters.push_back(GetCurrentSettings().Parameter);
        GetMutableSettings().Faces = m_script->faces;
    }

private:
    RefCountImpl m_refCount;
    std::shared_ptr<DoubleScript> m_script;
};

// The descriptor: the first outline point of the face, then the frame's width and height.
class TrainerDouble : public EffectBaseOneInput<SettingsEffectFaceRecognitionTrainer>
{
public:
    TrainerDouble(std::shared_ptr<DoubleScript> script)
        : EffectBaseOneInput(SP<const IEffectFactory>(), SP<const IFactoryDataVideo>(),
                             SettingsEffectFaceRecognitionTrainer(Face(), std::string())),
          m_script(std::move(script))
    {
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        m_script->See(SettingsEffectFaceRecognitionTrainer::CLASS_ID, *frame);
        m_script->trainerParameters.push_back(GetCurrentSettings().Parameter);
        const Face& face = GetCurrentSettings().Face;
        GetMutableSettings().Result = {static_cast<float>(face.outline.points.at(0).x),
                                       static_cast<float>(face.outline.points.at(0).y),
                                       static_cast<float>(frame->GetFrameInfo()->width),
                                       static_cast<float>(frame->GetFrameInfo()->height)};
    }

private:
    RefCountImpl m_refCount;
    std::shared_ptr<DoubleScript> m_script;
};

// Takes any settings of its class and does what the script says.
class ScriptedOne : public IOneInputEffectVideo
{
public:
    ScriptedOne(SP<IOneInputEffectVideo> runtime, std::function<void(SP<IDataVideo>&, int)> script)
        : m_runtime(std::move(runtime)), m_script(std::move(script))
    {
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_runtime->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_runtime->SetSettings(settings); }
    void SetSettings(const Settings& settings) override { m_runtime->SetSettings(settings); }
    const Settings& GetSettingsBase() const override { return m_runtime->GetSettingsBase(); }
    void Reset() override { m_runtime->Reset(); }
    Core::Property GetStatistic() const override { return m_runtime->GetStatistic(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override
    {
        m_runtime->UpdateFormatCodec(codec);
    }
    void Process(SP<IDataVideo>& frame) override { m_script(frame, m_calls++); }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_runtime;  // keeps the settings
    std::function<void(SP<IDataVideo>&, int)> m_script;
    int m_calls = 0;
};

class ScriptedTwo : public ITwoInputEffectVideo
{
public:
    ScriptedTwo(SP<ITwoInputEffectVideo> runtime,
                std::function<void(SP<IDataVideo>&, const SP<const IDataVideo>&)> script)
        : m_runtime(std::move(runtime)), m_script(std::move(script))
    {
    }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_runtime->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_runtime->SetSettings(settings); }
    void SetSettings(const Settings& settings) override { m_runtime->SetSettings(settings); }
    const Settings& GetSettingsBase() const override { return m_runtime->GetSettingsBase(); }
    void Reset() override { m_runtime->Reset(); }
    Core::Property GetStatistic() const override { return m_runtime->GetStatistic(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override
    {
        m_runtime->UpdateFormatCodec(codec);
    }
    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        m_script(frame, second);
    }

private:
    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_runtime;
    std::function<void(SP<IDataVideo>&, const SP<const IDataVideo>&)> m_script;
};

// The runtime's effects, but the face detection and the trainer are always doubles, and the scripted
// classes scripted.
class StandInFactory : public ForwardingEffectFactory
{
public:
    StandInFactory() : ForwardingEffectFactory(Effects()), script(std::make_shared<DoubleScript>()) {}

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        if (classId == SettingsEffectFaceDetection::CLASS_ID)
            return SP<IOneInputEffectVideo>(new DetectionDouble(script));
        if (classId == SettingsEffectFaceRecognitionTrainer::CLASS_ID)
            return SP<IOneInputEffectVideo>(new TrainerDouble(script));
        const auto scripted = script->one.find(classId);
        if (scripted != script->one.end())
            return SP<IOneInputEffectVideo>(
                new ScriptedOne(Inner()->CreateOneInputEffect(classId, implName, extra), scripted->second));
        return Inner()->CreateOneInputEffect(classId, implName, extra);
    }
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        const auto scripted = script->two.find(classId);
        if (scripted != script->two.end())
            return SP<ITwoInputEffectVideo>(
                new ScriptedTwo(Inner()->CreateTwoInputEffect(classId, implName, extra), scripted->second));
        return Inner()->CreateTwoInputEffect(classId, implName, extra);
    }

    std::shared_ptr<DoubleScript> script;
};

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
