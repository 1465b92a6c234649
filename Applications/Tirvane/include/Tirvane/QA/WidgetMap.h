#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QObject>
#include <QString>
#include <QTimer>

namespace Zelbor {
namespace QA {

// Test support of the real-window scripts (test option "test-widget-map"): every quarter of a second it
// writes where each visible, named button of the program's windows is on the screen, so that a script
// clicks a button by its name instead of by a position that moves with the layout. One line a button:
// object name, left, top, width, height (screen pixels), checked and enabled (1 or 0), separated by
// spaces. The file is replaced as a whole.
class TIRVANE_EXPORT WidgetMap : public QObject
{
    Q_OBJECT

public:
    WidgetMap(const QString& path, QObject* parent);
    ~WidgetMap() override;

    // Writes the file now.
    void Write() const;

private:
    QString m_path;
    QTimer m_timer;
};

}  // namespace QA
}  // namespace Zelbor
