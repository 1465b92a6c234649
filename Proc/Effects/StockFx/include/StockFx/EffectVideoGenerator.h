#pragma once

#include <StockFx/EffectStock.h>
#include <StockFx/StockFxExport.h>

#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace Stock {

// The picture loader: replaces any frame by a picture, Name.png from Folder when that file exists, else
// the built-in picture Name under the resource folder of Prefix. The picture is loaded once and handed out
// until the settings change.
class STOCKFX_EXPORT EffectVideoGenerator
    : public EffectStockOneInput<IOneInputEffectVideo, SettingsEffectVideoGenerator>
{
public:
    static SP<IOneInputEffectVideo> Create(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory);

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Reset() override;

protected:
    bool IsSettingsEmpty() const override;
    void ProcessStock(SP<IDataVideo>& frame) override;

private:
    EffectVideoGenerator() = default;

    RefCountImpl m_refCount;
    SP<IDataVideo> m_picture;
};

}  // namespace Stock
}  // namespace Proc
}  // namespace Zelbor
