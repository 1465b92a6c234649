#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QObject>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

class IFileUser;
class MainWindow;

// Owner of the long-lived services of the editor and the link between the main window and them. For
// now it hands on the file that arrived before the window existed and starts the application frame
// when the main window is first shown.
class TIRVANE_EXPORT Mediator : public QObject
{
    Q_OBJECT

public:
    Mediator(int argc, char** argv, QObject* parent = nullptr);
    ~Mediator() override;

    // Binds the mediator to the main window and opens the file the holder kept, if any.
    virtual void Initialize(MainWindow* mainWindow, IFileUser* fileUser);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void openFile(const QString& path);

private:
    QPointer<MainWindow> m_mainWindow;
};

}  // namespace Tirvane
}  // namespace Zelbor
