#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QMainWindow>

namespace Zelbor {
namespace Tirvane {

// The editor's main window; for now an empty frame titled after the edition.
class TIRVANE_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
