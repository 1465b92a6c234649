#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <QFrame>

#include <memory>

namespace Zelbor {
namespace DovizIded {
class TextInfo;
}  // namespace DovizIded
namespace Tirvane {
namespace TirvaneText {

// The text warp section of the text panel: one exclusive button per kind of deformation (turn the text,
// turn its letters, the wave family, shear, perspective) and the sliders of the chosen kind, which write
// straight into the text record the panel edits.
class TIRVANETEXT_EXPORT TextTransformationFrame : public QFrame
{
    Q_OBJECT

public:
    enum TransformationType : int
    {
        None = 0,
        RotateText = 1,
        RotateTextWithLetters = 2,
        Wave = 3,
        Shear = 4,
        Perspective = 5,
    };

    explicit TextTransformationFrame(QWidget* parent = nullptr);
    ~TextTransformationFrame() override;

    // The record to edit from now on (not owned; it must outlive the frame); its values go to the sliders.
    void SetupTransformations(DovizIded::TextInfo* record);
    // Every slider to 0; sliders made until the next SetupTransformations start at 0 too.
    void ResetTransformations();

signals:
    void sliderValueChanging();
    void sliderValueChangeFinished();
    void transformTypeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Impl;

    void UpdateSliders(int type);
    void OnWaveTypeChanged(int waveType);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
