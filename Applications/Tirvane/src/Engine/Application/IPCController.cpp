/*
 * Links the editor with the companion application that started it. Impl receives protocol events
 * and passes them to the outer controller through IPCControllerCallback; the controller checks
 * them and emits signals that travel over the ObjectsConnector bus. In the other direction, bus
 * events such as a saved file or a changed locale reach the On... slots, which build a protocol
 * message and send it through Impl if the companion is connected. Paths coming in are filtered
 * before they are passed on, and a locale equal to the current one is dropped, which keeps the two
 * sides from echoing each other.
 */
#include <Tirvane/Engine/Application/IPCController.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <RudidIPC/Discovery/AppDiscovery.h>
#include <RudidIPC/Protocol/RudidProtocol.h>
#include <RudidIPC/Protocol/RudidProtocolEventsHandler.h>

#include <AppFrame/Actions/ProductAppID.h>
#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppLink/Directory/AppManager.h>
#include <AppLink/Link/IPCController.h>
#include <ImageQt/Format/FormatHelperQt.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

namespace {

// Time between the request to open a companion's file and the raising of the main window in
// OnOpenFile.
const int COMPANION_RAISE_DELAY_MS = 100;

// The interface language of the application, as its look-and-feel manager names it.
std::string LinkCurrentLocaleName()
{
    const auto lookAndFeel = GetApplication().GetLookAndFeel();
    // Empty without a look-and-feel manager; a non-empty name from the companion then counts as a
    // change in OnChangedLocale.
    return lookAndFeel ? lookAndFeel->GetCurrentLocale() : std::string();
}

// Paths from the companion are outside input: only existing absolute files the editor opens count.
bool IsOpenableCompanionFile(const QString& path)
{
    return QFileInfo(path).isAbsolute() && RudidUtil::FormatHelperQt::CanOpenFile(path, true);
}

// Records the executable of the application that started the editor.
void RecordStartingApplication(const QString& startedFrom)
{
    const App::ProductAppID identifier(startedFrom);
    if (!identifier.IsValid()) {
        LOG(WARNING) << "Invalid identifier of the starting application: " << startedFrom.toStdString();
        return;
    }
    // Only a starting value: GetAppId either replaces it or throws, and the throw leaves the
    // function before it is used.
    App::AppManager::AppID appId = App::AppManager::APP_ALBIVO;
    try {
        appId = RudidIPC::GetAppId(identifier.GetProductName());
    } catch (const std::logic_error& error) {
        LOG(WARNING) << "Unknown starting application: " << error.what();
        return;
    }
    // The name is made of the executable name and the major version alone: version 3.2 of an
    // application gives its executable name, a blank and "3".
    App::AppManager::UpdateExecutableBaseName(
        appId,
        QStringLiteral("%1 %2").arg(RudidIPC::GetExecutableName(appId)).arg(identifier.GetVersion().Major()));
}

}  // namespace

// The link end: the outside link to the other applications, and the handler of what the companion sends.
class IPCController::Impl : public App::IPCController, public RudidIPC::RudidProtocolEventsHandler
{
public:
    // The base class is handed the shared pointer while this class keeps a weak one, so Protocol()
    // can return null and its callers test for that.
    Impl(const std::shared_ptr<RudidIPC::RudidProtocol>& protocol, IPCControllerCallback& callback)
        : App::IPCController(GetApplication().GetCustomizationManager(), App::AppManager::CompareFunction(),
                             QString(), RudidIPC::CreateGetListAppInfoFunction(), protocol),
          m_protocol(protocol),
          m_callback(callback)
    {
        // Registered in the body, when m_callback is already bound, so an event that arrives at
        // once can be passed on.
        GetProtocol()->RegisterEventHandler(this);
    }

    // Unregistered while the base class, which supplies GetProtocol(), still exists; otherwise the
    // protocol could call a destroyed handler.
    ~Impl() override { GetProtocol()->UnregisterEventHandler(this); }

    std::shared_ptr<RudidIPC::RudidProtocol> Protocol() const { return m_protocol.lock(); }

    // Sends to the companion while it is connected; otherwise the message is dropped without a trace.
    void SendMessageToCompanion(const QByteArray& bytes)
    {
        if (!IsConnected(App::AppManager::APP_ALBIVO))
            return;
        SendIPCMessage(App::AppManager::APP_ALBIVO, bytes, Callback(), Callback());
    }

    void OnAddFiles(const QStringList& files, bool /*flag*/) override { m_callback.OnAddFiles(files); }

    void OnChangedLocale(const QString& localeName) override
    {
        // Breaks the circle between the two programs: a change made here is sent out by
        // OnLocaleChanged, and if the companion reports the same name back it ends here. With "de"
        // in use, "de" is ignored and "fr" becomes a change request.
        if (localeName.toStdString() != LinkCurrentLocaleName())
            m_callback.OnLocaleChanged(localeName);
    }

    void OnOpenFile(const QString& path) override { m_callback.OnOpenFile(path); }

    void OnNewApplication(const QString& connectionId) override
    {
        m_callback.OnChangeConnection(connectionId, true);
    }

    void OnApplicationQuit(const QString& connectionId) override
    {
        m_callback.OnChangeConnection(connectionId, false);
    }

private:
    std::weak_ptr<RudidIPC::RudidProtocol> m_protocol;
    IPCControllerCallback& m_callback;
};

