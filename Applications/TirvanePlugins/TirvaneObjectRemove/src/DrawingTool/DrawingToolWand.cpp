/*
 * Supplies the wand's cursor and tip text; clicks go through DrawingToolSelectionBase, and the
 * tolerance is set on the painter by EraseObjectToolsWidget.
 */
#include <TirvaneObjectRemove/DrawingTool/DrawingToolWand.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

SP<IDrawingTool> DrawingToolWand::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolWand(view, drawer));
}

DrawingToolWand::DrawingToolWand(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolSelectionBase(view, drawer)
{
}

DrawingToolWand::~DrawingToolWand() = default;

void DrawingToolWand::updateCursor()
{
    setTypedCursor(CursorPlus);
}

QString DrawingToolWand::GetDescription() const
{
    // Translated at each call, so the text follows a language change without being stored.
    return QCoreApplication::translate(
        "DrawingToolWand",
        "The Magic Wand tool allows you to select areas of similar colors with a "
        "single click. Use tolerance to control the range of colors selected with "
        "one click.");
}

std::string DrawingToolWand::GetSettingsName() const
{
    // A fixed key, separate from the translated text, so it is the same in every language.
    return "DrawingToolWandToolTip";
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
