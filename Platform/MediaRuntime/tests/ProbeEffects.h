#pragma once

// Tiny effects the runtime tests register, directly and through the probe plug-in. Each works byte by
// byte on every plane of its frames.

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RuntimeProbe {

using namespace Zelbor;
using namespace Zelbor::Proc;

// What the probe plug-in registers, in this order.
inline const std::string PLUGIN = "RuntimeProbeFx";
inline const std::string IMPL = "PROBE_IMPL";
inline const std::string IMPL_SECOND = "PROBE_SECOND_IMPL";
inline const std::string INVERT = "EFFECT_PROBE_INVERT";      // one input: IMPL inverts, IMPL_SECOND clears
inline const std::string MIX = "EFFECT_PROBE_MIX";            // two inputs, IMPL
inline const std::string MERGE = "EFFECT_PROBE_MERGE";        // any number of inputs, IMPL
inline const std::string THROWING = "EFFECT_PROBE_THROWING";  // one input, IMPL: the creator throws
inline const std::string THROWING_TEXT = "probe creator fails";
// INVERT IMPL once more (refused), then this one, which is never reached.
inline const std::string AFTER_DUPLICATE = "EFFECT_PROBE_AFTER_DUPLICATE";

// Exported by the probe plug-in: while held, its Registrator waits (at most a minute) before it
// registers anything.
using HoldRegistrationEntry = void(bool hold);
inline const std::string HOLD_REGISTRATION = "HoldRegistration";

// Settings of a probe effect: its class identifier only; they do not compare.
class ProbeSettings : public Settings
{
public:
    explicit ProbeSettings(std::string classId = std::string()) : m_classId(std::move(classId)) {}

    const std::string& GetClassId() const override { return m_classId; }
    Settings* Clone() const override { return new ProbeSettings(*this); }

private:
    std::string m_classId;
};

template <class Interface>
class ProbeEffect : public Interface
{
public:
    ProbeEffect(const std::string& classId, SP<const IEffectFactory> effects,
                SP<const IFactoryDataVideo> frames)
        : m_settings(classId), m_effects(std::move(effects)), m_frames(std::move(frames))
    {
    }

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override { m_settings = ProbeSettings(m_settings.GetClassId()); }
    Core::Property GetStatistic() const override { return Core::Property("GetStatistic"); }
    void SetSettings(const Settings& settings) override
    {
        m_settings = dynamic_cast<const ProbeSettings&>(settings);
    }
    const Settings& GetSettingsBase() const override { return m_settings; }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    const SP<const IEffectFactory>& GetEffectFactory() const { return m_effects; }
    const SP<const IFactoryDataVideo>& GetFrameFactory() const { return m_frames; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    ProbeSettings m_settings;
    SP<const IEffectFactory> m_effects;
    SP<const IFactoryDataVideo> m_frames;
    RefCountImpl m_refCount;
};

// Calls f(plane index, row, column) for every byte of every plane of the frame.
template <class F>
void ForEachByte(const IDataVideo& frame, F f)
{
    for (int index = 0; index < IDataVideo::MAX_PLANES; ++index) {
        const ConstPlane plane = frame.GetPlane(index);
        if (plane.IsEmpty())
            break;
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                f(index, y, x);
        }
    }
}

inline std::uint8_t& ByteAt(IDataVideo& frame, int index, std::uint32_t y, std::uint32_t x)
{
    return *frame.GetPlane(index).GetOffsetPtr(x, y);
}

inline std::uint8_t ByteAt(const IDataVideo& frame, int index, std::uint32_t y, std::uint32_t x)
{
    return *frame.GetPlane(index).GetOffsetPtr(x, y);
}

inline void CheckSameLayout(const IDataVideo& a, const IDataVideo& b)
{
    if (a.GetPixelFormat() != b.GetPixelFormat() || *a.GetFrameInfo() != *b.GetFrameInfo())
        BOOST_THROW_EXCEPTION(AddStack(EffectException("Probe effects take frames of one format and size")));
}

// Every byte b becomes 255 - b.
class Invert : public ProbeEffect<IOneInputEffectVideo>
{
public:
    using ProbeEffect::ProbeEffect;

    void Process(SP<IDataVideo>& frame) override
    {
        ForEachByte(*frame, [&](int i, std::uint32_t y, std::uint32_t x) {
            std::uint8_t& byte = ByteAt(*frame, i, y, x);
            byte = static_cast<std::uint8_t>(255 - byte);
        });
    }
};

// Every byte becomes 0.
class Clear : public ProbeEffect<IOneInputEffectVideo>
{
public:
    using ProbeEffect::ProbeEffect;

    void Process(SP<IDataVideo>& frame) override
    {
        ForEachByte(*frame, [&](int i, std::uint32_t y, std::uint32_t x) { ByteAt(*frame, i, y, x) = 0; });
    }
};

// Every byte becomes the rounded mean of the two inputs' bytes.
class Mix : public ProbeEffect<ITwoInputEffectVideo>
{
public:
    using ProbeEffect::ProbeEffect;

    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        CheckSameLayout(*frame, *second);
        ForEachByte(*frame, [&](int i, std::uint32_t y, std::uint32_t x) {
            std::uint8_t& byte = ByteAt(*frame, i, y, x);
            byte = static_cast<std::uint8_t>((byte + ByteAt(*second, i, y, x) + 1) / 2);
        });
    }
};

// A new frame from the frame factory whose bytes are the largest of the inputs' (null inputs skipped).
class Merge : public ProbeEffect<IVarInputEffectVideo>
{
public:
    using IVarInputEffectVideo::Process;
    using ProbeEffect::ProbeEffect;

    SP<IDataVideo> Process(std::vector<SP<IDataVideo>>& frames) override
    {
        frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
        if (frames.empty())
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Nothing to merge")));
        const IDataVideo& first = *frames.front();
        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(first.GetPixelFormat(), first.GetFrameInfo());
        ForEachByte(*result, [&](int i, std::uint32_t y, std::uint32_t x) { ByteAt(*result, i, y, x) = 0; });
        for (const SP<IDataVideo>& frame : frames) {
            CheckSameLayout(first, *frame);
            ForEachByte(*frame, [&](int i, std::uint32_t y, std::uint32_t x) {
                std::uint8_t& byte = ByteAt(*result, i, y, x);
                byte = std::max(byte, ByteAt(static_cast<const IDataVideo&>(*frame), i, y, x));
            });
        }
        return result;
    }
};

template <class Effect, class Interface>
IEffectRegistry::Creator<Interface> MakeCreator(const std::string& classId)
{
    return [classId](const SP<const IEffectFactory>& effects, const SP<const IFactoryDataVideo>& frames) {
        return SP<Interface>(new Effect(classId, effects, frames));
    };
}

}  // namespace RuntimeProbe
