/*
 * Builds the widgets of the border panel in code and keeps pointers to them for BorderWidget. Qt's
 * parent links own the widgets and layouts, so this class deletes none of them. setupUi has to run
 * once before the pointers are used, and retranslateUi can be called again later, as
 * BorderWidget::Retranslate does.
 */
#pragma once

#include <TirvaneUtil/UI/Gallery/GallerySettingsPage.h>

#include <QCoreApplication>
#include <QFrame>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// The border panel's form: the preset gallery on page 0, the chosen preset's settings with Back, Ok and
// Cancel on page 1 (the settings controls are added to verticalLayoutSettings at run time).
class Ui_BorderWidget
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* pageListView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QListView* listView = nullptr;
    GallerySettingsPage settings;

    void setupUi(QWidget* form)
    {
        // A name already given by the caller is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("BorderWidget"));
        form->resize(963, 1255);
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(form);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // Created without a parent; adding it to the stacked widget below gives it one.
        pageListView = new QWidget();
        pageListView->setObjectName(QStringLiteral("pageListView"));
        verticalLayout = new QVBoxLayout(pageListView);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(12, 12, 12, 12);
        listView = new QListView(pageListView);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setFrameShape(QFrame::NoFrame);
        listView->setFrameShadow(QFrame::Plain);
        listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Cells are as tall as a preview, so scrolling by pixels avoids jumps of a whole cell.
        listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // No spacing from the view, because DrawingHelper::GetItemSize already adds the gap to the
        // cell height.
        listView->setSpacing(0);
        verticalLayout->addWidget(listView);
        stackedWidget->addWidget(pageListView);

        // The settings page is set up after the gallery page was added, which keeps the gallery at
        // index 0, where BorderWidget expects it. The layouts adjusted below are used only after
        // this call.
        settings.Setup(*stackedWidget);
        settings.horizontalLayoutTop->setContentsMargins(13, 13, 13, 13);
        settings.verticalLayoutSettings->setSpacing(12);
        // The top and bottom margins stay as the settings page set them; only left and right are
        // replaced.
        const QMargins margins = settings.verticalLayoutSettings->contentsMargins();
        settings.verticalLayoutSettings->setContentsMargins(0, margins.top(), 12, margins.bottom());
        verticalLayout_2->addWidget(stackedWidget);

        // Needs the settings page to be set up already, so it comes near the end.
        retranslateUi(form);
        stackedWidget->setCurrentIndex(0);
    }

    void retranslateUi(QWidget* form)
    {
        form->setToolTip(QString());
        settings.Retranslate("BorderWidget");
    }
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
