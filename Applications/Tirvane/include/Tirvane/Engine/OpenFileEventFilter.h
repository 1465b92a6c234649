#pragma once

#include <Tirvane/Engine/IFileUser.h>
#include <Tirvane/TirvaneExport.h>

#include <QObject>

namespace Zelbor {
namespace Tirvane {

// Turns the desktop's file-open events into open requests. A file the editor cannot open is dropped
// silently; every file-open event is consumed.
//
// Until the first PopFile the services that open files may not exist yet: an accepted path is only
// stored (a later one replaces it), and whoever pops it opens it. From the first PopFile on, accepted
// paths are announced on the bus channel OPEN_FILE and not stored, so no file is opened twice.
class TIRVANE_EXPORT OpenFileEventFilter : public QObject, public IFileUser
{
    Q_OBJECT
    Q_INTERFACES(Zelbor::Tirvane::IFileUser)

public:
    explicit OpenFileEventFilter(QObject* parent);
    ~OpenFileEventFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QString PopFile() override;

signals:
    void openFile(const QString& path);

private:
    bool m_announce = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
