/*
 * Builds the children of the preset picker on a widget supplied by the caller. setupUi must run
 * before the three pointers are used, as they are null until then, and it ends with retranslateUi,
 * which can be called again to refresh the texts. The stack gets no pages here.
 */
#pragma once

#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

// The presets' form: the stacked pages of tiles and the "Another size" button.
class Ui_ResizePresetsWidget
{
public:
    // These are plain pointers that own nothing: the layout is installed on the form and the
    // widgets are its children, so Qt deletes them together with the form.
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* mainPresetsWidget = nullptr;
    ButtonWithPopup<QPushButton>* additionalSizesButton = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("ResizePresetsWidget"));
        form->resize(345, 91);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 12);
        mainPresetsWidget = new QStackedWidget(form);
        mainPresetsWidget->setObjectName(QStringLiteral("mainPresetsWidget"));
        verticalLayout->addWidget(mainPresetsWidget);
        additionalSizesButton = new ButtonWithPopup<QPushButton>(form);
        additionalSizesButton->setObjectName(QStringLiteral("additionalSizesButton"));
        // Checkable, so the button can keep a pressed state after the click.
        additionalSizesButton->setCheckable(true);
        additionalSizesButton->setFlat(true);
        verticalLayout->addWidget(additionalSizesButton);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("ResizePresetsWidget", "Form"));
        additionalSizesButton->setText(QCoreApplication::translate("ResizePresetsWidget", "Another size"));
    }
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
