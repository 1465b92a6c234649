#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerBase.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetControllerFactory.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <QImage>
#include <QPointer>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

// A denoise preset: applied to the document as one "denoise" package; its picture comes from the
// plug-in's preset icons, its click is reported as a denoise with the preset's name (none for user
// presets).
class TIRVANEDENOISE_EXPORT EffectPresetController : public TirvanePresets::EffectPresetControllerBase
{
    Q_OBJECT

public:
    // The folder of the preset pictures and the picture of presets that name none.
    static const char* const ICON_FOLDER;
    static const char* const CUSTOM_ICON;

    EffectPresetController();
    EffectPresetController(const EffectPresetController& other);
    ~EffectPresetController() override;

    QImage GetImage() override;
    std::map<std::string, std::string> GetStatisticParamList() const override;
    std::string GetStatisticEventNameClick() const override;
};

// Makes denoise controllers, which apply through the work given (none: on the caller's thread); Clone of
// a controller of another kind (or of none) gives null.
class TIRVANEDENOISE_EXPORT EffectPresetControllerFactory
    : public TirvanePresets::IEffectPresetControllerFactory
{
public:
    explicit EffectPresetControllerFactory(DocumentWork* work = nullptr) : m_work(work) {}
    SP<TirvanePresets::IEffectPresetController> Create(const std::string& kind) const override;
    SP<TirvanePresets::IEffectPresetController> Clone(
        const SP<TirvanePresets::IEffectPresetController>& controller) const override;

private:
    QPointer<DocumentWork> m_work;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
