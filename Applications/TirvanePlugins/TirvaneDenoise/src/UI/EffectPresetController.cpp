/*
 * Supplies the preset model with its denoise entries: a controller adds a preset's picture and
 * click statistics to a shared base bound to the classic denoise package. The factory creates
 * controllers, giving each new one the DocumentWork, and clones them by copying.
 */
#include <TirvaneDenoise/UI/EffectPresetController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QString>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

const char* const EffectPresetController::ICON_FOLDER = ":/TirvaneDenoise/TirvaneDenoise/PresetIcons/";
const char* const EffectPresetController::CUSTOM_ICON = "custom.png";

EffectPresetController::EffectPresetController()
    : EffectPresetControllerBase(DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE)
{
}

EffectPresetController::EffectPresetController(const EffectPresetController& other)
    : EffectPresetControllerBase(other)
{
}

EffectPresetController::~EffectPresetController() = default;

// An empty image name falls back to the custom icon. A picture that cannot be read is kept as a
// null QImage and not tried again. The map has no lock, so calls must stay on one thread.
QImage EffectPresetController::GetImage()
{
    // The pictures are read once: the panel asks for every preset's again on each change of the chosen one.
    static std::map<QString, QImage> read;
    const std::string& name = GetImageName();
    const QString path = QString::fromLatin1(ICON_FOLDER) +
                         (name.empty() ? QString::fromLatin1(CUSTOM_ICON) : QString::fromStdString(name));
    const auto found = read.find(path);
    if (found != read.end())
        return found->second;
    return read.emplace(path, QImage(path)).first->second;
}

std::map<std::string, std::string> EffectPresetController::GetStatisticParamList() const
{
    // The name of an editable preset is the user's own text and stays out of the statistics.
    if (IsEditable())
        return {};
    return {{DovizIded::IStatisticsEventHandler::KEY_EFFECT_NAME, GetName()}};
}

std::string EffectPresetController::GetStatisticEventNameClick() const
{
    return DovizIded::IStatisticsEventHandler::NAME_DENOISE_APPLIED;
}

SP<TirvanePresets::IEffectPresetController> EffectPresetControllerFactory::Create(const std::string&) const
{
    auto* controller = new EffectPresetController();
    // The work is a bare pointer that must outlive the controllers; the panel declares it before
    // the model, so it is destroyed after it.
    controller->SetWork(m_work);
    return SP<TirvanePresets::IEffectPresetController>(controller);
}

SP<TirvanePresets::IEffectPresetController> EffectPresetControllerFactory::Clone(
    const SP<TirvanePresets::IEffectPresetController>& controller) const
{
    // A null pointer fails the cast too, so it gives null just as a controller of another class
    // does.
    const auto* denoise = dynamic_cast<const EffectPresetController*>(controller.get());
    if (denoise == nullptr)
        return nullptr;
    return SP<TirvanePresets::IEffectPresetController>(new EffectPresetController(*denoise));
}

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
