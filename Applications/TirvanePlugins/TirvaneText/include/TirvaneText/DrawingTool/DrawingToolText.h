#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>

#include <TirvaneUtil/DrawingTools/INeedsCaching.h>

#include <EditCore/Shapes/ShapeInfo.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The drawing tool of the TEXT paint mode: the shape tool of texts and balloons. The mode is cached, so
// the tool keeps the document's texts and balloons on the scene whichever tool is current. It builds a
// text or balloon group per shape, sizes texts that arrive without a size, and stores a new text from
// the panel (TEXT_ITEM_ADD), whose edit dialog then opens.
class TIRVANETEXT_EXPORT DrawingToolText : public TirvaneDrawingTools::DrawingToolBaseShape,
                                           public INeedsCaching
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolText(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolText() override;

    // Opens the edit dialog of the current item when it is a text.
    void StartEdit() const;

    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    // A new text whose dialog has not opened yet gets none once another tool is chosen.
    void setActive(bool on) override;

signals:
    // The edit dialog of a new text closed; start is the step before the text was added.
    void newTextTyped(int start);
    // The edit dialog of a new text closed with nothing typed; start is the step before it was added.
    void newTextLeftEmpty(int start);

public slots:
    void OnAddTextItem(const DovizIded::ShapeInfo& record);

protected:
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;
    ISceneItem* CreateItem(const DovizIded::ShapeInfo& record) override;

private:
    // Sizes an unsized, saved text record in place; false when it was sized already or is hidden.
    static bool SizeIfUnsized(DovizIded::ShapeInfo& record);
    // Stacks a new record above every shape of the document, one above the lowest order at least: a
    // balloon put around the text lies one beneath it, and keeps an order of its own there.
    void StackOnTop(DovizIded::ShapeInfoBase& record) const;
    // Opens the dialog of the new text once its group is on the scene, when the text tool is still the
    // current tool and the new text still its current item.
    void OpenPendingEdit();

    // Opens the edit dialog of the new text, then reports the text and its typing as one change, or the
    // text, left empty, as one to take back.
    void EditNewText();
    // Whether the document holds the text of that id, empty.
    bool LeftEmpty(std::int32_t id) const;

    // The id of a new text whose dialog is still to open.
    std::int32_t m_editPending = DovizIded::ShapeInfoBase::NEW_ID;
    // The step before the new text was added, while its dialog is still to close; -1 otherwise.
    int m_newTextStart = -1;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
