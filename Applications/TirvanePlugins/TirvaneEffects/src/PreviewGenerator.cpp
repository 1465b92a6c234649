#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <ImageQt/Images/ImageUtils.h>

#include <BaseRuntime/Exceptions/DescribeException.h>

#include <glog/logging.h>

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

const QSize PREVIEW_SIZE(210, 140);
const QString CUSTOM_PRESET_ICON = QStringLiteral(":/TirvaneEffects/Background/Presets/customPreset.png");
// Thumbnails kept: a few groups' worth.
constexpr std::size_t KEPT = 256;
// How long thumbnails may be waited for before the busy cursor tells of the wait: a blink, well within the
// tenth of a second in which a click shows its answer.
constexpr int SIGN_DELAY_MS = 30;

// The package index a thumbnail is rendered at: that of the filters package while a filter is applied and
// not confirmed, else -1 (on top of the current image).
int PackageIndexOf(DovizIded::IDovizIdedDrawer& drawer)
{
    const DovizIded::SettingsCore current = drawer.GetSettingsCore(-1);
    const std::string& name = DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
    if (current.GetEffectsSettings().GetPackage().GetName() == name)
        return drawer.FindEffectsPackage(name);
    return -1;
}

Conf::FrameInfo PreviewRequest()
{
    Conf::FrameInfo request;
    request.width = static_cast<std::uint32_t>(PREVIEW_SIZE.width());
    request.height = static_cast<std::uint32_t>(PREVIEW_SIZE.height());
    request.aspectNum = 1;
    request.aspectDen = 1;
    return request;
}

}  // namespace

PreviewGenerator::PreviewGenerator(QObject* parent) : QObject(parent)
{
    // A thumbnail is a small render: a few threads keep a group's worth within a blink without taking
    // the cores from the canvas.
    m_pool.setMaxThreadCount(std::max(1, std::min(4, QThread::idealThreadCount() / 2)));
    m_signTimer = new QTimer(this);
    m_signTimer->setSingleShot(true);
    m_signTimer->setInterval(SIGN_DELAY_MS);
    connect(m_signTimer, &QTimer::timeout, this, [this] { ShowBusySign(true); });
}

PreviewGenerator::~PreviewGenerator()
{
    m_pool.clear();
    m_pool.waitForDone();
    ShowBusySign(false);
}

QPixmap PreviewGenerator::GetPreview(const DovizIded::EffectsSettings& effects,
                                     const DovizIded::PreviewPolicy& policy) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return QPixmap(CUSTOM_PRESET_ICON);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const int index = PackageIndexOf(*drawer);
    const SP<Proc::IDataVideo> frame = drawer->RenderPreview(effects, PreviewRequest(), policy, index);
    return document->GetImageUtils().FrameToPixmap(frame);
}

QPixmap PreviewGenerator::RequestPreview(const DovizIded::EffectsSettings& effects,
                                         const DovizIded::PreviewPolicy& policy)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return QPixmap(CUSTOM_PRESET_ICON);
    Entry* entry = Find(effects, policy);
    if (entry && (entry->current || entry->pending))
        return entry->pixmap;
    if (!entry) {
        if (m_entries.size() >= KEPT)
            m_entries.erase(m_entries.begin());
        m_entries.push_back(Entry{effects.Clone(), policy, QPixmap(), false, false});
        entry = &m_entries.back();
    }
    entry->pending = true;

    // What the render reads is fixed here, on the interface thread: the package index and a copy of the
    // effects of its own (a slider may change the filter's effects meanwhile).
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const int index = PackageIndexOf(*drawer);
    const SP<DovizIded::EffectsSettings> copy = entry->effects;
    const std::uint64_t generation = m_generation;
    m_pool.start([this, drawer, copy, policy, index, generation] {
        QImage image;
        try {
            image =
                Util::ImageUtils::FrameToImage(drawer->RenderPreview(*copy, PreviewRequest(), policy, index));
        } catch (...) {
            LOG(WARNING) << "A filter's thumbnail cannot be rendered: " << DescribeCurrentException();
        }
        // The generator outlives its renders (its destructor waits for them); a delivery still queued
        // when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, copy, generation, image] { Deliver(generation, copy, image); },
            Qt::QueuedConnection);
    });
    const QPixmap interim = entry->pixmap;
    UpdateBusySign();
    return interim;
}

const QSize& PreviewGenerator::GetPreviewSize() const
{
    return PREVIEW_SIZE;
}

void PreviewGenerator::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // Another document's thumbnails are no interim pictures for this one.
    m_pool.clear();
    m_entries.clear();
    ++m_generation;
    UpdateBusySign();
}

void PreviewGenerator::DocumentChanged()
{
    m_pool.clear();
    ++m_generation;
    for (Entry& entry : m_entries) {
        entry.current = false;
        entry.pending = false;
    }
    UpdateBusySign();
}

void PreviewGenerator::WaitForRenders()
{
    m_pool.waitForDone();
}

void PreviewGenerator::UpdateBusySign()
{
    const bool waiting =
        std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.pending; });
    if (!waiting) {
        m_signTimer->stop();
        ShowBusySign(false);
    } else if (!m_signShown && !m_signTimer->isActive()) {
        m_signTimer->start();
    }
}

void PreviewGenerator::ShowBusySign(bool show)
{
    if (show == m_signShown || !QApplication::instance())
        return;
    m_signShown = show;
    if (show)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

PreviewGenerator::Entry* PreviewGenerator::Find(const DovizIded::EffectsSettings& effects,
                                                const DovizIded::PreviewPolicy& policy)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.policy == policy && *entry.effects == effects;
    });
    return found == m_entries.end() ? nullptr : &*found;
}

void PreviewGenerator::Deliver(std::uint64_t generation, const SP<DovizIded::EffectsSettings>& effects,
                               const QImage& image)
{
    if (generation != m_generation)
        return;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.effects == effects; });
    if (found == m_entries.end())
        return;
    found->pending = false;
    UpdateBusySign();
    found->current = true;
    if (!image.isNull())
        found->pixmap = QPixmap::fromImage(image);
    // One notice for the thumbnails that arrive within a turn of the event loop.
    if (m_notifying)
        return;
    m_notifying = true;
    QTimer::singleShot(0, this, [this] {
        m_notifying = false;
        emit previewsReady();
    });
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
