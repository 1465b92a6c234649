/*
 * Every 250 ms a timer has Write list the named, visible buttons of the visible top-level windows
 * and replace the file at the given path with that list.
 */
#include <Tirvane/QA/WidgetMap.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

#include <glog/logging.h>

namespace Zelbor {
namespace QA {

WidgetMap::WidgetMap(const QString& path, QObject* parent) : QObject(parent), m_path(path)
{
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &WidgetMap::Write);
    m_timer.start();
}

WidgetMap::~WidgetMap() = default;

void WidgetMap::Write() const
{
    QString lines;
    QTextStream out(&lines);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->objectName().isEmpty() || !button->isVisible())
                continue;
            const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
            // One line a button: name, global x and y, width, height, checked, enabled. An
            // unchecked, enabled button of 24 by 20 at 100, 40 ends in "100 40 24 20 0 1".
            out << button->objectName() << ' ' << topLeft.x() << ' ' << topLeft.y() << ' ' << button->width()
                << ' ' << button->height() << ' ' << int(button->isChecked()) << ' '
                << int(button->isEnabled()) << '\n';
        }
    }
    out.flush();
    // QSaveFile writes a temporary file that commit renames, so a reader finds either the old list
    // or the new one, never half of one.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.toUtf8()) < 0 || !file.commit())
        LOG(WARNING) << "The widget map could not be written to " << m_path.toStdString();
}

}  // namespace QA
}  // namespace Zelbor
