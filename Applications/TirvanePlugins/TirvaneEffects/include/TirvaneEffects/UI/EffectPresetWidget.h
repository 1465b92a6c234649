#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

struct DownloadInfo;

namespace TirvaneEffects {

class Ui_EffectPresetWidget;

// The tile of one filter: its thumbnail as a checkable button, its name and favourite button and, while
// it is applied, the intensity slider and Apply and Reset. It changes nothing itself: it records what the
// user did as its last action and emits editingFinish.
class TIRVANEEFFECTS_EXPORT EffectPresetWidget : public QWidget
{
    Q_OBJECT

public:
    enum LastAction
    {
        NoAction = 0,
        Activated = 1,
        ApplyClicked = 2,
        Deactivated = 3,
        IntensityChanged = 4,
        IntensityChangeEnded = 5,
        FavouriteToggled = 6,
        DownloadRequested = 7,
    };

    explicit EffectPresetWidget(const QSize& previewSize, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~EffectPresetWidget() override;

    int GetLastAction() const;
    int GetIntensity() const;
    bool IsFavourite() const;

    void SetPresetName(const std::string& name);
    void UpdateText();
    // Refreshing from the model sends nothing back: signals are blocked.
    void SetIntensity(int minimum, int maximum, int value);
    void SetApplied(bool applied, bool hasIntensity);
    void SetFavourite(bool favourite);
    void SetDownloadable(bool downloadable);
    void SetDownloadableStatus(const DownloadInfo& info);
    void SetPreview(const QPixmap& preview);

    // The parts, for the panel's and tests' use.
    Ui_EffectPresetWidget& Form() const { return *m_ui; }
    DownloadableButton* GetDownloadButton() const { return m_downloadButton; }

signals:
    void editingFinish();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Finish(int action);

    std::unique_ptr<Ui_EffectPresetWidget> m_ui;
    QSize m_previewSize;
    int m_lastAction = NoAction;
    std::string m_presetName;
    QPointer<DownloadableButton> m_downloadButton;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
