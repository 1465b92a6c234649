#pragma once

// Rejects every text edit dialog that opens, counting them: the tests' stand-in for the user.
#include <TirvaneText/UI/TextEditDialog.h>

#include <QApplication>
#include <QTimer>

#include <functional>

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
                if (onOpen)
                    onOpen();
                dialog->reject();
            }
        });
        timer.start();
    }
    QTimer timer;
    int opened = 0;
    // Looks at what the open dialog edits, before the dialog is rejected.
    std::function<void()> onOpen;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
