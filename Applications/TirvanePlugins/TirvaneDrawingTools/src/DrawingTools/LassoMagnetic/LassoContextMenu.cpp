/*
 * Fills, relabels and opens one menu that is used again for both a click on a point and a click on
 * the picture. The kind stored in each action's data ties it together: Find() looks actions up by
 * it and Retranslate() gets their text from it. AddActions() must therefore run before the others,
 * and the two Exec methods set the state of the same actions afresh before each opening.
 */
#include "DrawingTools/LassoMagnetic/LassoContextMenu.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/throw_exception.hpp>

#include <QAction>
#include <QMenu>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const char* ActionText(int action)
{
    switch (action) {
        case DrawingToolLassoMagneticBase::DeletePoint:
            return "DeletePoint";
        case DrawingToolLassoMagneticBase::DeletePolygon:
            return "DeletePolygon";
        case DrawingToolLassoMagneticBase::CloseOutline:
            return "CloseOutline";
        default:
            return "";
    }
}

// The text is looked up in the translation context of DrawingToolLassoMagneticBase, so the
// translations must be filed under that class.
QString Translated(int action)
{
    return DrawingToolLassoMagneticBase::tr(ActionText(action));
}

}  // namespace

void LassoContextMenu::AddActions(QMenu& menu, QObject* parent)
{
    for (const int action :
         {DrawingToolLassoMagneticBase::DeletePoint, DrawingToolLassoMagneticBase::DeletePolygon,
          DrawingToolLassoMagneticBase::CloseOutline}) {
        auto* item = new QAction(Translated(action), parent);
        item->setData(QVariant(action));
        menu.addAction(item);
    }
}

QAction* LassoContextMenu::Find(const QMenu& menu, int action)
{
    for (QAction* item : menu.actions())
        if (item->data().toInt() == action)
            return item;
    BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Invalid action type")));
}

// Treats each action in the menu as a lasso action, since its text is rebuilt from the data alone.
void LassoContextMenu::Retranslate(QMenu& menu)
{
    for (QAction* item : menu.actions())
        item->setText(Translated(item->data().toInt()));
}

// Sets all that ExecOnPicture() may have changed, or a point's menu would keep the state of the
// last opening. The call returns once the menu has closed.
void LassoContextMenu::ExecOnPoint(QMenu& menu, const QPoint& screenPosition)
{
    Find(menu, DrawingToolLassoMagneticBase::CloseOutline)->setVisible(false);
    Find(menu, DrawingToolLassoMagneticBase::DeletePoint)->setEnabled(true);
    Find(menu, DrawingToolLassoMagneticBase::DeletePolygon)->setEnabled(true);
    menu.exec(screenPosition);
}

void LassoContextMenu::ExecOnPicture(QMenu& menu, bool drawing, bool hasOutlines,
                                     const QPoint& screenPosition)
{
    Find(menu, DrawingToolLassoMagneticBase::CloseOutline)->setVisible(drawing);
    Find(menu, DrawingToolLassoMagneticBase::DeletePoint)->setEnabled(false);
    Find(menu, DrawingToolLassoMagneticBase::DeletePolygon)->setEnabled(hasOutlines);
    menu.exec(screenPosition);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
