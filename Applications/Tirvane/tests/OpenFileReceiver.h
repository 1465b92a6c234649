#pragma once

#include <QObject>
#include <QStringList>

namespace Zelbor {
namespace Testing {

// Stands in for the document side: the receiver of the open requests on the bus.
class OpenFileReceiver : public QObject
{
    Q_OBJECT

public:
    QStringList paths;

public slots:
    void AddFileToOpen(const QString& path) { paths.append(path); }
};

}  // namespace Testing
}  // namespace Zelbor
