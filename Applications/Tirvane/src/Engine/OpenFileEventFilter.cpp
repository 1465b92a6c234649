/*
 * Turns file-open events into requests to open a file. While m_announce is false an accepted path
 * is stored, a newer one replacing the older; PopFile collects it and sets the flag, after which
 * paths go straight out through openFile.
 */
#include <Tirvane/Engine/OpenFileEventFilter.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <ImageQt/Format/FormatHelperQt.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QFileOpenEvent>

namespace Zelbor {
namespace Tirvane {

OpenFileEventFilter::OpenFileEventFilter(QObject* parent) : QObject(parent)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                            SIGNAL(openFile(const QString&)), false);
}

OpenFileEventFilter::~OpenFileEventFilter()
{
    Util::ObjectsConnector::unregisterEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                              SIGNAL(openFile(const QString&)));
}

bool OpenFileEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FileOpen)
        return QObject::eventFilter(watched, event);

    const QString path = static_cast<QFileOpenEvent*>(event)->file();
    if (RudidUtil::FormatHelperQt::CanOpenFile(path, true)) {
        if (m_announce)
            emit openFile(path);
        else
            SetFile(path);
    }
    // The event counts as handled even when CanOpenFile rejects the path, so it goes no further.
    return true;
}

QString OpenFileEventFilter::PopFile()
{
    // Nothing here clears the flag again, so the first call ends storing for good.
    m_announce = true;
    return IFileUser::PopFile();
}

}  // namespace Tirvane
}  // namespace Zelbor
