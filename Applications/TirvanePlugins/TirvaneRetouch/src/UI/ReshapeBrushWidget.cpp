/*
 * Turns the brush pane into a captioned, left-aligned row of reshape brushes, each labelled with
 * its own name. The constructor takes the base layout apart, rebuilds it one row lower and stores
 * an untranslated brush name on each button it recognises. UpdateNames then translates that name
 * into both the caption and the tool tip.
 */
#include <TirvaneRetouch/UI/ReshapeBrushWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVariant>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// The map is built on the first call and not during start-up, when string constants from another
// source file might not be initialised yet.
const std::map<std::string, QString>& ReshapeToolTips()
{
    static const std::map<std::string, QString> toolTips = {
        {PaintTools::RETOUCH_BRUSH_FINGER, QStringLiteral("Finger brush")},
        {PaintTools::RETOUCH_BRUSH_FAT, QStringLiteral("Enlarge brush")},
        {PaintTools::RETOUCH_BRUSH_SLIM, QStringLiteral("Shrink brush")},
    };
    return toolTips;
}

}  // namespace

ReshapeBrushWidget::ReshapeBrushWidget(const ModeNames& modes) : BrushWidget(modes)
{
    m_gridLayout->setVerticalSpacing(12);
    // removeItem only detaches the spacer and leaves it to the caller, hence the delete. The right
    // spacer is detached too, but goes back into the layout below.
    m_gridLayout->removeItem(m_leftSpacer);
    delete m_leftSpacer;
    m_leftSpacer = nullptr;
    m_gridLayout->removeWidget(m_container);
    m_gridLayout->removeItem(m_rightSpacer);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("brushCaptionLabel"));
    m_gridLayout->addWidget(m_caption, 0, 0, 1, 2);
    m_gridLayout->addWidget(m_container, 1, 0);
    // With no spacer on the left, this one takes up the spare width and pushes the brushes to the
    // left edge.
    m_gridLayout->addItem(m_rightSpacer, 1, 1);

    for (const std::string& mode : modes) {
        const auto toolTip = ReshapeToolTips().find(mode);
        // A mode without an entry keeps the caption given by the base class.
        if (toolTip == ReshapeToolTips().end())
            continue;
        for (const QPointer<QAbstractButton>& button : m_buttons) {
            if (button->objectName() == QString::fromStdString(mode).toLower())
                button->setProperty(PropertyConstants::TOOLTIP, toolTip->second);
        }
    }
    // Has to follow the loop, because the captions come from the properties set there.
    UpdateNames();
}

ReshapeBrushWidget::~ReshapeBrushWidget() = default;

void ReshapeBrushWidget::ResetActiveControl() {}

void ReshapeBrushWidget::UpdateNames()
{
    // Runs first because it writes the generic caption on every button, which would otherwise
    // replace the brush names.
    BrushWidget::UpdateNames();
    // Three buttons that all read "Brush" tell the user nothing: each reads the name of its brush, which
    // is its tool tip as well.
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (!button)
            continue;
        const QString name = QCoreApplication::translate(
            "ReshapeBrushWidget",
            button->property(PropertyConstants::TOOLTIP).toString().toUtf8().constData());
        if (!name.isEmpty())
            button->setText(name);
        button->setToolTip(name);
    }
    if (m_caption)
        m_caption->setText(QCoreApplication::translate("ReshapeBrushWidget", "Reshape tools:"));
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
