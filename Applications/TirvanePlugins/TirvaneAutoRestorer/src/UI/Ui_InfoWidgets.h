/*
 * Holds three hand-over forms that build the widgets for an advice line, the information box and
 * the download page; the classes InfoLabel, InfoWidget and DownloadableStackedWidget each create
 * one and call its setupUi in their constructor. The forms only create, arrange and label the
 * widgets, while the owning classes connect the signals and change the contents. Two things here
 * are relied on elsewhere: the page order in the download stack, and infoLabelLayout holding
 * nothing but advice lines.
 */
#pragma once

#include <TirvaneUtil/UI/Controls/GifLabel.h>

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

// The form of one advice line.
class Ui_InfoLabel
{
public:
    // Null until setupUi runs; afterwards the objects belong to the widget through Qt's parent
    // tree, not to this form.
    QGridLayout* gridLayout = nullptr;
    QLabel* pictureLabel = nullptr;
    QLabel* textLabel = nullptr;
    QFrame* line_1 = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("InfoLabel"));
        widget->resize(218, 55);
        gridLayout = new QGridLayout(widget);
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        // Fixed gaps of 8 pixels fill columns 0, 2 and 4, leaving column 1 for the picture and
        // column 3 for the text.
        gridLayout->addItem(new QSpacerItem(8, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
        pictureLabel = new QLabel(widget);
        pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
        pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        gridLayout->addWidget(pictureLabel, 0, 1);
        gridLayout->addItem(new QSpacerItem(8, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
        textLabel = new QLabel(widget);
        textLabel->setObjectName(QStringLiteral("textLabel"));
        textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Wrapping lets a long advice text grow downwards instead of forcing the box wider.
        textLabel->setWordWrap(true);
        textLabel->setIndent(0);
        gridLayout->addWidget(textLabel, 0, 3);
        gridLayout->addItem(new QSpacerItem(8, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 4);
        line_1 = new QFrame(widget);
        line_1->setObjectName(QStringLiteral("line_1"));
        line_1->setFrameShape(QFrame::HLine);
        line_1->setFrameShadow(QFrame::Sunken);
        // Placed in row 1 from column 0, one row high and five columns wide, so the rule runs
        // under the gaps as well.
        gridLayout->addWidget(line_1, 1, 0, 1, 5);
    }
};

// The form of the information box.
class Ui_InfoWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* closeFrame = nullptr;
    QToolButton* closeButton = nullptr;
    QFrame* mainFrame = nullptr;
    // Starts empty. InfoWidget compares its item count with the number of advice texts and deletes
    // all its items on a rebuild, so a spacer or other widget added here would upset the count and
    // be deleted too.
    QVBoxLayout* infoLabelLayout = nullptr;
    QCheckBox* checkBox = nullptr;

    void setupUi(QFrame* widget)
    {
        widget->setObjectName(QStringLiteral("InfoWidget"));
        widget->resize(612, 620);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        closeFrame = new QFrame(widget);
        closeFrame->setObjectName(QStringLiteral("closeFrame"));
        closeFrame->setFrameShape(QFrame::NoFrame);
        auto* closeLayout = new QHBoxLayout(closeFrame);
        closeLayout->setContentsMargins(0, 0, 0, 0);
        // The stretching spacer takes the free width and so holds the close button at the right
        // edge.
        closeLayout->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        closeButton = new QToolButton(closeFrame);
        closeButton->setObjectName(QStringLiteral("closeButton"));
        closeLayout->addWidget(closeButton);
        verticalLayout->addWidget(closeFrame);
        mainFrame = new QFrame(widget);
        mainFrame->setObjectName(QStringLiteral("mainFrame"));
        mainFrame->setFrameShape(QFrame::NoFrame);
        mainFrame->setLineWidth(0);
        auto* mainLayout = new QVBoxLayout(mainFrame);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        // Gets its owner from addLayout; lines added to it later become children of mainFrame,
        // whatever parent they were created with.
        infoLabelLayout = new QVBoxLayout();
        infoLabelLayout->setObjectName(QStringLiteral("infoLabelLayout"));
        infoLabelLayout->setSpacing(3);
        mainLayout->addLayout(infoLabelLayout);
        // The check box sits in a layout of its own, so rebuilding the advice lines leaves it
        // alone.
        auto* checkLayout = new QVBoxLayout();
        checkLayout->setContentsMargins(6, 8, 0, 8);
        checkBox = new QCheckBox(mainFrame);
        checkBox->setObjectName(QStringLiteral("checkBox"));
        checkLayout->addWidget(checkBox);
        mainLayout->addLayout(checkLayout);
        verticalLayout->addWidget(mainFrame);
        // Comes last because it writes to checkBox, which must exist by then.
        retranslateUi(widget);
    }

    // Covers only the check box; the advice lines are translated by InfoWidget::ReloadState, which
    // therefore has to run as well when the language changes.
    void retranslateUi(QFrame*)
    {
        checkBox->setText(QCoreApplication::translate("InfoWidget", "Do not show"));
    }
};

// The form of the download page.
class Ui_DownloadableStackedWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    // Index 0 is the button page and index 1 the progress page. BUTTON_PAGE and GIF_PAGE in
    // DownloadableStackedWidget.cpp repeat these numbers, so change the order in both places.
    QStackedWidget* stackedWidget = nullptr;
    QWidget* downloadButtonPage = nullptr;
    QLabel* titleLabel = nullptr;
    QToolButton* downloadButton = nullptr;
    QWidget* downloadGifPage = nullptr;
    GifLabel* downloadGifLabel = nullptr;
    QLabel* downloadLabel = nullptr;

    void setupUi(QFrame* widget)
    {
        widget->setObjectName(QStringLiteral("DownloadableStackedWidget"));
        widget->resize(242, 94);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(widget);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // Both pages are created without a parent; the stack takes ownership when they are added.
        downloadButtonPage = new QWidget();
        downloadButtonPage->setObjectName(QStringLiteral("downloadButtonPage"));
        auto* buttonLayout = new QVBoxLayout(downloadButtonPage);
        buttonLayout->setSpacing(0);
        buttonLayout->setContentsMargins(12, 13, 12, 0);
        titleLabel = new QLabel(downloadButtonPage);
        titleLabel->setObjectName(QStringLiteral("titleLabel"));
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setWordWrap(true);
        buttonLayout->addWidget(titleLabel);
        buttonLayout->addSpacing(13);
        downloadButton = new QToolButton(downloadButtonPage);
        downloadButton->setObjectName(QStringLiteral("downloadButton"));
        // The horizontal alignment keeps the button at its preferred width in the middle of the
        // page, where it would otherwise be given the whole row.
        buttonLayout->addWidget(downloadButton, 0, Qt::AlignHCenter);
        // Takes the spare height below the button, so title and button stay at the top.
        buttonLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(downloadButtonPage);

        downloadGifPage = new QWidget();
        downloadGifPage->setObjectName(QStringLiteral("downloadGifPage"));
        auto* gifLayout = new QVBoxLayout(downloadGifPage);
        gifLayout->setSpacing(0);
        gifLayout->setContentsMargins(12, 18, 12, 0);
        auto* gifRow = new QHBoxLayout();
        // Equal stretching spacers on both sides keep the picture centred.
        gifRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        downloadGifLabel = new GifLabel(downloadGifPage);
        downloadGifLabel->setObjectName(QStringLiteral("downloadGifLabel"));
        downloadGifLabel->setIndent(0);
        gifRow->addWidget(downloadGifLabel);
        gifRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gifLayout->addLayout(gifRow);
        gifLayout->addSpacing(7);
        downloadLabel = new QLabel(downloadGifPage);
        downloadLabel->setObjectName(QStringLiteral("downloadLabel"));
        downloadLabel->setAlignment(Qt::AlignCenter);
        downloadLabel->setWordWrap(true);
        downloadLabel->setIndent(0);
        gifLayout->addWidget(downloadLabel);
        gifLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        stackedWidget->addWidget(downloadGifPage);

        verticalLayout->addWidget(stackedWidget);
        // Starts on the button page; the owning class moves to the progress page when a download
        // starts.
        stackedWidget->setCurrentIndex(0);
        retranslateUi(widget);
    }

    // Sets the two labels only. The button's tool tip is rebuilt separately by
    // DownloadableStackedWidget::UpdateText, so a language change needs both calls.
    void retranslateUi(QFrame*)
    {
        titleLabel->setText(
            QCoreApplication::translate("DownloadableStackedWidget", "Download Recovery Plugin"));
        downloadLabel->setText(
            QCoreApplication::translate("DownloadableStackedWidget", "Загрузка плагина восстановления"));
    }
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
