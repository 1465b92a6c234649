#pragma once

// Answers the next question box of the application as a user would: presses the named button once the box
// is shown, and keeps what it asked.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

namespace Zelbor {
namespace Testing {

// The standard button of the next question box to press; records the question.
struct Answer
{
    QString press = QStringLiteral("Cancel");
    QString title;
    QString text;
    bool asked = false;
};

inline void AnswerNextBox(Answer& answer)
{
    QTimer::singleShot(20, [&answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(answer);
            return;
        }
        answer.asked = true;
        answer.title = box->windowTitle();
        answer.text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer.press) {
                button->click();
                return;
            }
        }
        box->reject();
    });
}

}  // namespace Testing
}  // namespace Zelbor
