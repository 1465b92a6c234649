#pragma once

// Rejects every text edit dialog that opens, counting them: the tests' stand-in for the user.
#include <TirvaneText/UI/TextEditDialog.h>

#include <QApplication>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

struct DialogWatch
{
    DialogWatch()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<TextEditDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
        timer.start();
    }
    QTimer timer;
    int opened = 0;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
