/*
 * Builds the panel's widget tree in one call and then fills in its texts. setupUi creates the
 * widgets as children of the passed widget, gives each an object name, stacks the rows in one
 * vertical layout from top to bottom, and ends by calling retranslateUi. The public pointers are
 * the caller's way to the widgets afterwards; Qt's parent ownership deletes them, not this class.
 * Behaviour is left to the caller: no signal is connected here, and no slider range or
 * mode-dependent visibility is set.
 */
#pragma once

#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/LassoSelectionWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// The object removal panel's form: the selection tools, the clone stamp and their sliders, the eraser,
// Reset Selection, the source distance and Start Erasing.
class Ui_EraseObjectToolsWidget
{
public:
    // These pointers are null until setupUi has run, and they dangle once the parent widget has
    // deleted its children, so the form must not be used beyond that widget's life.
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton* baseHintInvisibleButton = nullptr;
    QHBoxLayout* titleLayout = nullptr;
    QLabel* selectionToolsLabel = nullptr;
    InfoTipStatisticButton* baseHintToolButton = nullptr;
    QHBoxLayout* toolsLayout = nullptr;
    QToolButton* brushButton = nullptr;
    QToolButton* wandButton = nullptr;
    LassoSelectionWidget* lassoButton = nullptr;
    QToolButton* cloneButton = nullptr;
    IndicativeSliderWidget* diameterWidget = nullptr;
    NamedSliderWidget* wandWidget = nullptr;
    IndicativeSliderWidget* blurWidget = nullptr;
    QHBoxLayout* selectionLayout = nullptr;
    QToolButton* eraseButton = nullptr;
    QToolButton* clearSelectionButton = nullptr;
    QFrame* line_1 = nullptr;
    NamedSliderWidget* sensitivityWidget = nullptr;
    QFrame* line_2 = nullptr;
    QToolButton* startButton = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->setObjectName(QStringLiteral("EraseObjectToolsWidget"));
        // Constructing the layout with the widget installs it as that widget's layout. Qt refuses
        // a second layout on the same widget, so setupUi is meant to run once for each widget.
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(12, 16, 12, 12);

        baseHintInvisibleButton = new QToolButton(widget);
        baseHintInvisibleButton->setObjectName(QStringLiteral("baseHintInvisibleButton"));
        // A maximum size of zero leaves the button no area to show or to click, yet it stays a
        // child that can be found by its name.
        baseHintInvisibleButton->setMaximumSize(0, 0);
        verticalLayout->addWidget(baseHintInvisibleButton);

        // The row layouts are created without a parent; addLayout below hands each one over to
        // verticalLayout, which then owns it.
        titleLayout = new QHBoxLayout();
        titleLayout->setObjectName(QStringLiteral("titleLayout"));
        selectionToolsLabel = new QLabel(widget);
        selectionToolsLabel->setObjectName(QStringLiteral("selectionToolsLabel"));
        selectionToolsLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        titleLayout->addWidget(selectionToolsLabel);
        baseHintToolButton = new InfoTipStatisticButton(widget);
        baseHintToolButton->setObjectName(QStringLiteral("baseHintToolButton"));
        titleLayout->addWidget(baseHintToolButton);
        // The expanding spacer takes the spare width, which keeps the label and the hint button
        // together at the leading edge.
        titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(titleLayout);

        toolsLayout = new QHBoxLayout();
        toolsLayout->setObjectName(QStringLiteral("toolsLayout"));
        toolsLayout->setSpacing(4);
        brushButton = ModeButton(widget, "brushButton", toolsLayout);
        // Qt ignores setChecked on a button that is not checkable, so this has to come after
        // ModeButton. Nothing is connected to the new button yet, so no handler hears this change.
        brushButton->setChecked(true);
        wandButton = ModeButton(widget, "wandButton", toolsLayout);
        // The lasso has its own widget type and cannot come from ModeButton, so its name, its
        // checkable state and its place in the row are set by hand. The order of these calls is
        // the order on screen: brush, wand, lasso, clone.
        lassoButton = new LassoSelectionWidget(widget);
        lassoButton->setObjectName(QStringLiteral("lassoButton"));
        lassoButton->setCheckable(true);
        toolsLayout->addWidget(lassoButton);
        cloneButton = ModeButton(widget, "cloneButton", toolsLayout);
        toolsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(toolsLayout);

