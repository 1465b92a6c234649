#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QSlider>
#include <QString>

#include <functional>

namespace Zelbor {
namespace Tirvane {

// The groove-style function of a slider: the slider, then the fill, disabled fill, hover fill, background,
// disabled background and hover background colours.
using SliderStyleFunction =
    std::function<void(QSlider*, QString, QString, QString, QString, QString, QString)>;

// Paints the groove between the centre and the handle in the fill colour (the slider's style sheet), when
// the interface option FillSlider is on; every slider with a centre fill holds this function.
TIRVANEUTIL_EXPORT extern const SliderStyleFunction FillCenterSlider;

// The horizontal slider of every slider widget. It reports the start of a user gesture before the value
// moves (sliderPressedBeforeChanged) and the end of a wheel gesture (wheelFinished), hands the keyboard
// focus to the workspace over the bus when pressed or wheeled, and fills its groove from the centre when
// its range reaches below zero. Keys never move it.
class TIRVANEUTIL_EXPORT ClickSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QString fillColor MEMBER m_fillColor NOTIFY needUpdateStyle)
    Q_PROPERTY(QString fillColorDisabled MEMBER m_fillColorDisabled NOTIFY needUpdateStyle)
    Q_PROPERTY(QString fillColorHover MEMBER m_fillColorHover NOTIFY needUpdateStyle)
    Q_PROPERTY(QString bgColor MEMBER m_bgColor NOTIFY needUpdateStyle)
    Q_PROPERTY(QString bgColorDisabled MEMBER m_bgColorDisabled NOTIFY needUpdateStyle)
    Q_PROPERTY(QString bgColorHover MEMBER m_bgColorHover NOTIFY needUpdateStyle)

public:
    // The dynamic property that records the fill type, and its values.
    static const char* const SLIDER_FILL_TYPE_TAG;      // "fillTypeTag"
    static const char* const SLIDER_FILL_CENTER;        // "center"
    static const char* const SLIDER_FILL_START_TO_END;  // "startToEnd", the default
    static const char* const SLIDER_FILL_CUSTOM;        // "custom": the owner draws the groove

    explicit ClickSlider(QWidget* parent = nullptr);
    ~ClickSlider() override;

    // A negative minimum installs the centre fill unless the fill type is "custom".
    void setMinimum(int minimum);
    bool WheelInProcess() const;

signals:
    void sliderPressedBeforeChanged();
    void setWorkspaceFocus(bool focus);
    void wheelFinished();
    void needUpdateStyle();

public slots:
    void setValue(int value);
    void updateStyle();
    void onCoreDrawerLock(bool lock);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_fillColor;
    QString m_fillColorDisabled;
    QString m_fillColorHover;
    QString m_bgColor;
    QString m_bgColorDisabled;
    QString m_bgColorHover;
    SliderStyleFunction m_styleFunction;
    bool m_wheel = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
