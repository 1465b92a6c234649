/*
 * Builds the panel's widget tree in code: setupUi creates the children, nests a padded column
 * inside a bare outer layout and finishes by setting the texts. The member pointers stay null
 * until then, and retranslateUi dereferences randomButton, so setupUi has to run first. After that
 * retranslateUi may be called again whenever the language changes.
 */
#pragma once

#include <TirvaneEffects/UI/GroupCombobox.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// The form of the filters panel: the group chooser, the random button and the tile view.
class Ui_EffectsToolsWidget
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    GroupCombobox* effectGroupsButton = nullptr;
    QPushButton* randomButton = nullptr;
    QListView* effectsView = nullptr;

    // The widgets get the panel as parent, so Qt deletes them together with it and the raw
    // pointers here own nothing. The panel must not be null.
    void setupUi(QWidget* panel)
    {
        // An object name set beforehand is kept, so lookups and style rules that use it go on
        // working.
        if (panel->objectName().isEmpty())
            panel->setObjectName(QStringLiteral("EffectsToolsWidget"));
        panel->resize(563, 587);
        verticalLayout_2 = new QVBoxLayout(panel);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        // Created without a parent: addLayout below passes it to the outer layout, which takes
        // ownership.
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(12, 12, 12, 12);

        effectGroupsButton = new GroupCombobox(panel);
        effectGroupsButton->setObjectName(QStringLiteral("effectGroupsButton"));
        effectGroupsButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        verticalLayout->addWidget(effectGroupsButton);

        randomButton = new QPushButton(panel);
        randomButton->setObjectName(QStringLiteral("randomButton"));
        randomButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        randomButton->setFlat(true);
        verticalLayout->addWidget(randomButton);

        effectsView = new QListView(panel);
        effectsView->setObjectName(QStringLiteral("effectsView"));
        effectsView->setFocusPolicy(Qt::NoFocus);
        effectsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // An editor opens as soon as the current item changes, with no click or key press on the
        // tile needed.
        effectsView->setEditTriggers(QAbstractItemView::CurrentChanged);
        effectsView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        verticalLayout->addWidget(effectsView);
        verticalLayout_2->addLayout(verticalLayout);

        retranslateUi(panel);
    }

    void retranslateUi(QWidget*)
    {
        randomButton->setText(QCoreApplication::translate("EffectsToolsWidget", "Random"));
        randomButton->setToolTip(QCoreApplication::translate("EffectsToolsWidget", "random"));
    }
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
