#pragma once

// Records the hotkey names reported on the applied-hotkey channel of the bus.
#include <AppFrame/Actions/HotkeyContext.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QObject>
#include <QString>

#include <vector>

namespace Zelbor {
namespace Testing {

class AppliedHotkeyProbe : public QObject
{
    Q_OBJECT

public:
    AppliedHotkeyProbe()
    {
        Util::ObjectsConnector::registerReceiver(App::HotkeyContext::HOTKEY_APPLIED_EVENT, this,
                                                 "1OnApplied(QString)");
    }
    std::vector<QString> names;

public slots:
    void OnApplied(const QString& name) { names.push_back(name); }
};

}  // namespace Testing
}  // namespace Zelbor
