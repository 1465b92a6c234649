#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Packages/PreviewPolicy.h>

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace Zelbor {
namespace Tirvane {

// What the pipette button's screen views show beside the pointer: the kind (0 the pixel-grid magnifier,
// 1 the white-balance preview) and the preview policy that only the white-balance kind reads.
struct PipetteWidgetInitializer
{
    int type = 1;
    DovizIded::PreviewPolicy previewPolicy;
};

// The small floating panel that follows the pointer during a screen pick: a swatch ("palette") of the
// colour under the pointer, its red, green and blue values and its hexadecimal name.
class TIRVANEUTIL_EXPORT PipetteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PipetteWidget(QWidget* parent = nullptr);
    ~PipetteWidget() override;

    virtual void SetColor(const QColor& color);
    // The screen area around the pointer; the plain panel ignores it.
    virtual void SetScreenArea(const QPixmap& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The form's grid, where subclasses add their row under the values.
    QGridLayout* Grid() const;
    // Fixes the panel's width and height (a negative one stays as it is), also in the scene it is shown in
    // over the screen.
    void FitSize(const QSize& size);

    struct Ui;
    std::unique_ptr<Ui> m_ui;

private:
    void Retranslate();
};

// The colour picker's pipette panel: below the values, the screen pixels around the pointer magnified to
// 15 by 15 squares on a black grid, with a crosshair on the centre. The grid image's size comes from the
// style sheet (GridWidth, GridHeight).
class TIRVANEUTIL_EXPORT PixelGridPipetteWidget : public PipetteWidget
{
    Q_OBJECT
    Q_PROPERTY(int GridWidth MEMBER m_gridWidth)
    Q_PROPERTY(int GridHeight MEMBER m_gridHeight)
    Q_PROPERTY(int StyleShift MEMBER m_styleShift)

public:
    explicit PixelGridPipetteWidget(QWidget* parent = nullptr);

    void SetScreenArea(const QPixmap& area) override;

    // The magnified grid of an area at the given image size.
    static QImage MakeGrid(const QImage& area, int width, int height);

private:
    QPointer<QLabel> m_gridLabel;
    int m_gridWidth = 0;
    int m_gridHeight = 0;
    int m_styleShift = 0;
};

// A new pipette panel without parent for the initializer's kind: the pixel grid for 0, the white-balance
// preview for 1; null for a kind without a panel. The caller owns it.
TIRVANEUTIL_EXPORT PipetteWidget* CreatePipetteWidget(const PipetteWidgetInitializer& initializer);
TIRVANEUTIL_EXPORT PipetteWidget* CreatePixelGridPipetteWidget(const PipetteWidgetInitializer& initializer,
                                                               QWidget* parent);
TIRVANEUTIL_EXPORT PipetteWidget* CreateWhiteBalancePipetteWidget(const PipetteWidgetInitializer& initializer,
                                                                  QWidget* parent);

}  // namespace Tirvane
}  // namespace Zelbor
