#include <Tirvane/Engine/MainWindow.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

namespace Zelbor {
namespace Tirvane {

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    setObjectName(QStringLiteral("MainWindow"));
    QString title = QCoreApplication::applicationName();
    if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance())) {
        if (const auto customization = application->GetCustomizationManager())
            title = QString::fromStdString(customization->GetApplicationTitle());
    }
    setWindowTitle(title);
    resize(1024, 768);
}

MainWindow::~MainWindow() = default;

}  // namespace Tirvane
}  // namespace Zelbor
