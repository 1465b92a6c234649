/*
 * Sets up a top-level window with a title and starting size, owns the handler for core events, and
 * starts the application frame when the window is shown. The workspace window and locale menu
 * getters return null here, so callers must check the result.
 */
#include <Tirvane/Engine/MainWindow.h>

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <QEvent>

namespace Zelbor {
namespace Tirvane {

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_coreEventHandler(std::make_unique<CoreEventHandlerUI>(this, nullptr))
{
    setObjectName(QStringLiteral("MainWindow"));
    QString title = QCoreApplication::applicationName();
    // The Qt application name stays as the title when the running application is not an
    // App::Application or has no customization manager.
    if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance())) {
        if (const auto customization = application->GetCustomizationManager())
            title = QString::fromStdString(customization->GetApplicationTitle());
    }
    setWindowTitle(title);
    resize(1024, 768);
}

MainWindow::~MainWindow() = default;

IWorkspaceWindow* MainWindow::GetWorkspaceWindow() const
{
    return nullptr;
}

// The window keeps ownership, so callers must not delete the result.
CoreEventHandlerUI* MainWindow::GetCoreEventHandler() const
{
    return m_coreEventHandler.get();
}

void MainWindow::SetHasMinorUpdate(bool hasMinorUpdate)
{
    m_coreEventHandler->SetHasMinorUpdate(hasMinorUpdate);
}

void MainWindow::ChangeTempDir(const QString& previous, const QString& current)
{
    static_cast<void>(previous);
    static_cast<void>(current);
}

QMenu* MainWindow::GetLocaleMenu() const
{
    return nullptr;
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ShowToParent) {
        // The first show starts the application frame.
        auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
        // This event can come again after a hide, so IsStarted guards against a second Start,
        // while showToParent is emitted each time.
        if (application && !application->IsStarted())
            application->Start();
        emit showToParent();
    }
    return QMainWindow::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
