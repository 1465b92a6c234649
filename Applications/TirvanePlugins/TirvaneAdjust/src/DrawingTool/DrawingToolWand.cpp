/*
 * Supplies the magic wand tool: a brush-effect tool that also owns an eventer, which is handed
 * every mouse press together with the view and the drawer. Other code reaches the same eventer
 * through GetEventer.
 */
#include <TirvaneAdjust/DrawingTool/DrawingToolWand.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolEventer.h>

#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

SP<IDrawingTool> DrawingToolWand::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolWand(view, drawer));
}

DrawingToolWand::DrawingToolWand(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseBrushEffect(view, drawer, PaintTools::ADJUST_SELECT_WAND),
      m_eventer(std::make_unique<TirvaneDrawingTools::DrawingToolEventer>())
{
}

DrawingToolWand::~DrawingToolWand() = default;

// The eventer sees the press before the base class acts on it. Its call runs inside LoggedCall and
// yields no result here; the return value is the base class's alone.
bool DrawingToolWand::HandleMousePressEvent(QMouseEvent* event)
{
    LoggedCall("The selection under the pointer could not be read",
               [&] { m_eventer->HandleMousePressEvent(m_view, *m_drawer, event); });
    return DrawingToolBaseBrushEffect::HandleMousePressEvent(event);
}

void DrawingToolWand::updateCursor()
{
    setTypedCursor(CursorPlus);
}

QString DrawingToolWand::GetDescription() const
{
    // The adjacent literals join into one source text, which is the lookup key for translations.
    // Changing a single word or space makes existing translations miss, and Qt then shows the
    // English text.
    return QCoreApplication::translate(
        "DrawingToolWand",
        "The Magic Wand tool allows you to select areas of similar colors with a "
        "single click. Use tolerance to control the range of colors selected with "
        "one click.");
}

std::string DrawingToolWand::GetSettingsName() const
{
    return "DrawingToolWandToolTip";
}

// The reference is valid only as long as this tool, which owns the eventer.
TirvaneDrawingTools::DrawingToolEventer& DrawingToolWand::GetEventer() const
{
    return *m_eventer;
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
