#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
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
    QWidget* pageSettings = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* returnFrame = nullptr;
    QHBoxLayout* horizontalLayoutTop = nullptr;
    QToolButton* btnBack = nullptr;
    QLabel* lblSettings = nullptr;
    QVBoxLayout* verticalLayoutSettings = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayoutOkCancel = nullptr;
    QToolButton* btnOk = nullptr;
    QToolButton* btnCancel = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("BorderWidget"));
        form->resize(963, 1255);
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(form);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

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
        listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        listView->setSpacing(0);
        verticalLayout->addWidget(listView);
        stackedWidget->addWidget(pageListView);

        pageSettings = new QWidget();
        pageSettings->setObjectName(QStringLiteral("pageSettings"));
        verticalLayout_3 = new QVBoxLayout(pageSettings);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(12);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        returnFrame = new QFrame(pageSettings);
        returnFrame->setObjectName(QStringLiteral("returnFrame"));
        horizontalLayoutTop = new QHBoxLayout(returnFrame);
        horizontalLayoutTop->setObjectName(QStringLiteral("horizontalLayoutTop"));
        horizontalLayoutTop->setSpacing(0);
        horizontalLayoutTop->setContentsMargins(13, 13, 13, 13);
        btnBack = new QToolButton(returnFrame);
        btnBack->setObjectName(QStringLiteral("btnBack"));
        horizontalLayoutTop->addWidget(btnBack, 0, Qt::AlignVCenter);
        lblSettings = new QLabel(returnFrame);
        lblSettings->setObjectName(QStringLiteral("lblSettings"));
        lblSettings->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        horizontalLayoutTop->addWidget(lblSettings);
        verticalLayout_3->addWidget(returnFrame);
        verticalLayoutSettings = new QVBoxLayout();
        verticalLayoutSettings->setObjectName(QStringLiteral("verticalLayoutSettings"));
        verticalLayoutSettings->setSpacing(12);
        const QMargins margins = verticalLayoutSettings->contentsMargins();
        verticalLayoutSettings->setContentsMargins(0, margins.top(), 12, margins.bottom());
        verticalLayout_3->addLayout(verticalLayoutSettings);
        line = new QFrame(pageSettings);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_3->addWidget(line);
        horizontalLayoutOkCancel = new QHBoxLayout();
        horizontalLayoutOkCancel->setObjectName(QStringLiteral("horizontalLayoutOkCancel"));
        btnOk = new QToolButton(pageSettings);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->setProperty("manageTag", QVariant(QStringLiteral("reset")));
        horizontalLayoutOkCancel->addWidget(btnOk);
        btnCancel = new QToolButton(pageSettings);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setProperty("manageTag", QVariant(QStringLiteral("reset")));
        horizontalLayoutOkCancel->addWidget(btnCancel);
        verticalLayout_3->addLayout(horizontalLayoutOkCancel);
        verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(pageSettings);
        verticalLayout_2->addWidget(stackedWidget);

        retranslateUi(form);
        stackedWidget->setCurrentIndex(0);
    }

    void retranslateUi(QWidget* form)
    {
        form->setToolTip(QString());
        btnBack->setText(QCoreApplication::translate("BorderWidget", "<-"));
        btnBack->setToolTip(QCoreApplication::translate("BorderWidget", "Back"));
        lblSettings->setText(QCoreApplication::translate("BorderWidget", "Settings"));
        btnOk->setText(QCoreApplication::translate("BorderWidget", "Ok"));
        btnOk->setToolTip(QCoreApplication::translate("BorderWidget", "Ok"));
        btnCancel->setText(QCoreApplication::translate("BorderWidget", "Cancel"));
        btnCancel->setToolTip(QCoreApplication::translate("BorderWidget", "Cancel"));
    }
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
