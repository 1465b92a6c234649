#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>
#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>

#include <EditCore/Shapes/IMaskContours.h>

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneDrawingTools {
class PathItem;
}  // namespace TirvaneDrawingTools
namespace TirvaneBackgroundRemove {

// The base of the background-removal brushes. The strokes themselves are the brush base's; on top of the
// document's selection it shows the found object's outline (smoothed by the panel's level) and, for the
// object and background brushes, a grey overlay that darkens everything not marked as background except
// along the outline. Under them a marks layer shows the selection the tool edits from the first stroke on:
// the object and background marks for the selection brushes, the edge mask for the edge brushes. A right
// click tells the window whether it hit the object (copy), and a new smoothing level is committed to the
// document when the panel's slider is released. The layers last made for a selection are kept for the
// next tool, so that a brush change over the same selection does not make them again; those of a large
// selection are made on a worker thread, and the layers and stroke shown before stay until they are made.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolBackground : public TirvaneDrawingTools::DrawingToolBaseBrush
{
    Q_OBJECT

public:
    // The overlay item: the rendered grey layer, hidden while the document renders.
    class TIRVANEBACKGROUNDREMOVE_EXPORT GrayRegionItem : public QGraphicsPixmapItem,
                                                          public TirvaneDrawingTools::Unrenderable
    {
    public:
        GrayRegionItem();
        ~GrayRegionItem() override;
    };

    // The marks layer: the selection's values in colour, hidden while the document renders.
    class TIRVANEBACKGROUNDREMOVE_EXPORT MarksItem : public QGraphicsPixmapItem,
                                                     public TirvaneDrawingTools::Unrenderable
    {
    public:
        MarksItem();
        ~MarksItem() override;
    };

    // What the marks layer shows of the selection mask. Marks: the object marks and the background marks,
    // each in a colour of its own, found or not. EdgeMask: the mask the edge brushes edit, everything that
    // is not the object covered and the band the edge refinement works on in a colour of its own.
    enum class MarksView
    {
        Marks,
        EdgeMask,
    };
    // The longest side of the marks layer's image and of the overlay's; a larger mask is shown scaled
    // down to it.
    static constexpr int MARKS_EXTENT = 2048;

    // The colour of every mask value (256 entries; transparent for the values the view leaves out).
    static QVector<QRgb> MarksColours(MarksView view);
    // The marks layer of a mask (an 8-bit plane): its values through the view's colours, at most
    // MARKS_EXTENT pixels on its longer side; a null image when no value of the mask shows.
    static QImage MarksImage(const Proc::IDataVideo& mask, MarksView view);
    // The mask (an 8-bit plane) at most extent pixels on its longer side, each pixel taking the value at
    // its centre; the mask itself when it is not larger.
    static SP<Proc::IDataVideo> ReducedMask(const SP<Proc::IDataVideo>& mask, int extent);

    // withOverlay: the outline and the grey overlay are shown and follow the panel's channels, and the marks
    // layer shows the marks; without, it shows the edge mask.
    DrawingToolBackground(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                          bool withOverlay);
    ~DrawingToolBackground() override;

    bool HandleMousePressEvent(QMouseEvent* event) override;
    void HandleResetWorkspaceController() override;

    // The object counts as found: the current selection was made by a selection painter (mask type 0)
    // and holds both object and background marks.
    static bool IsAreaFound(const DovizIded::IDovizIdedDrawer& drawer);
    // The alpha plane of the overlay: 128 where the mask is not background and the alpha byte is 0 (not
    // on an outline), else 0. Both frames are 8-bit planes of the same size; alpha is changed in place.
    static void ComputeOverlayAlpha(const Proc::IDataVideo& mask, Proc::IDataVideo& alpha);
    // The overlay the view shows: black under the alpha plane, premultiplied, of the plane's size.
    static QImage OverlayImage(const Proc::IDataVideo& alpha);
    // Masks of at least this many pixels (4 megapixels unless set) have their marks layer, outline and
    // overlay made on a worker thread; the layers shown before stay until those are made.
    static void SetLayersAsideFrom(double pixels);

    int GetSmoothingLevel() const { return m_smoothingLevel; }
    const std::vector<TirvaneDrawingTools::PathItem*>& GetOutlineItems() const { return m_outline; }
    const GrayRegionItem* GetGrayItem() const { return m_grayItem.get(); }
    const MarksItem* GetMarksItem() const { return m_marksItem.get(); }

signals:
    void selectedAreaClickedInside(MenuActionType actions);
    void setProgressBarWidget(ProgressBarWidgetType type);

public slots:
    void OnUpdateItems();
    void OnSetSmoothContours(int level);
    void OnSetSmoothContoursFinished();

protected:
    // Reports an error of a slot over THROW instead of letting it reach Qt.
    void ReportFailure(const char* during);
    // Every new frame of the document (a stroke, an undo, a redo) shows its selection at once.
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    // Shows the current selection in the marks layer (takes the layer off without one).
    void UpdateMarks();

private:
    // What the outline and the overlay were last built from: the selection mask, its mask type, the
    // smoothing level and the scene. The same again changes nothing, so that the panel's several requests
    // after one new frame build them once.
    struct ShownSelection
    {
        const Proc::IDataVideo* mask = nullptr;
        int maskType = -1;
        int smoothing = -1;
        const QGraphicsScene* scene = nullptr;
        bool operator==(const ShownSelection& other) const
        {
            return mask == other.mask && maskType == other.maskType && smoothing == other.smoothing &&
                   scene == other.scene;
        }
    };

    void RemoveItems();
    struct Aside;
    // The grey overlay of a selection and the transform that lays it over the picture.
    static QImage MakeOverlay(const SP<Proc::IDataVideo>& mask,
                              const DovizIded::IMaskContours::Contours& contours, QTransform& transform);
    // The found object's outline at the smoothing level, traced on a copy of the marks layer's size.
    static DovizIded::IMaskContours::Contours OutlineOf(const Proc::IDataVideo& mask, int smoothing);
    // Runs work on a worker thread and what it returns on the interface thread, unless the tool has gone.
    void RunAside(std::function<std::function<void()>()> work);
    // Keeps the layers made of a mask for the tools to come, and shows those kept.
    static void KeepMarks(const SP<Proc::IDataVideo>& mask, MarksView view, QImage image);
    void ShowMarks(const SP<Proc::IDataVideo>& mask);
    static void KeepOutline(const SP<Proc::IDataVideo>& mask, const ShownSelection& selection, bool found,
                            const DovizIded::IMaskContours::Contours& contours, QImage overlay,
                            const QTransform& transform);
    void ShowOutline(const ShownSelection& selection);

    std::vector<TirvaneDrawingTools::PathItem*> m_outline;
    std::unique_ptr<GrayRegionItem> m_grayItem;
    std::unique_ptr<MarksItem> m_marksItem;
    MarksView m_marksView;
    // The selection mask the marks layer in the scene shows.
    SP<Proc::IDataVideo> m_marksMask;
    int m_smoothingLevel = 0;
    ShownSelection m_shown;
    // The mask whose marks layer, and the selection whose outline, are being made on a worker (none when
    // none is); whether the stroke's patches stay until that marks layer shows.
    SP<Proc::IDataVideo> m_marksWanted;
    ShownSelection m_outlineWanted;
    bool m_patchesKept = false;
    std::shared_ptr<Aside> m_aside;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
