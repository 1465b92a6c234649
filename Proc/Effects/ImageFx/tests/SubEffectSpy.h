/*
 * Wraps the effects made by an inner factory so that each completed Process call leaves a record.
 * SpyFactory puts a SpiedOne or SpiedTwo around what the inner factory returns; these forward
 * every call and add a SpiedRun to one SpyLog, which the factory and its wrappers share. A class
 * listed in the factory's pictures gets a PictureSource instead, which neither reaches the inner
 * factory nor logs. Pictures must therefore be entered before the effect under test creates its
 * sub-effects, and the log is read after the frames have run.
 */
#pragma once

// A factory over another (the recording factory, usually) whose one-input effects note the size of every
// frame they are given and hand back: what the journal cannot tell once a frame is replaced. A factory
// can also stand in a picture for the effects of one class (the shape generator of the bokeh blur).

#include "ColourEffectsTestSupport.h"

#include <Testing/ForwardingEffectFactory.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/FrameInfo.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

// Holds copies of sizes and bytes, not frames, so a record stays true after a later step writes to
// the frame or replaces it.
struct SpiedRun
{
    std::string classId;
    Conf::FrameInfo in;
    Conf::FrameInfo out;
    // Stays -1 when a one-input effect hands back no frame.
    int outFormat = -1;
    // A palette frame given to the effect: its 256 entries (blue, green, red, alpha) and its indices.
    std::vector<std::uint8_t> inPalette;
    // Rows follow each other without padding, so the index of pixel (x, y) is at y * widthBytes +
    // x: with 4 bytes a row, pixel (1, 2) is at 9. Empty for frames of other formats.
    std::vector<std::uint8_t> inIndices;
    // Two-input effects: the rows of the second frame's first extra plane (its mask, when it has one).
    std::vector<std::vector<std::uint8_t>> secondMask;
};

struct SpyLog
{
    std::vector<SpiedRun> runs;

    // Returns copies in the order the runs finished, or an empty vector when no effect of that
    // class ran.
    std::vector<SpiedRun> Of(const std::string& classId) const
    {
        std::vector<SpiedRun> found;
        for (const SpiedRun& run : runs) {
            if (run.classId == classId)
                found.push_back(run);
        }
        return found;
    }
};

