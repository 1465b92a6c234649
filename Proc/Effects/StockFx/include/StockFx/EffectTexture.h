#pragma once

#include <StockFx/EffectStock.h>
#include <StockFx/StockFxExport.h>

#include <PictureParams/SettingsEffectTexture.h>

#include <MediaCore/Effects/IBlend.h>
#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <utility>

namespace Zelbor {
namespace Proc {
namespace Stock {

// The texture overlay: lays a picture of the picture loader over the frame with an opacity at a
// position, tiled at its own scale (ResizeMode 1) or resized to cover the frame, turned by a quarter turn
// when the picture and the frame differ in orientation. The texture is made once per frame size and
// settings and kept.
class STOCKFX_EXPORT EffectTexture : public EffectStockOneInput<IOneInputEffectVideo, SettingsEffectTexture>
{
public:
    // Throws EffectException when the runtime's blender offers no IBlend.
    static SP<IOneInputEffectVideo> Create(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory);

    ~EffectTexture() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Reset() override;

    // Passes the flip, the transpose and the picture settings to their sub-effects, also when the settings
    // did not change.
    void SetSettings(const SettingsEffectTexture& settings) override;
    using EffectStockOneInput::SetSettings;

    // Where the texture sits on the frame (0 to 1 on each axis), after the turn and the flips.
    std::pair<double, double> GetBlendPosition() const;

protected:
    bool IsSettingsEmpty() const override;
    void ProcessStock(SP<IDataVideo>& frame) override;

private:
    explicit EffectTexture(const IEffectFactory& factory);

    void ConvertTexture(int format);
    void TileTexture(const Conf::FrameInfo& frame);
    void ResizeTexture(const Conf::FrameInfo& frame);
    void SetBlender();

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_resizer;
    SP<IBlend> m_blender;
    SP<IOneInputEffectVideo> m_flip;
    SP<IOneInputEffectVideo> m_transpose;
    SP<IOneInputEffectVideo> m_loader;
    SP<IOneInputEffectVideo> m_pad;
    SP<IDataVideo> m_texture;
    int m_converterFormat = -1;
    Conf::FrameInfo m_frameInfo{0, 0, 0, 0};
    bool m_turned = false;
};

}  // namespace Stock
}  // namespace Proc
}  // namespace Zelbor
