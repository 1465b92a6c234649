/*
 * Builds the widgets of the cell edit popup and sets their texts. setupUi stacks a heading, the
 * enhance button, the size slider, a frame with the rotate and flip groups, and the delete button
 * from top to bottom, then calls retranslateUi. The pointers are null until setupUi has run. The
 * widgets and layouts belong to the Qt parent tree, so this class deletes nothing and its pointers
 * are valid only as long as the popup lives.
 */
#pragma once

#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The form of the cell edit popup.
class Ui_CollageImageEditWidget
{
public:
    // A vertical box in spite of its name; it holds the rows of the popup.
    QVBoxLayout* gridLayout_2 = nullptr;
    QLabel* labelSettings = nullptr;
    QPushButton* buttonAutoEnhance = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    LinearConversionSlider* sizeSlider = nullptr;
    // Parent of both button groups, so hiding or disabling the frame affects all four buttons and
    // their labels at once.
    QFrame* transformFrame = nullptr;
    // The row inside the frame: the rotate group, a stretch, then the flip group.
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelRotate = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* rotateLeftButton = nullptr;
    QToolButton* rotateRightButton = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* labelFlip = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QToolButton* flipVerButton = nullptr;
    QToolButton* flipHorButton = nullptr;
    QPushButton* buttonDeleteRudid = nullptr;

