/*
 * Builds the rotate panel's widgets from top to bottom and hands them out as plain pointers for
 * RotateToolsWidget to connect. setupUi must run before any pointer is used; it finishes with
 * retranslateUi, which RotateToolsWidget calls again when the language changes. Widgets are
 * parented to the panel and layouts are nested under its main layout, so Qt frees them all with
 * the panel. No behaviour lives here except the shared set-up of the four icon buttons.
 */
#pragma once

#include <TirvaneRotate/UI/AngleSliderWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/UI/HorizontalLine.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

// The rotate panel's form: the turn and flip buttons, the straighten slider, automatic levelling and
// the level tool.
class Ui_RotateToolsWidget
{
public:
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* rotateLeftButton = nullptr;
    QToolButton* rotateRightButton = nullptr;
    QToolButton* verticalFlipButton = nullptr;
    QToolButton* horizontalFlipButton = nullptr;
    QFrame* lineAfterButton = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    AngleSliderWidget* angleSlider = nullptr;
    QHBoxLayout* autoAlignLayout = nullptr;
    DownloadableResourceButton* autoAlignButton = nullptr;
    QFrame* lineAfterButton_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QToolButton* straightenToolButton = nullptr;
    QLabel* label_3 = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("RotateToolsWidget"));
        // Only a starting size; a layout holding the panel is free to change it.
        widget->resize(255, 476);
        verticalLayout_4 = new QVBoxLayout(widget);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        verticalLayout_4->setSpacing(12);
        // The outer layout has no margins, so the separator lines run the full width, while each
        // group of controls brings its own 12 pixel side margins.
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        // Qt reads a margin of -1 as unset. In a layout nested inside another, as here, it comes
        // out as 0.
        horizontalLayout_2->setContentsMargins(12, 16, 12, -1);
        label_2 = new QLabel(widget);
        label_2->setObjectName(QStringLiteral("label_2"));
        horizontalLayout_2->addWidget(label_2);
        label = new QLabel(widget);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_2->addWidget(label);
        verticalLayout_4->addLayout(horizontalLayout_2);

        // This layout has to exist before the first AddButton call, because AddButton puts each
        // button straight into it. The order of the calls is therefore the order on screen, from
        // left to right.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        horizontalLayout->setContentsMargins(12, -1, 12, -1);
        rotateLeftButton = AddButton(widget, "rotateLeftButton", "rotateLeft");
        rotateRightButton = AddButton(widget, "rotateRightButton", "rotateRight");
        // The stretch separates the two turn buttons on the left from the two flip buttons on the
        // right, under the captions for each pair.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalFlipButton = AddButton(widget, "verticalFlipButton", "flipVertical");
        horizontalFlipButton = AddButton(widget, "horizontalFlipButton", "flipHorizontal");
        verticalLayout_4->addLayout(horizontalLayout);

        lineAfterButton = HorizontalLine(widget, "lineAfterButton");
        verticalLayout_4->addWidget(lineAfterButton);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(12, 0, 12, 0);
        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(5);
        gridLayout->setVerticalSpacing(2);
        // The straighten control is a widget with its own form. Its range is set by
        // RotateToolsWidget's constructor, not here.
        angleSlider = new AngleSliderWidget(widget);
        angleSlider->setObjectName(QStringLiteral("angleSlider"));
        gridLayout->addWidget(angleSlider, 0, 0, 1, 1);
        verticalLayout->addLayout(gridLayout);
        verticalLayout_4->addLayout(verticalLayout);

        // Only created and placed here. RotateToolsWidget supplies its downloads, tool tip and
        // animation later through Initialize, once the event loop is running.
        autoAlignButton = new DownloadableResourceButton(widget);
        autoAlignButton->setObjectName(QStringLiteral("autoAlignButton"));
        autoAlignButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        autoAlignLayout = new QHBoxLayout();
        autoAlignLayout->setObjectName(QStringLiteral("autoAlignLayout"));
        autoAlignLayout->setContentsMargins(12, 0, 12, 0);
        autoAlignLayout->addWidget(autoAlignButton);
        verticalLayout_4->addLayout(autoAlignLayout);

        lineAfterButton_2 = HorizontalLine(widget, "lineAfterButton_2");
        verticalLayout_4->addWidget(lineAfterButton_2);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(12);
        verticalLayout_3->setContentsMargins(12, -1, 12, -1);
        straightenToolButton = new QToolButton(widget);
        straightenToolButton->setObjectName(QStringLiteral("straightenToolButton"));
        // Needed by RotateToolsWidget, which listens to toggled: Qt emits that signal only for
        // checkable buttons.
        straightenToolButton->setCheckable(true);
        verticalLayout_3->addWidget(straightenToolButton);
        label_3 = new QLabel(widget);
        label_3->setObjectName(QStringLiteral("label_3"));
        // Lets the long hint break into lines to fit the panel instead of forcing the panel to
        // grow wider.
        label_3->setWordWrap(true);
        label_3->setIndent(0);
        verticalLayout_3->addWidget(label_3);
        verticalLayout_4->addLayout(verticalLayout_3);
        // Takes up all spare height, so the controls stay together at the top when the panel is
        // taller than they need.
        verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        retranslateUi(widget);
    }

    // Safe to repeat, since it only overwrites texts and properties, but it touches widgets from
    // every group and so cannot run before setupUi has made them.
    void retranslateUi(QWidget*)
    {
        // This class is not a QObject and has no tr of its own. The context is the bare class
        // name, unlike the qualified one RotateToolsWidget.cpp uses for its messages, so a text
        // moved between the two files needs its translation moved as well.
        const auto tr = [](const char* text) {
            return QCoreApplication::translate("RotateToolsWidget", text);
        };
        label_2->setText(tr("Turn"));
        label->setText(tr("Reflection"));
        rotateLeftButton->setText(tr("<"));
        rotateLeftButton->setToolTip(tr("Rotate Anticlockwise"));
        rotateRightButton->setText(tr(">"));
        rotateRightButton->setToolTip(tr("Rotate Clockwise"));
        verticalFlipButton->setText(tr("|"));
        verticalFlipButton->setToolTip(tr("Vertical flip"));
        horizontalFlipButton->setText(tr("_"));
        horizontalFlipButton->setToolTip(tr("Horizontal flip"));
        angleSlider->setAccessibleName(tr("Angle:"));
        // The colour and the style tag below go through the translator like the captions; with no
        // entry for them they come back unchanged.
        angleSlider->setProperty("fillColor", tr("#AEDF71"));
        autoAlignButton->setText(tr("Auto Leveling"));
        straightenToolButton->setText(tr("Level tool"));
        straightenToolButton->setToolTip(tr("Draw a guide to straighten out the image."));
        label_3->setText(tr("Use the Level Tool to draw a horizontal or vertical guide."));
        label_3->setProperty("styleTag", tr("infoLabel"));
    }

private:
    // A turn or flip button that shows its icon; its text and tool tip name it.
    QToolButton* AddButton(QWidget* widget, const char* name, const char* icon)
    {
        // The button is a child of the panel and the layout only arranges it, so the returned
        // pointer must not be deleted by the caller.
        auto* button = new QToolButton(widget);
        button->setObjectName(QString::fromLatin1(name));
        // The icon name is the file name without its ending: "rotateLeft" becomes
        // ":/TirvaneRotate/Icons/rotateLeft.svg". Since only the icon is displayed, a name with no
        // matching resource leaves the button blank.
        button->setIcon(QIcon(QStringLiteral(":/TirvaneRotate/Icons/%1.svg").arg(QLatin1String(icon))));
        button->setIconSize(QSize(20, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        horizontalLayout->addWidget(button);
        return button;
    }
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
