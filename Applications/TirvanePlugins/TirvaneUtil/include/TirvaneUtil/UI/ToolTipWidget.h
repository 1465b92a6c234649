#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QLabel>
#include <QPoint>
#include <QString>

namespace Zelbor {
namespace Tirvane {

// A tool tip window shown at a screen point for a fixed time, closed early by the next click, key,
// wheel turn or close anywhere in the application (it filters the application's events, consuming
// none). It never takes the focus.
class TIRVANEUTIL_EXPORT ToolTipWidget : public QLabel
{
    Q_OBJECT

public:
    // Which point of the tip's top edge is put at the requested position.
    enum ClipPoint : int
    {
        ClipLeft = 0,    // the top-left corner
        ClipCenter = 1,  // the middle of the top edge
        ClipRight = 2,   // just right of the top-right corner
    };

    explicit ToolTipWidget(QWidget* parent = nullptr);
    // Also names the tip, so that style rules addressed to the name apply at once.
    ToolTipWidget(const QString& name, QWidget* parent);
    ~ToolTipWidget() override;

    // Sets the text at once; shows the tip on the next turn of the event loop and hides it (deleting it
    // when deleteOnHide) once the duration has elapsed.
    void Show(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
              ClipPoint clip = ClipLeft);
    void ShowImpl(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
                  ClipPoint clip);

    // A new tip ("toolTipWidget") over the application's main window, shown as Show does.
    static void showText(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
                         ClipPoint clip = ClipLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Setup();
};

}  // namespace Tirvane
}  // namespace Zelbor
