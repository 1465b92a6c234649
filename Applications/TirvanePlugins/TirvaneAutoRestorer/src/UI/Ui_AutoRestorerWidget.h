/*
 * Builds the restoration panel: a stack with the download page at index 0 and the tool's own
 * controls at index 1. setupUi creates the widgets, places them in layouts, sets the texts through
 * retranslateUi and opens on the controls. It connects no signals; the class that uses the form
 * does that through the public pointers. Run setupUi once per widget, before anything reads those
 * pointers.
 */
#pragma once

#include <TirvaneAutoRestorer/UI/DownloadableStackedWidget.h>
#include <TirvaneAutoRestorer/UI/InfoWidget.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

// The form of the restoration panel.
class Ui_AutoRestorerWidget
{
public:
    // None of these pointers own their objects: they are null until setupUi runs, and Qt's parent
    // tree deletes the objects together with the panel, after which the pointers dangle.
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    DownloadableStackedWidget* downloadPage = nullptr;
    QWidget* pluginPage = nullptr;
    QToolButton* baseHintInvisibleButton = nullptr;
    QFrame* topFrame = nullptr;
    QLabel* restoreLabel = nullptr;
    InfoTipStatisticButton* infoButton = nullptr;
    QFrame* line_1 = nullptr;
    QFrame* improveFrame = nullptr;
    QLabel* colorizeLabel = nullptr;
    QCheckBox* colorizeCheckBox = nullptr;
    QLabel* improveLabel = nullptr;
    QCheckBox* improveCheckBox = nullptr;
    QFrame* line_2 = nullptr;
    QToolButton* restoreButton = nullptr;
    InfoWidget* infoWidget = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("AutoRestorerWidget"));
        widget->resize(298, 648);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(widget);
        // The download page's own form holds another stack with this same name, so a search by
        // name below the panel has two candidates; use the stackedWidget pointer, or start from
        // pluginPage's parent.
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // Created without a parent because addWidget makes the stack its owner. Being added first
        // gives it index 0.
        downloadPage = new DownloadableStackedWidget();
        // Replaces the name that the page's own form set while it was being constructed.
        downloadPage->setObjectName(QStringLiteral("downloadPage"));
        stackedWidget->addWidget(downloadPage);

        pluginPage = new QWidget();
        pluginPage->setObjectName(QStringLiteral("pluginPage"));
        auto* pageLayout = new QVBoxLayout(pluginPage);
        pageLayout->setSpacing(0);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        baseHintInvisibleButton = new QToolButton(pluginPage);
        baseHintInvisibleButton->setObjectName(QStringLiteral("baseHintInvisibleButton"));
        // A maximum size of zero keeps the button in the layout and findable by name while it
        // takes up no visible area.
        baseHintInvisibleButton->setMaximumSize(0, 0);
        baseHintInvisibleButton->setText(QStringLiteral("..."));
        pageLayout->addWidget(baseHintInvisibleButton);

        topFrame = new QFrame(pluginPage);
        topFrame->setObjectName(QStringLiteral("topFrame"));
        auto* topLayout = new QHBoxLayout(topFrame);
        topLayout->setContentsMargins(12, 8, 12, 8);
        restoreLabel = new QLabel(topFrame);
        restoreLabel->setObjectName(QStringLiteral("restoreLabel"));
        topLayout->addWidget(restoreLabel);
        infoButton = new InfoTipStatisticButton(topFrame);
        infoButton->setObjectName(QStringLiteral("infoButton"));
        infoButton->setFlat(false);
        topLayout->addWidget(infoButton);
        pageLayout->addWidget(topFrame);

        line_1 = new QFrame(pluginPage);
        line_1->setObjectName(QStringLiteral("line_1"));
        line_1->setFrameShape(QFrame::HLine);
        line_1->setFrameShadow(QFrame::Sunken);
        pageLayout->addWidget(line_1);

        improveFrame = new QFrame(pluginPage);
        improveFrame->setObjectName(QStringLiteral("improveFrame"));
        auto* grid = new QGridLayout(improveFrame);
        grid->setContentsMargins(12, 8, 12, 8);
        colorizeLabel = new QLabel(improveFrame);
        colorizeLabel->setObjectName(QStringLiteral("colorizeLabel"));
        grid->addWidget(colorizeLabel, 0, 0);
        // The stretching spacer in column 1 pushes both check boxes to the right edge; row 1 needs
        // no spacer of its own, since the rows share their column widths.
        grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
        colorizeCheckBox = new QCheckBox(improveFrame);
        colorizeCheckBox->setObjectName(QStringLiteral("colorizeCheckBox"));
        // Nothing is connected to the boxes yet, so setting these starting states (colorize off,
        // improve on) runs no toggle handler.
        colorizeCheckBox->setChecked(false);
        grid->addWidget(colorizeCheckBox, 0, 2);
        improveLabel = new QLabel(improveFrame);
        improveLabel->setObjectName(QStringLiteral("improveLabel"));
        grid->addWidget(improveLabel, 1, 0);
        improveCheckBox = new QCheckBox(improveFrame);
        improveCheckBox->setObjectName(QStringLiteral("improveCheckBox"));
        improveCheckBox->setChecked(true);
        improveCheckBox->setTristate(false);
        grid->addWidget(improveCheckBox, 1, 2);
        pageLayout->addWidget(improveFrame);

        line_2 = new QFrame(pluginPage);
        line_2->setObjectName(QStringLiteral("line_2"));
        line_2->setFrameShape(QFrame::HLine);
        line_2->setFrameShadow(QFrame::Sunken);
        pageLayout->addWidget(line_2);

        // Has no parent until addLayout hands it to pageLayout; the button inside already belongs
        // to pluginPage.
        auto* buttonRow = new QHBoxLayout();
        buttonRow->setContentsMargins(12, 12, 12, 12);
        restoreButton = new QToolButton(pluginPage);
        restoreButton->setObjectName(QStringLiteral("restoreButton"));
        // Lets the button fill the row: at the starting width of 298 with margins of 12 on each
        // side, that is 298 - 24 = 274 pixels.
        restoreButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttonRow->addWidget(restoreButton);
        pageLayout->addLayout(buttonRow);

        // This spacer and the one after the box take up the spare height, which keeps the controls
        // at the top and the information box between the two gaps.
        pageLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        infoWidget = new InfoWidget(pluginPage);
        // Replaces the name "InfoWidget" set by the box's own form. The name is part of the key
        // for its stored flag, so renaming it here makes the box look under another key and forget
        // the user's choice.
        infoWidget->setObjectName(QStringLiteral("infoWidget"));
        pageLayout->addWidget(infoWidget);
        pageLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(pluginPage);

        verticalLayout->addWidget(stackedWidget);
        retranslateUi(widget);
        // Opens on the controls, not on the download page, which the stack would otherwise show as
        // its first page.
        stackedWidget->setCurrentIndex(1);
    }

    // Reads the pointers filled by setupUi and ignores its argument; it can run again after each
    // language change, since it only sets texts and a property.
    void retranslateUi(QWidget*)
    {
        restoreLabel->setText(QCoreApplication::translate("AutoRestorerWidget", "Restoring a photo"));
        // Without a translation entry, translate returns its source text, so the property then
        // reads "hintButton".
        infoButton->setProperty("styleTag", QCoreApplication::translate("AutoRestorerWidget", "hintButton"));
        colorizeLabel->setText(QCoreApplication::translate("AutoRestorerWidget", "Colorize photo"));
        improveLabel->setText(QCoreApplication::translate("AutoRestorerWidget", "Improve photo"));
        restoreButton->setText(QCoreApplication::translate("AutoRestorerWidget", "Restore"));
    }
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