// Owns the inner effect and shares the log, so records outlive the wrapper. Settings pass straight
// through and are not noted here; a recording factory underneath is what keeps them.
class SpiedOne : public IOneInputEffectVideo
{
public:
    SpiedOne(SP<IOneInputEffectVideo> inner, std::shared_ptr<SpyLog> log, std::string classId)
        : m_inner(std::move(inner)), m_log(std::move(log)), m_classId(std::move(classId))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_inner->SetSettings(settings); }
    void Reset() override { m_inner->Reset(); }
    Core::Property GetStatistic() const override { return m_inner->GetStatistic(); }
    void SetSettings(const Settings& settings) override { m_inner->SetSettings(settings); }
    const Settings& GetSettingsBase() const override { return m_inner->GetSettingsBase(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override { m_inner->UpdateFormatCodec(codec); }

    // The inner effect may write to the frame or put another in its place, so everything about the
    // input is read before the forwarded call and everything about the output after it.
    void Process(SP<IDataVideo>& frame) override
    {
        SpiedRun run;
        run.classId = m_classId;
        // An effect that generates its picture can be called with a null pointer; the input size
        // then keeps its default value.
        if (frame)
            run.in = *frame->GetFrameInfo();
        if (frame && frame->GetPixelFormat() == PIX_FMT_PAL8) {
            const IDataVideo& in = *frame;
            const ConstPlane palette = in.GetPlane(1);
            // 256 entries of 4 bytes each make the 1024 bytes copied.
            run.inPalette.assign(palette.data, palette.data + 1024);
            const ConstPlane indices = in.GetPlane(0);
            for (std::uint32_t y = 0; y < indices.rows; ++y)
                run.inIndices.insert(run.inIndices.end(), indices.GetOffsetPtr(0, y),
                                     indices.GetOffsetPtr(0, y) + indices.widthBytes);
        }
        m_inner->Process(frame);
        if (frame) {
            run.out = *frame->GetFrameInfo();
            run.outFormat = frame->GetPixelFormat();
        }
        // Added only once the inner call has returned: a call that throws leaves no record, and a
        // spied effect run from inside another is listed before the outer one.
        m_log->runs.push_back(run);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_inner;
    std::shared_ptr<SpyLog> m_log;
    std::string m_classId;
};

class SpiedTwo : public ITwoInputEffectVideo
{
public:
    SpiedTwo(SP<ITwoInputEffectVideo> inner, std::shared_ptr<SpyLog> log, std::string classId)
        : m_inner(std::move(inner)), m_log(std::move(log)), m_classId(std::move(classId))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_inner->SetSettings(settings); }
    void Reset() override { m_inner->Reset(); }
    Core::Property GetStatistic() const override { return m_inner->GetStatistic(); }
    void SetSettings(const Settings& settings) override { m_inner->SetSettings(settings); }
    const Settings& GetSettingsBase() const override { return m_inner->GetSettingsBase(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override { m_inner->UpdateFormatCodec(codec); }

    // Unlike the one-input wrapper this reads both frames without a null check, so callers must
    // pass two frames. Only the first can be replaced, so the output size and format are taken
    // from it.
    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        SpiedRun run;
        run.classId = m_classId;
        run.in = *frame->GetFrameInfo();
        const ConstPlane mask = second->GetExtraPlane(0);
        // The mask is copied before the forwarded call, one vector per row, so secondMask[y][x] is
        // the byte at column x of row y. A plane without rows leaves it empty.
        for (std::uint32_t y = 0; y < mask.rows; ++y)
            run.secondMask.emplace_back(mask.GetOffsetPtr(0, y), mask.GetOffsetPtr(0, y) + mask.widthBytes);
        m_inner->Process(frame, second);
        run.out = *frame->GetFrameInfo();
        run.outFormat = frame->GetPixelFormat();
        m_log->runs.push_back(run);
    }

private:
    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_inner;
    std::shared_ptr<SpyLog> m_log;
    std::string m_classId;
};

// Hands out a fixed picture, whatever the frame pointer held.
class PictureSource : public IOneInputEffectVideo
{
public:
    explicit PictureSource(SP<IDataVideo> picture) : m_picture(std::move(picture)) {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(std::string()); }
    void SetSettings(const Settings& settings) override { m_settings.reset(settings.Clone()); }
    // Valid only after SetSettings, as m_settings holds nothing until then.
    const Settings& GetSettingsBase() const override { return *m_settings; }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    // Every call hands out the same frame object, not a copy, so writing to the result in place
    // would also change what later calls return.
    void Process(SP<IDataVideo>& frame) override { frame = m_picture; }

    std::shared_ptr<Settings> m_settings;

private:
    RefCountImpl m_refCount;
    SP<IDataVideo> m_picture;
};

class SpyFactory : public ForwardingEffectFactory
{
public:
    using ForwardingEffectFactory::ForwardingEffectFactory;

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        const auto picture = pictures.find(classId);
        if (picture != pictures.end())
            return SP<IOneInputEffectVideo>(new PictureSource(picture->second));
        return SP<IOneInputEffectVideo>(
            new SpiedOne(Inner()->CreateOneInputEffect(classId, implName, extra), log, classId));
    }
    // Two-input effects are always wrapped; the pictures are not consulted here.
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return SP<ITwoInputEffectVideo>(
            new SpiedTwo(Inner()->CreateTwoInputEffect(classId, implName, extra), log, classId));
    }

    // Made with the factory and handed to each wrapper, so runs of different effects land in one
    // list and their order can be compared. Being a pointer, it can be shared from the const
    // creation methods.
    std::shared_ptr<SpyLog> log = std::make_shared<SpyLog>();
    // Effects of these classes are stand-ins handing out the picture.
    std::map<std::string, SP<IDataVideo>> pictures;
};

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