IPCController::IPCController(const QString& startedFrom, QObject* parent) : QObject(parent)
{
    // This local pointer is given up when the constructor returns; from then on the slots reach
    // the protocol through Impl::Protocol().
    const auto protocol = std::make_shared<RudidIPC::RudidProtocol>();
    m_impl = std::make_unique<Impl>(protocol, *this);

    using Util::ObjectsConnector;
    // The strings are in the form Qt's SIGNAL and SLOT macros produce: a leading 2 marks a signal,
    // a leading 1 a slot. The compiler does not check them, so a change to a signature in the
    // class has to be repeated here.
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                      "2openFile(const QString&)", true);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::LOCALE_CHANGE_REQUEST, this,
                                      "2localeChangeRequest(const QString&)", false);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE, this,
                                      "2resetWorkspaceControllerCache(const std::string&)", false);
    ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::CONNECTION_CHANGED, this,
                                      "2ipcConnectionChanged(int, bool)", false);
    ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::SEND_FILE_LIST, this,
                                      "2sendFileList(const QStringList&)", false);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SAVE_FILE_AFTER, this,
                                       "1OnFileSaved(const QString&)", false);
    ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::AFTER_RESET_WORKSPACECONTROLLER, this,
        "1OnWorkspaceControllerReset(const std::weak_ptr<IWorkspaceController>&)", false);
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::LOCALE_CHANGED, this,
                                       "1OnLocaleChanged()", false);
    ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::CHECK_CONNECTION, this,
                                       "1OnCheckConnection(int, bool&)", false);
    ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::SEND_FILE, this,
                                       "1OnSendFile(const QString&, const QString&)", false);
    ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::REMOVE_GPS_INFO, this,
                                       "1OnRemoveGPSInfo(const QString&)", false);

    // An identifier that is invalid or unknown is only logged; the link made above stays in place.
    RecordStartingApplication(startedFrom);
}

IPCController::~IPCController() = default;

// Passes on the files that can be opened and logs how many were dropped. Of three files with one
// unusable, two go on; with three unusable, no signal is sent. An empty list from the companion is
// still passed on as an empty list.
void IPCController::OnAddFiles(const QStringList& files)
{
    QStringList openable;
    for (const QString& file : files) {
        if (IsOpenableCompanionFile(file))
            openable.append(file);
    }
    if (openable.size() != files.size())
        LOG(WARNING) << "Dropped " << files.size() - openable.size()
                     << " files from the companion application that the editor cannot open";
    if (openable.isEmpty() && !files.isEmpty())
        return;
    emit sendFileList(openable);
}

void IPCController::OnOpenFile(const QString& path)
{
    if (!IsOpenableCompanionFile(path)) {
        LOG(WARNING) << "Ignored a file from the companion application that the editor cannot open";
        // The user asked the companion for it: the alert names the file.
        if (!path.isEmpty())
            m_openFailures.ReportUnopened(path,
                                          "The companion application sent a path the editor cannot open");
        return;
    }
    // The reset goes out before the open request, so directly connected receivers have handled it
    // for this path when the file is asked for.
    emit resetWorkspaceControllerCache(path.toStdString());
    emit openFile(path);
    // The lambda captures nothing and looks up the application and its window when it runs, since
    // either may be gone after the delay. Setting the state to WindowActive alone also clears the
    // minimized flag.
    QTimer::singleShot(COMPANION_RAISE_DELAY_MS, [] {
        App::Application* application = FindApplication();
        if (QMainWindow* window = application ? application->GetMainWindow() : nullptr)
            window->setWindowState(Qt::WindowActive);
    });
}

void IPCController::OnChangeConnection(const QString& connectionId, bool connected)
{
    App::AppManager::AppID appId = App::AppManager::APP_GLIMMORA;
    try {
        // Throws for a connection id it does not know; that is logged and no connection change is
        // announced.
        appId = App::AppManager::GetAppIdFromConnectID(connectionId);
    } catch (const std::logic_error& error) {
        LOG(WARNING) << error.what();
        return;
    }
    emit ipcConnectionChanged(appId, connected);
}

void IPCController::OnLocaleChanged(const QString& localeName)
{
    emit localeChangeRequest(localeName);
}

void IPCController::OnFileSaved(const QString& path)
{
    if (const auto protocol = m_impl->Protocol())
        m_impl->SendMessageToCompanion(protocol->FileSaved(path));
}

// Both paths travel in one message, in the order given, and the message is dropped when the
// companion is not connected.
void IPCController::OnSendFile(const QString& first, const QString& second)
{
    if (const auto protocol = m_impl->Protocol())
        m_impl->SendMessageToCompanion(protocol->AddFiles({first, second}, false));
}

void IPCController::OnRemoveGPSInfo(const QString& path)
{
    if (const auto protocol = m_impl->Protocol())
        m_impl->SendMessageToCompanion(protocol->RemoveGPSInfo(path));
}

// The answer goes back through the reference, so the asking side needs a direct call that has
// finished before it reads the value.
void IPCController::OnCheckConnection(int appId, bool& connected)
{
    connected = m_impl->IsConnected(static_cast<App::AppManager::AppID>(appId));
}

// Sends the document's original file name, and nothing when the controller is already gone, so a
// reset that leaves no document is not reported.
void IPCController::OnWorkspaceControllerReset(const std::weak_ptr<IWorkspaceController>& controller)
{
    const auto document = controller.lock();
    const auto protocol = m_impl->Protocol();
    if (document && protocol)
        m_impl->SendMessageToCompanion(protocol->FileOpened(document->GetOriginalFileName()));
}

// Sends the locale now in use, read at this moment; the check in Impl::OnChangedLocale stops it if
// it comes back.
void IPCController::OnLocaleChanged()
{
    if (const auto protocol = m_impl->Protocol())
        m_impl->SendMessageToCompanion(
            protocol->ChangeLocale(QString::fromStdString(LinkCurrentLocaleName())));
}

}  // namespace Tirvane
}  // namespace Zelbor
