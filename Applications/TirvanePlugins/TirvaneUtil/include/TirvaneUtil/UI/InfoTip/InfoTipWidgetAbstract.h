#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string>

class QCheckBox;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class IToolTipProvider;

// The frameless help pop-up of a control: window set-up, close button, the "Don't show anymore" check box
// whose state is kept per tip in the preferences, the decision to show, the placement against an anchor
// and the close timer. The provider is asked afresh at every show; a provider that is a QObject closes the
// tip when it is destroyed and is asked nothing more.
class TIRVANEUTIL_EXPORT InfoTipWidgetAbstract : public QWidget
{
    Q_OBJECT

public:
    enum AnchorSide
    {
        AnchorBottom = 1,
        AnchorTop = 2,
        AnchorLeft = 4,
        AnchorRight = 8,
    };
    enum Placement
    {
        Inside = 0,
        Outside = 1,
    };

    InfoTipWidgetAbstract(IToolTipProvider* provider, QWidget* parent);
    ~InfoTipWidgetAbstract() override;

    // The sides of the anchor the tip is placed against, inside or outside it, moved back by the offset.
    int anchorSides = AnchorBottom | AnchorLeft;
    int placement = Outside;
    QPoint offset;
    // Closes the tip after this many milliseconds when above 0.
    int closeTimeoutMs = -1;

    // Names the tip and reloads its state under the new key.
    void setObjectName(const QString& name);
    // The class name, "_" and the object name when there is one, then "_" and the name.
    static std::string CreateSettingsName(QObject* object, const std::string& name);

    // Reads the don't-show state of the tip's key; returns the tip's settings name.
    virtual std::string ReloadState();
    virtual bool NotShow(bool showCheckbox) const;
    bool DontShowAnymore() const;
    // The preferences key of the don't-show state.
    std::string SettingsKey() const;
    IToolTipProvider* Provider() const;

public slots:
    virtual void show(bool showCheckbox);
    void show();

protected:
    virtual void PrepareShow(bool showCheckbox);
    virtual void PrepareUI(bool showCheckbox);
    virtual void UpdateText();
    void PrepareGeometry();
    void PreparePosition();
    void StartCloseTimer();
    std::string SettingsName();

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    IToolTipProvider* m_provider = nullptr;
    bool m_dontShowAnymore = false;
    QPointer<QWidget> m_anchorWidget;
    QTimer m_closeTimer;
    QCheckBox* m_checkBox = nullptr;
    QToolButton* m_closeButton = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
