/*
 * Extends the pipette panel with a preview of the picture under given effect settings. MakePreview
 * asks for the workspace controller through a signal, takes the drawer from it, derives the
 * preview height from the proportions of the image and renders into the label. Then it fixes the
 * heights of the label and the whole widget to match. The screen height that limits the preview
 * comes from one source shared by all these widgets.
 */
#include <TirvaneUtil/UI/Pipette/EffectPipetteWidgetBase.h>

#include <TirvaneUtil/UI/Controls/PreviewLabel.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

namespace Zelbor {
namespace Tirvane {

namespace {

// A function-local static: whatever SetScreenHeightSource stores applies to every widget of this
// class, and storing an empty function brings back the height of the primary screen.
std::function<int()>& EffectPipetteScreenHeightSource()
{
    static std::function<int()> source;
    return source;
}

int EffectPipetteScreenHeight()
{
    if (EffectPipetteScreenHeightSource())
        return EffectPipetteScreenHeightSource()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace

struct EffectPipetteWidgetBase::Private
{
    DovizIded::PreviewPolicy policy;
    QPointer<PreviewLabel> label;
};

EffectPipetteWidgetBase::EffectPipetteWidgetBase(const DovizIded::PreviewPolicy& policy, QWidget* parent)
    : PipetteWidget(parent), m_private(std::make_unique<Private>())
{
    m_private->policy = policy;
    m_private->label = new PreviewLabel(this);
    m_private->label->setObjectName(QStringLiteral("EffectPipetteWidgetBasePreviewLabel"));
    setObjectName(QStringLiteral("EffectPipetteWidgetBase"));
    Grid()->addWidget(m_private->label, 1, 0, 1, 2);
    // The leading 2 is what Qt's SIGNAL() macro puts before a signature. As the signature is plain
    // text, the compiler does not notice when the signal's name or parameter changes; both must be
    // changed together.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GET_WORKSPACE_CONTROLLER, this,
                                            "2getWorkspaceController(std::weak_ptr<IWorkspaceController>&)",
                                            false);
}

EffectPipetteWidgetBase::~EffectPipetteWidgetBase() = default;

PreviewLabel* EffectPipetteWidgetBase::GetPreviewLabel() const
{
    return m_private->label;
}

const DovizIded::PreviewPolicy& EffectPipetteWidgetBase::GetPreviewPolicy() const
{
    return m_private->policy;
}

unsigned EffectPipetteWidgetBase::PreviewHeight(unsigned imageWidth, unsigned imageHeight,
                                                unsigned labelWidth, int screenHeight)
{
    if (imageWidth == 0)
        return 0;
    // The product is taken in 64 bits, as two 32-bit factors can exceed 32. A 1920x1080 image in a
    // label 300 wide gives 1080 * 300 / 1920 = 168; a screen 900 high then limits it to 150. The
    // final clamp makes a zero width of the label yield one row and keeps the result within int.
    std::uint64_t height = static_cast<std::uint64_t>(imageHeight) * labelWidth / imageWidth;
    // Without a known screen there is no cap; a screen lower than six pixels still gets one row.
    if (screenHeight > 0)
        height = std::min<std::uint64_t>(height, static_cast<std::uint64_t>(screenHeight / 6));
    return static_cast<unsigned>(
        std::clamp<std::uint64_t>(height, 1, static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
}

void EffectPipetteWidgetBase::SetScreenHeightSource(std::function<int()> source)
{
    EffectPipetteScreenHeightSource() = std::move(source);
}

void EffectPipetteWidgetBase::MakePreview(const DovizIded::EffectsSettings& settings)
{
    std::weak_ptr<IWorkspaceController> found;
    // The receiver fills the argument by reference during the emit. With nobody connected it stays
    // empty, lock() gives null and the preview is left as it was.
    emit getWorkspaceController(found);
    const std::shared_ptr<IWorkspaceController> controller = found.lock();
    PreviewLabel* label = m_private->label;
    if (!controller || !label)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
    if (!drawer)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    drawer->GetImageSize(-1, width, height);
    // No frame yet: nothing to show and no proportions to keep.
    if (width <= 0 || height <= 0)
        return;
    const int labelWidth = label->width();
    const unsigned previewHeight =
        PreviewHeight(static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned>(std::max(labelWidth, 0)), EffectPipetteScreenHeight());
    const int p = static_cast<int>(previewHeight);
    label->resizeQuality = 2;
    label->targetWidth = labelWidth;
    label->targetHeight = p;
    label->targetAspectNum = 1;
    label->targetAspectDen = 1;
    try {
        const SP<Proc::IDataVideo> frame = drawer->RenderPreview(
            settings,
            Conf::FrameInfo{static_cast<std::uint32_t>(labelWidth), static_cast<std::uint32_t>(p), 1, 1},
            m_private->policy, -1);
        label->UpdatePreview(frame, false);
    } catch (const std::exception& e) {
        LOG(WARNING) << "The pipette preview could not be rendered: " << e.what();
    }
    label->setMinimumHeight(p);
    label->setMaximumHeight(p);
    // Setting both limits has already resized the label, so height() returns the new value: 168
    // gives a widget 197 high.
    setMinimumHeight(label->height() + 29);
    setMaximumHeight(label->height() + 29);
    update();
}

}  // namespace Tirvane
}  // namespace Zelbor
