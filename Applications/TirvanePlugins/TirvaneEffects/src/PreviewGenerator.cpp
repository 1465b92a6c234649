#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/PreviewPolicy.h>
#include <EditCore/Packages/SettingsCore.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

const QSize PREVIEW_SIZE(210, 140);
const QString CUSTOM_PRESET_ICON = QStringLiteral(":/TirvaneEffects/Background/Presets/customPreset.png");

}  // namespace

PreviewGenerator::PreviewGenerator(QObject* parent) : QObject(parent) {}

PreviewGenerator::~PreviewGenerator() = default;

QPixmap PreviewGenerator::GetPreview(const DovizIded::EffectsSettings& effects,
                                     const DovizIded::PreviewPolicy& policy) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return QPixmap(CUSTOM_PRESET_ICON);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    int index = -1;
    const std::string& name = DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
    if (current.GetEffectsSettings().GetPackage().GetName() == name)
        index = drawer->FindEffectsPackage(name);
    Conf::FrameInfo request;
    request.width = static_cast<std::uint32_t>(PREVIEW_SIZE.width());
    request.height = static_cast<std::uint32_t>(PREVIEW_SIZE.height());
    request.aspectNum = 1;
    request.aspectDen = 1;
    const SP<Proc::IDataVideo> frame = drawer->RenderPreview(effects, request, policy, index);
    return document->GetImageUtils().FrameToPixmap(frame);
}

const QSize& PreviewGenerator::GetPreviewSize() const
{
    return PREVIEW_SIZE;
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
