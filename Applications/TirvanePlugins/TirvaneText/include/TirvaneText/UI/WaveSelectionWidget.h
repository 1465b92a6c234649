#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/UI/ToolButtonWithMenu.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The wave button of the text warp: a tool button with a drop-down of its variants (wave, arc, fish eye).
// A click on the button itself repeats the last variant chosen.
class TIRVANETEXT_EXPORT WaveSelectionWidget : public ToolButtonWithMenu
{
    Q_OBJECT

public:
    enum WaveType : int
    {
        None = 0,
        Wave = 1,
        Circle = 2,
        FishEye = 3,
    };

    // The text record's deformationType of a wave type (0 for none).
    static int DeformationOf(int waveType);

    explicit WaveSelectionWidget(QWidget* parent = nullptr);
    ~WaveSelectionWidget() override;

    // A variant button "<mode>Button" appended to the drop-down; the first one becomes the current type.
    QToolButton* CreateButton(WaveType type, const QString& mode, const QString& toolTipKey);
    WaveType GetCurrentWaveType() const { return m_waveType; }

signals:
    void waveTypeChanged(WaveSelectionWidget::WaveType type);

public slots:
    void OnBtnToggled();
    void OnBtnClicked(WaveSelectionWidget::WaveType type);

private:
    WaveType m_waveType = None;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
