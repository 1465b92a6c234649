#pragma once

#include <QObject>

namespace Zelbor {
namespace Testing {

// An object with one signal and one slot of each shape the channel tests send.
class BusProbe : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    int fill = 0;

signals:
    void signalled();
    void requested(int& value);

public slots:
    void OnSignalled() { ++calls; }
    void OnRequested(int& value)
    {
        ++calls;
        value = fill;
    }
};

}  // namespace Testing
}  // namespace Zelbor
