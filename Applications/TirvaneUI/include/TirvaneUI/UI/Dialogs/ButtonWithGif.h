#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QPointer>
#include <QPushButton>
#include <QScopedPointer>

class QMovie;
class Ui_ButtonWithGif;

namespace Zelbor {
namespace Tirvane {

// A push button that shows its text, or while busy an animation in its middle instead. The text is kept
// untranslated (in the "name" property) and translated again when the language changes.
class TIRVANEUI_EXPORT ButtonWithGif : public QPushButton
{
    Q_OBJECT

public:
    enum Mode
    {
        Normal = 0,
        Busy = 1,
    };

    explicit ButtonWithGif(QWidget* parent = nullptr);
    ~ButtonWithGif() override;

    // The animation shown while busy; whether the file gave a valid movie.
    bool SetGif(const QString& path);
    // The text (a translation source) shown while not busy.
    void SetText(const QString& text);
    void UpdateText();
    void Show(Mode mode);
    void UpdateMode();
    Mode GetState() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QScopedPointer<Ui_ButtonWithGif> m_ui;
    QPointer<QMovie> m_movie;
    Mode m_mode = Normal;
};

}  // namespace Tirvane
}  // namespace Zelbor
