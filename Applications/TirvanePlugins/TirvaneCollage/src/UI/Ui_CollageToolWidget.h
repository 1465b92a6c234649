/*
 * Builds the collage panel as a stack of two pages. setupUi first creates the gallery page, a list
 * view inside a scroll area with the Reset button below it, then lets GallerySettingsPage set up
 * the settings page and adjusts its margins. It ends by setting the texts and showing the gallery.
 * The child pointers are null until then, and Qt's parent tree owns what they point to.
 */
#pragma once

#include <TirvaneUtil/UI/Gallery/GallerySettingsPage.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The collage panel's form: the layout gallery with Reset on page 0, the chosen layout's settings with
// Back, Ok and Cancel on page 1 (the settings controls are added to verticalLayoutSettings at run time).
class Ui_CollageToolWidget
{
public:
    QVBoxLayout* collageToolWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* pageListView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* collageContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* labelCollagePresets = nullptr;
    QListView* listView = nullptr;
    QToolButton* btnReset = nullptr;
    // Held by value, but its frame and layouts may be used only after Setup has run.
    GallerySettingsPage settings;

    void setupUi(QWidget* form)
    {
        // A name the caller has already given is kept, so style sheets and lookups that use it go
        // on working.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("CollageToolWidget"));
        form->resize(246, 855);
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        collageToolWidget = new QVBoxLayout(form);
        collageToolWidget->setObjectName(QStringLiteral("collageToolWidget"));
        collageToolWidget->setSpacing(0);
        collageToolWidget->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(form);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        stackedWidget->setLineWidth(0);

        // Created without a parent; adding it to the stack below makes the stack its owner.
        pageListView = new QWidget();
        pageListView->setObjectName(QStringLiteral("pageListView"));
        verticalLayout = new QVBoxLayout(pageListView);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(6, 0, 0, 12);
        scrollArea = new QScrollArea(pageListView);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setFrameShadow(QFrame::Plain);
        scrollArea->setLineWidth(0);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        // The scroll area leaves its contents at their own size, so collageContents has to be
        // resized by code when the list needs more or less room than the starting geometry below.
        scrollArea->setWidgetResizable(false);
        collageContents = new QWidget();
        collageContents->setObjectName(QStringLiteral("collageContents"));
        collageContents->setGeometry(QRect(0, 0, 246, 600));
        collageContents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        collageContents->setLayoutDirection(Qt::LeftToRight);
        verticalLayout_2 = new QVBoxLayout(collageContents);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 6, 0, 0);
        labelCollagePresets = new QLabel(collageContents);
        labelCollagePresets->setObjectName(QStringLiteral("labelCollagePresets"));
        labelCollagePresets->setLayoutDirection(Qt::LeftToRight);
        labelCollagePresets->setLineWidth(0);
        labelCollagePresets->setMargin(6);
        verticalLayout_2->addWidget(labelCollagePresets);
        listView = new QListView(collageContents);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        listView->setMinimumSize(QSize(0, 0));
        listView->setFrameShape(QFrame::NoFrame);
        listView->setFrameShadow(QFrame::Plain);
        listView->setLineWidth(0);
        // The list shows no scroll bars of its own; vertical scrolling is left to the scroll area
        // around it.
        listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        listView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        listView->setAutoScroll(false);
        listView->setAutoScrollMargin(0);
        listView->setProperty("showDropIndicator", QVariant(false));
        listView->setSelectionBehavior(QAbstractItemView::SelectItems);
        listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        listView->setMovement(QListView::Static);
        listView->setFlow(QListView::LeftToRight);
        // Together with the left-to-right flow this places the cells in rows that break at the
        // list's edge; the Adjust mode below redoes the breaks when the list is resized.
        listView->setProperty("isWrapping", QVariant(true));
        listView->setResizeMode(QListView::Adjust);
        listView->setLayoutMode(QListView::SinglePass);
        listView->setSpacing(6);
        // Setting the view mode changes only the list properties not yet set explicitly, so the
        // movement, flow, wrapping and spacing from above stay as they are.
        listView->setViewMode(QListView::ListMode);
        listView->setModelColumn(0);
        // The view may measure one item and use its size for the rest, so the size hints of all
        // items must be equal. ModelCollage fits this, as it reports one preview size for every
        // row.
        listView->setUniformItemSizes(true);
        listView->setBatchSize(2);
        listView->setWordWrap(false);
        verticalLayout_2->addWidget(listView);
        // Done after the contents have their layout, as QScrollArea requires for the widget to
        // show. The area becomes its owner.
        scrollArea->setWidget(collageContents);
        verticalLayout->addWidget(scrollArea);
        // Placed outside the scroll area, so it stays in view while the gallery scrolls.
        btnReset = new QToolButton(pageListView);
        btnReset->setObjectName(QStringLiteral("btnReset"));
        verticalLayout->addWidget(btnReset);
        // Added first, which makes the gallery page index 0.
        stackedWidget->addWidget(pageListView);

        // Has to follow the gallery page, so that the settings page gets index 1, and precede the
        // lines below, which use its frame and layouts.
        settings.Setup(*stackedWidget);
        settings.returnFrame->setLineWidth(0);
        settings.horizontalLayoutTop->setContentsMargins(12, 0, 12, 0);
        settings.verticalLayoutSettings->setSpacing(0);
        settings.verticalLayoutSettings->setContentsMargins(12, 0, 12, 0);
        settings.horizontalLayoutOkCancel->setSpacing(12);
        // Only the left and right margins change to 12; the top and bottom ones are read back and
        // kept.
        const QMargins margins = settings.horizontalLayoutOkCancel->contentsMargins();
        settings.horizontalLayoutOkCancel->setContentsMargins(12, margins.top(), 12, margins.bottom());
        collageToolWidget->addWidget(stackedWidget);

        retranslateUi(form);
        stackedWidget->setCurrentIndex(0);
    }

    // Can be called again after a change of language, but only once setupUi has created the
    // widgets.
    void retranslateUi(QWidget* form)
    {
        // Clears the form's tooltip, so one set by other code is lost at each call.
        form->setToolTip(QString());
        labelCollagePresets->setText(QCoreApplication::translate("CollageToolWidget", "Collage Presets"));
        btnReset->setText(QCoreApplication::translate("CollageToolWidget", "Reset"));
        settings.Retranslate("CollageToolWidget");
    }
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
