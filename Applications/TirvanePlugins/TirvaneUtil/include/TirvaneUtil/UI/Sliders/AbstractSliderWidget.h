#pragma once

#include <TirvaneUtil/UI/Sliders/AbstractSliderFrame.h>
#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>

#include <memory>

class QFrame;
class QGridLayout;

namespace Zelbor {
namespace Tirvane {

class ClickableLabel;
class ValidationSpinBox;

// A captioned slider: a caption ("label"), a click slider ("slider" in "frame") and a spin box ("spinBox")
// that always show the same position. The value range (what GetValue, SetValue and valueChanging speak)
// may be shown on another visible range (0 to 255 shown as 0 to 100 per cent). The caption is the
// accessible name translated in this class's context.
class TIRVANEUTIL_EXPORT AbstractSliderWidget : public AbstractSliderFrame,
                                                public virtual IWidgetNameAccessible
{
    Q_OBJECT

public:
    explicit AbstractSliderWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AbstractSliderWidget() override;

    int GetValue() const;
    // Sets the value without any notification.
    AbstractSliderWidget* SetValue(int value);
    // Sets the value as the user would: start, changing, finish.
    void ApplySliderValue(int value);
    // A new value range; the visible range becomes the same.
    AbstractSliderWidget* SetConstraint(int min, int max);
    // A new visible range over the same value range.
    void SetVisibleConstraint(int min, int max);
    AbstractSliderWidget* SetPageStep(int step);
    int PageStep() const;
    // True gives the spin box the suffix "%"; false changes nothing.
    void SetPercentMode(bool percent);
    // Steps the slider from a bus channel (subscribe true) or stops that (false).
    void SetIncreaseEventName(const QString& channel, bool subscribe);

    AbstractSliderWidget* SetTabOrderPrev(AbstractSliderWidget* previous);
    AbstractSliderWidget* SetTabOrderNext(AbstractSliderWidget* next);
    void SetTabOrderLast(AbstractSliderWidget* first);

    // "horizontalLayout" true switches to the horizontal layout first; the interaction property goes to
    // the inner slider; every other property is the widget's own.
    bool setProperty(const char* name, const QVariant& value);
    void setAccessibleName(const QString& name);

    void SetAccessibleName(const QString& name) override;
    QWidget* GetWidget() override;
    const QWidget* GetWidget() const override;
    virtual void ChangeLayoutToHorizontal();

    ClickSlider* Slider() const;
    ValidationSpinBox* SpinBox() const;
    ClickableLabel* Label() const;

signals:
    void valueChanging(int value);
    void valueChangeStarted();
    void valueChangeFinished();

public slots:
    void ChangeValue(bool increase);

protected:
    void changeEvent(QEvent* event) override;
    void SetConstraintImpl();

private:
    struct Range;
    int PositionOf(int value) const;
    int ValueOf(int position) const;
    void UpdateCaption();

    QGridLayout* m_layout = nullptr;
    ClickableLabel* m_label = nullptr;
    QFrame* m_frame = nullptr;
    ClickSlider* m_slider = nullptr;
    ValidationSpinBox* m_spinBox = nullptr;
    std::unique_ptr<Range> m_range;
};

// A slider widget that also publishes valueChanging on the bus channel UPDATE_SETTINGS, so that the paint
// tools re-read their settings.
class TIRVANEUTIL_EXPORT NamedSliderWidget : public AbstractSliderWidget
{
    Q_OBJECT

public:
    explicit NamedSliderWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

}  // namespace Tirvane
}  // namespace Zelbor
