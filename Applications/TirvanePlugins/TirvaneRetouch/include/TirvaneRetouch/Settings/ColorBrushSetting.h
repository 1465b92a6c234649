#pragma once

#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <MediaCore/Settings/Color.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// A colour item (foundation, lipstick, hair…): its brush replaces the base colour, sampled where the user
// first clicks in the image, by the item's colour. The base colour is forgotten on every document change
// and state update, unless the current step is the item's own unapplied colour painting.
class TIRVANERETOUCH_EXPORT ColorBrushSetting : public RetouchSetting
{
    Q_OBJECT

public:
    ColorBrushSetting(Initializer&& initializer, bool replacementFlag);
    ~ColorBrushSetting() override;

    bool BaseColorIsSet() const;
    void SetBaseColor(const Proc::Color& color);
    // The image position the base colour was sampled at.
    void SetBasePoint(int x, int y);
    // Fills a copy of the document's current painter with the item's replacement and sets it back,
    // without telling the drawing tools.
    void ApplySettingsToPainter();

    void SetupFromEffectSettings(const DovizIded::EffectsSettings& settings) override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

signals:
    // The item's paint mode was set up: the colour drawing tool takes this item.
    void initDrawingTool(IRetouchSetting* retouch);

protected:
    void UpdateState() override;
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
    DovizIded::EffectsSettings CreateEffectSettingsImpl() const override;
    bool PaintsWithBrushOnly() const override { return true; }

private:
    // Takes the base colour and point from the replacement that heads the settings (std::bad_cast when
    // it is not one); returns the replacement colour.
    Proc::Color TakeBaseFrom(const DovizIded::EffectsSettings& settings);

    Proc::Color m_baseColor;
    int m_baseX = 0;
    int m_baseY = 0;
    const bool m_replacementFlag;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