    // Call it once, on a widget that has no layout yet: Qt refuses to install a second one, and a
    // second call would also create all the children again.
    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("CollageImageEditWidget"));
        widget->setWindowModality(Qt::NonModal);
        // Only a starting size. At 326 pixels wide, the side margins of 12 set below leave 302 for
        // the rows.
        widget->resize(326, 236);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        widget->setCursor(Qt::ArrowCursor);
        widget->setMouseTracking(false);
        // The popup itself takes no keyboard focus; of its children, the two push buttons can be
        // reached with Tab.
        widget->setFocusPolicy(Qt::NoFocus);
        // Leaves context menu events to the parent widget.
        widget->setContextMenuPolicy(Qt::NoContextMenu);
        widget->setWindowOpacity(1.0);
        widget->setAutoFillBackground(false);

        // Passing the widget to the constructor installs this as its layout. The nested layouts
        // are created without a parent and get one from addLayout.
        gridLayout_2 = new QVBoxLayout(widget);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(10);
        gridLayout_2->setContentsMargins(12, 10, 12, 12);

        labelSettings = new QLabel(widget);
        labelSettings->setObjectName(QStringLiteral("labelSettings"));
        labelSettings->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        labelSettings->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        gridLayout_2->addWidget(labelSettings);

        buttonAutoEnhance = new QPushButton(widget);
        buttonAutoEnhance->setObjectName(QStringLiteral("buttonAutoEnhance"));
        buttonAutoEnhance->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Tab reaches the button, but a mouse click does not move the focus to it.
        buttonAutoEnhance->setFocusPolicy(Qt::TabFocus);
        gridLayout_2->addWidget(buttonAutoEnhance);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        sizeSlider = new LinearConversionSlider(widget);
        sizeSlider->setObjectName(QStringLiteral("sizeSlider"));
        // Neither Tab nor a click gives the slider the focus, so using it leaves the focus where
        // it was.
        sizeSlider->setFocusPolicy(Qt::NoFocus);
        verticalLayout_3->addWidget(sizeSlider);
        gridLayout_2->addLayout(verticalLayout_3);

        transformFrame = new QFrame(widget);
        transformFrame->setObjectName(QStringLiteral("transformFrame"));
        // Installed on the frame, not the popup, so the widgets of the two groups are created as
        // children of transformFrame.
        horizontalLayout = new QHBoxLayout(transformFrame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(8);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        labelRotate = new QLabel(transformFrame);
        labelRotate->setObjectName(QStringLiteral("labelRotate"));
        verticalLayout->addWidget(labelRotate);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(4);
        // The first name is the object name for lookups and style sheets, the second picks the
        // icon file; they differ by the "Button" suffix.
        rotateLeftButton = IconButton(transformFrame, "rotateLeftButton", "rotateLeft");
        rotateRightButton = IconButton(transformFrame, "rotateRightButton", "rotateRight");
        horizontalLayout_2->addWidget(rotateLeftButton);
        horizontalLayout_2->addWidget(rotateRightButton);
        verticalLayout->addLayout(horizontalLayout_2);
        horizontalLayout->addLayout(verticalLayout);

        // Takes up the spare width, which pushes the rotate group to the left edge and the flip
        // group to the right. The layout owns the spacer.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(8);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        labelFlip = new QLabel(transformFrame);
        labelFlip->setObjectName(QStringLiteral("labelFlip"));
        verticalLayout_2->addWidget(labelFlip);
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(4);
        flipVerButton = IconButton(transformFrame, "flipVerButton", "flipVer");
        flipHorButton = IconButton(transformFrame, "flipHorButton", "flipHor");
        horizontalLayout_3->addWidget(flipVerButton);
        horizontalLayout_3->addWidget(flipHorButton);
        verticalLayout_2->addLayout(horizontalLayout_3);
        horizontalLayout->addLayout(verticalLayout_2);
        gridLayout_2->addWidget(transformFrame);

        buttonDeleteRudid = new QPushButton(widget);
        buttonDeleteRudid->setObjectName(QStringLiteral("buttonDeleteRudid"));
        buttonDeleteRudid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttonDeleteRudid->setFocusPolicy(Qt::TabFocus);
        gridLayout_2->addWidget(buttonDeleteRudid);

        // Comes last because it uses the labels and buttons created above.
        retranslateUi(widget);
    }

    // Needs the widgets from setupUi. It only sets texts, so it can be called again after a change
    // of language.
    void retranslateUi(QWidget*)
    {
        // Translations are looked up by this context together with the English text. Changing
        // either one loses the match, and the English text is then shown.
        const char* context = "CollageImageEditWidget";
        labelSettings->setText(QCoreApplication::translate(context, "Edit Image"));
        buttonAutoEnhance->setText(QCoreApplication::translate(context, "Magic Enhance"));
        labelRotate->setText(QCoreApplication::translate(context, "Rotate"));
        rotateLeftButton->setText(QCoreApplication::translate(context, "rotateLeft"));
        rotateRightButton->setText(QCoreApplication::translate(context, "rotateRight"));
        labelFlip->setText(QCoreApplication::translate(context, "Flip"));
        flipVerButton->setText(QCoreApplication::translate(context, "flipVer"));
        flipHorButton->setText(QCoreApplication::translate(context, "flipHor"));
        buttonDeleteRudid->setText(QCoreApplication::translate(context, "Delete Rudid"));
        // As the buttons show only icons, the tooltips are where the user can read what they do.
        rotateLeftButton->setToolTip(QCoreApplication::translate(context, "Rotate left"));
        rotateRightButton->setToolTip(QCoreApplication::translate(context, "Rotate right"));
        flipVerButton->setToolTip(QCoreApplication::translate(context, "Flip vertically"));
        flipHorButton->setToolTip(QCoreApplication::translate(context, "Flip horizontally"));
    }

private:
    // The buttons show their icon only; the text names the action for the style sheet and tests.
    static QToolButton* IconButton(QWidget* parent, const char* objectName, const char* icon)
    {
        // The parent deletes the button, and the caller still has to add it to a layout.
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The name must match a resource file: "rotateLeft" becomes
        // ":/TirvaneCollage/Icons/rotateLeft.svg".
        button->setIcon(
            QIcon(QStringLiteral(":/TirvaneCollage/Icons/%1.svg").arg(QString::fromLatin1(icon))));
        button->setIconSize(QSize(24, 24));
        return button;
    }
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
