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
        QImage image = GetSnapshot();
        const int width = image.width();
        const int height = image.height();
        if (width <= 0 || height <= 0) {
            VLOG(10) << "The session preview of an empty scene is not written";
            return;
        }
        const double scale = std::min(height / double(PREVIEW_HEIGHT), width / double(PREVIEW_WIDTH));
        image = image.scaled(static_cast<int>(std::lround(width / scale)),
                             static_cast<int>(std::lround(height / scale)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        image = image.copy((image.width() - PREVIEW_WIDTH) / 2, (image.height() - PREVIEW_HEIGHT) / 2,
                           PREVIEW_WIDTH, PREVIEW_HEIGHT);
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
