#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QObject>

#include <functional>

namespace Zelbor {
namespace Util {

// A QObject whose slot execute() runs a stored function, for connecting a signal (or a bus channel)
// to a function.
class QTBRIDGE_EXPORT LambdaQt4 : public QObject
{
    Q_OBJECT

public:
    explicit LambdaQt4(std::function<void()> function, QObject* parent = nullptr);
    ~LambdaQt4() override;

public slots:
    void execute();

private:
    std::function<void()> m_function;
};

}  // namespace Util
}  // namespace Zelbor
