#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {

namespace {

bool SessionPreviewWanted()
{
    return GetApplication().GetProductSettingsManager()->GetBool(RudidUtil::Settings::SHOW_LAST_SESSION,
                                                                 true);
}

// The largest picture of the scene drawn at the view's scale for the thumbnail, in pixels.
constexpr double MOST_VIEW_SCALE_PIXELS = 4096.0 * 4096.0;

// The scale the scene's first view shows it at (0 without a view, or when the view turns or skews it).
double ViewScale(const QGraphicsScene& scene)
{
    const QList<QGraphicsView*> views = scene.views();
    if (views.isEmpty())
        return 0;
    const QTransform transform = views.first()->transform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0 ||
        std::abs(transform.m11() - transform.m22()) > 1e-9)
        return 0;
    return transform.m11();
}

// The part of the scene drawn at the scale its view shows it at and shrunk to the thumbnail's size: there
// the canvas paints the picture it already holds scaled for the view, and the photo itself is not
// resampled again. Null when the view shows the part smaller than the thumbnail, or very much larger.
QImage ThumbnailAtViewScale(const WorkspaceController& controller, QGraphicsScene& scene,
                            const QRectF& source, const QSize& thumbnail)
{
    const double scale = ViewScale(scene);
    const QSizeF atView = source.size() * scale;
    if (scale <= 0 || atView.width() < thumbnail.width() || atView.height() < thumbnail.height() ||
        atView.width() * atView.height() > MOST_VIEW_SCALE_PIXELS)
        return QImage();
    emit controller.renderingStarted(true);
    QImage drawn(
        QSize(static_cast<int>(std::ceil(atView.width())), static_cast<int>(std::ceil(atView.height()))),
        QImage::Format_ARGB32);
    try {
        drawn.fill(QColor(25, 38, 56));
        if (!drawn.isNull()) {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            scene.render(&painter, QRectF(QPointF(0, 0), atView), source, Qt::IgnoreAspectRatio);
        }
    } catch (...) {
        emit controller.renderingStarted(false);
        throw;
    }
    emit controller.renderingStarted(false);
    return drawn.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void WorkspaceController::SaveSession()
{
    DoPreview();
    SaveSessionAndRememberIt();
}

std::string WorkspaceController::SessionFileOf(const DovizIded::IDovizIdedIOEngine& io)
{
    // The name the document goes by: the file it was opened from, or the one it was last saved as.
    return QDir::fromNativeSeparators(QString::fromStdString(io.GetFileName().utf8string())).toStdString();
}

void WorkspaceController::SaveSessionAndRememberIt()
{
    DovizIded::IDovizIdedIOEngine& io = m_core->GetIOEngine();
    io.SaveSession();
    namespace Keys = DovizIded::Settings;
    const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetSettingsManager();
    // Only the last session is offered at the next start (a cached document saves its own as well).
    if (settings->GetString(RudidUtil::Settings::Name(Keys::SESSION, Keys::ID, std::string()),
                            std::string()) != io.GetSessionId())
        return;
    settings->SetString(RudidUtil::Settings::Name(Keys::OPEN, Keys::FILE, std::string()), SessionFileOf(io));
}

void WorkspaceController::OnCoreDrawerLock(bool locked)
{
    m_coreBusy = locked;
}

void WorkspaceController::OnSessionTimer()
{
    if (m_coreBusy) {
        VLOG(30) << "Saving session by timer left to the next tick: the core is busy";
        return;
    }
    // Nothing may leave a timer slot: every failure here is logged.
    try {
        if (SessionPreviewWanted()) {
            VLOG(30) << "Saving session started by timer";
            DoPreview();
            SaveSessionAndRememberIt();
            VLOG(30) << "Saving session started by timer done";
        }
    } catch (...) {
        LOG(ERROR) << "Cannot save session: " << boost::current_exception_diagnostic_information();
    }
    if (!m_checkTempDir)
        return;
    try {
        CheckTempDirPath();
    } catch (const DovizIded::DovizIdedException&) {
        m_checkTempDir = false;
        CoreEventForwarder::Throw(DovizIded::ICoreEventHandler::ThrowEvent(
            boost::current_exception(), std::string(), std::map<std::string, std::string>()));
    } catch (...) {
        LOG(ERROR) << "Cannot check the temporary folder: "
                   << boost::current_exception_diagnostic_information();
    }
}

void WorkspaceController::DoPreview() const
{
    if (!SessionPreviewWanted())
        return;
    try {
        VLOG(30) << "Trying to prepare current session preview";
        const QRectF scene = m_scene->sceneRect();
        if (qRound(scene.width()) <= 0 || qRound(scene.height()) <= 0) {
            VLOG(10) << "The session preview of an empty scene is not written";
            return;
        }
        // The middle of the scene in the thumbnail's proportions, drawn straight at the thumbnail's size:
        // the scene is never painted at the photo's own size for a picture of a few thousand pixels.
        const double scale =
            std::min(scene.height() / double(PREVIEW_HEIGHT), scene.width() / double(PREVIEW_WIDTH));
        const QSizeF shown(PREVIEW_WIDTH * scale, PREVIEW_HEIGHT * scale);
        const QRectF source(scene.x() + (scene.width() - shown.width()) / 2,
                            scene.y() + (scene.height() - shown.height()) / 2, shown.width(), shown.height());
        QImage image = ThumbnailAtViewScale(*this, *m_scene, source, QSize(PREVIEW_WIDTH, PREVIEW_HEIGHT));
        if (image.isNull())
            image = RenderScene(QSize(PREVIEW_WIDTH, PREVIEW_HEIGHT), source);
        {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setClipping(true);
            QPainterPath whole;
            whole.addRect(image.rect());
            QPainterPath rounded;
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            rounded.addRoundRect(QRectF(1, 1, image.width() - 2, image.height() - 2), 6, 6);
            QT_WARNING_POP
            painter.setClipPath(whole.subtracted(rounded), Qt::ReplaceClip);
            painter.fillRect(image.rect(), Qt::transparent);
            painter.setClipping(false);
        }
        VLOG(30) << "Trying to save current session preview";
        const QString folder = QString::fromStdString(m_core->GetIOEngine().GetSessionFolder().utf8string());
        if (!QDir(folder).exists() && !QDir(folder).mkpath("."))
            VLOG(10) << "Cannot create folder " << folder.toStdString();
        const QString path = folder + PREVIEW_NAME;
        if (image.save(path))
            VLOG(30) << "Preview saved to \"" << path.toStdString() << "\"";
        else
            VLOG(10) << "Cannot save preview to \"" << path.toStdString() << "\"";
    } catch (...) {
        LOG(WARNING) << "Cannot save session preview";
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
