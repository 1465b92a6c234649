#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneUtil/UI/Controls/GifLabel.h>

#include <QFrame>
#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class QToolButton;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// A GIF label with a play mark over it while the movie stands still (the pointer is elsewhere).
class TIRVANEBACKGROUNDREMOVE_EXPORT GifLabelWithPlayIcon : public GifLabel
{
    Q_OBJECT

public:
    explicit GifLabelWithPlayIcon(QWidget* parent = nullptr);
    ~GifLabelWithPlayIcon() override;

    QLabel* PlayLabel() const { return m_playLabel.data(); }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<QLabel> m_playLabel;
};

// One card of the guide: a step's head, caption, instruction text (with inline icons, drawn brighter
// while the card is highlighted) and its animation.
class TIRVANEBACKGROUNDREMOVE_EXPORT GuideInfoTipWidget : public QFrame
{
    Q_OBJECT

public:
    explicit GuideInfoTipWidget(QWidget* parent = nullptr);
    ~GuideInfoTipWidget() override;

    void SetText(const QString& head, const QString& caption, const QString& info,
                 const QString& highlightedInfo);
    void UpdateInfoText(bool highlighted);
    void SetGifPath(const QString& path);
    void ActivateBacklight(bool on);
    bool BacklightIsActive() const { return m_highlighted; }
    void SetStyleProperty(const QString& state);

    QLabel* HeadLabel() const { return m_head; }
    QLabel* CaptureLabel() const { return m_caption; }
    QLabel* InfoLabel() const { return m_info; }
    GifLabelWithPlayIcon* Gif() const { return m_gif; }

signals:
    void backlightActivated(bool on);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_head = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_info = nullptr;
    GifLabelWithPlayIcon* m_gif = nullptr;
    QString m_normalText;
    QString m_highlightedText;
    bool m_highlighted = false;
};

// The guide of the background-removal tool: three cards, one per step, over the widget it covers, with
// "I understand" and a close button. It reports itself on GUIDE_WIDGET_ACTIVATED while shown; a key, a
// focus loss or either button closes it.
class TIRVANEBACKGROUNDREMOVE_EXPORT GuideWidget : public QFrame
{
    Q_OBJECT

public:
    explicit GuideWidget(QWidget* parent);
    ~GuideWidget() override;

    // Shows the guide with the card of step (0 to 2; negative: none) highlighted; without closeAvailable
    // the close controls are held back for 3000 ms.
    void show(int step, bool closeAvailable);
    void ForceActivateBacklight(int step);
    void SetCloseAvailable(bool available);
    void UpdateText();

    const QList<GuideInfoTipWidget*>& Cards() const { return m_cards; }
    QToolButton* CloseButton() const { return m_closeButton; }
    QToolButton* UnderstandButton() const { return m_understandButton; }
    QLabel* Title() const { return m_title; }

signals:
    void closed();
    void setActivated(bool value);

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Retranslate();

    QList<GuideInfoTipWidget*> m_cards;
    QToolButton* m_closeButton = nullptr;
    QToolButton* m_understandButton = nullptr;
    QLabel* m_title = nullptr;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
