#pragma once

#include <TirvaneUtil/DrawingTools/DrawingToolOriginalBase.h>

class QGraphicsLineItem;

namespace Zelbor {
namespace Tirvane {

// The side-by-side compare: the unedited image on the left, the edited one on the right, a thin
// separator between them spanning the visible height at every zoom and scroll.
class TIRVANEUTIL_EXPORT DrawingToolCompareImages : public DrawingToolOriginalBase
{
    Q_OBJECT

public:
    static const char* const COLOR_LINE;

    // std::bad_cast when the view is no scalable view. Without an unedited or current frame the tool
    // shows nothing and emits errorCreate.
    DrawingToolCompareImages(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolCompareImages() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void SetupGUI(const SP<Proc::IDataVideo>& unedited, const SP<Proc::IDataVideo>& edited);

signals:
    void errorCreate();

public slots:
    // Stretches the separator over the visible height.
    void OnScaleChanged(double scale = 0);

private:
    QGraphicsLineItem* m_separator = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
