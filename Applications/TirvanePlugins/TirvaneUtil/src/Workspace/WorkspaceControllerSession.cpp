#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <QDir>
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

}  // namespace

void WorkspaceController::SaveSession()
{
    DoPreview();
    m_core->GetIOEngine().SaveSession();
}

void WorkspaceController::OnSessionTimer()
{
    // Nothing may leave a timer slot: every failure here is logged.
    try {
        if (SessionPreviewWanted()) {
            VLOG(30) << "Saving session started by timer";
            DoPreview();
            m_core->GetIOEngine().SaveSession();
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
        QImage image = RenderScene(QSize(PREVIEW_WIDTH, PREVIEW_HEIGHT), source);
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