        // All three sliders sit in the column together. A hidden widget takes no room in a Qt
        // layout, so the caller can hide those a mode does not use and the rows below move up.
        diameterWidget = new IndicativeSliderWidget(widget);
        diameterWidget->setObjectName(QStringLiteral("diameterWidget"));
        verticalLayout->addWidget(diameterWidget);
        wandWidget = new NamedSliderWidget(widget);
        wandWidget->setObjectName(QStringLiteral("wandWidget"));
        verticalLayout->addWidget(wandWidget);
        blurWidget = new IndicativeSliderWidget(widget);
        blurWidget->setObjectName(QStringLiteral("blurWidget"));
        verticalLayout->addWidget(blurWidget);

        selectionLayout = new QHBoxLayout();
        selectionLayout->setObjectName(QStringLiteral("selectionLayout"));
        selectionLayout->setSpacing(4);
        // The eraser is checkable like the modes above although it sits in another row. No button
        // group is made here, so keeping one mode checked at a time is up to the caller.
        eraseButton = ModeButton(widget, "eraseButton", selectionLayout);
        clearSelectionButton = new QToolButton(widget);
        clearSelectionButton->setObjectName(QStringLiteral("clearSelectionButton"));
        clearSelectionButton->setEnabled(false);
        // These tags are dynamic properties holding fixed identifiers, so they stay out of
        // retranslateUi and do not change with the language.
        clearSelectionButton->setProperty("hotkeyTag", QStringLiteral("resetSelection"));
        clearSelectionButton->setProperty("manageTag", QStringLiteral("resetSelection"));
        clearSelectionButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        selectionLayout->addWidget(clearSelectionButton);
        selectionLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(selectionLayout);

        line_1 = HorizontalLine(widget, "line_1");
        verticalLayout->addWidget(line_1);
        sensitivityWidget = new NamedSliderWidget(widget);
        sensitivityWidget->setObjectName(QStringLiteral("sensitivityWidget"));
        verticalLayout->addWidget(sensitivityWidget);
        line_2 = HorizontalLine(widget, "line_2");
        verticalLayout->addWidget(line_2);

        startButton = new QToolButton(widget);
        startButton->setObjectName(QStringLiteral("startButton"));
        startButton->setProperty("hotkeyTag", QStringLiteral("startErasing"));
        startButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The horizontal alignment keeps the button at its preferred width in the middle; without
        // it the layout would offer it the whole row.
        verticalLayout->addWidget(startButton, 0, Qt::AlignHCenter);
        // This spacer absorbs the spare height, so the rows stay packed at the top when the panel
        // grows.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        // This must stay last, because retranslateUi dereferences pointers that the lines above
        // assign.
        retranslateUi(widget);
    }

    // Can be called again after a language change, since it just overwrites texts and creates
    // nothing. It needs a finished setupUi.
    void retranslateUi(QWidget*)
    {
        // The context string is part of the lookup key in the translation catalogue, so changing
        // it would lose the existing translations. Qt returns the source text when it finds no
        // translation.
        const auto tr = [](const char* text) {
            return QCoreApplication::translate("EraseObjectToolsWidget", text);
        };
        selectionToolsLabel->setText(tr("Selection tools"));
        baseHintToolButton->setProperty("styleTag", tr("hintButton"));
        brushButton->setToolTip(tr("Brush"));
        brushButton->setText(tr("Brush"));
        wandButton->setToolTip(tr("Wand"));
        wandButton->setText(tr("Wand"));
        lassoButton->setToolTip(QString());
        lassoButton->setText(QString());
        cloneButton->setToolTip(tr("Clone stamp"));
        cloneButton->setText(tr("Clone"));
        // The sliders get their captions as accessible names. The diameter slider gets none here,
        // because its caption depends on the mode, for example "Brush size:" or "Stamp size:".
        wandWidget->setAccessibleName(tr("Color difference:"));
        blurWidget->setAccessibleName(tr("Blur:"));
        eraseButton->setToolTip(tr("Erase selection"));
        eraseButton->setText(tr("Eraser"));
        clearSelectionButton->setToolTip(tr("Deselect all selected areas"));
        clearSelectionButton->setText(tr("Reset Selection"));
        sensitivityWidget->setAccessibleName(tr("Source distance"));
        startButton->setToolTip(tr("Start removing the selected objects."));
        startButton->setText(tr("Start Erasing"));
    }

private:
    // Creates a checkable button with its text under the icon and appends it to the row, so the
    // order of calls decides the position. The widget owns the button; the layout just places it.
    // The name must be Latin-1, as it is converted with fromLatin1.
    static QToolButton* ModeButton(QWidget* widget, const char* name, QHBoxLayout* layout)
    {
        auto* button = new QToolButton(widget);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        layout->addWidget(button);
        return button;
    }
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
