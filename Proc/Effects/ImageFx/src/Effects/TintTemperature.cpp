#include <ImageFx/Effects/TintTemperature.h>

#include "Effects/PixelTables.h"

#include <ImageFx/Framework/EffectBaseCSCLuma.h>

#include <PictureParams/SettingsEffectTintTemperature.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <map>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using PixelTables::Table;

// Warms or cools the picture (red up, blue down) and shifts it towards green by offsets on packed RGB
// samples; the layer below puts the unprocessed luma back.
class TintTemperature : public EffectBaseCSCLuma<SettingsEffectTintTemperature>
{
public:
    using EffectBaseCSCLuma::EffectBaseCSCLuma;

    using EffectBaseCSCLuma::SetSettings;

    // The tables follow every call, also one with the settings already held.
    void SetSettings(const SettingsEffectTintTemperature& settings) override
    {
        EffectBaseCSCLuma::SetSettings(settings);
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        for (int i = 0; i < 256; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            m_tables[0][entry] = PixelTables::Limit(static_cast<long long>(i) + s.Temperature);
            m_tables[1][entry] = PixelTables::Limit(static_cast<long long>(i) + s.Tint);
            m_tables[2][entry] = PixelTables::Limit(static_cast<long long>(i) - s.Temperature);
        }
    }

    std::vector<int> GetAllowedPixelFormats() const override { return PixelTables::PackedRgbFormatList(); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        return s.Tint == 0 && s.Temperature == 0;
    }

    void ProcessInternalCSCLuma(SP<IDataVideo>& frame) override
    {
        const PixelTables::PackedRgb& property = PixelTables::PackedRgbFormats().at(frame->GetPixelFormat());
        SP<IDataVideo> result = CreateFrameLike(*frame);
        const bool blueFirst = property.blueFirst;
        const std::array<const Table*, 3> tables{&m_tables[blueFirst ? 2 : 0], &m_tables[1],
                                                 &m_tables[blueFirst ? 0 : 2]};
        PixelTables::MapPackedPixels(static_cast<const IDataVideo&>(*frame).GetPlane(0), result->GetPlane(0),
                                     property.bytesPerPixel, tables);
        frame = result;
    }

private:
    // Red, green and blue offsets.
    std::array<Table, 3> m_tables{};
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateTintTemperature(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new TintTemperature(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
