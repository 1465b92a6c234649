#pragma once

#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetBase.h>

namespace Zelbor {
namespace Tirvane {

// An info tip that follows its parent: it shows itself the first time the parent becomes visible (once
// per settings name in a process, unless alwaysCheckParent), marks a highlight widget while visible, and
// waits while the main window is inactive. A show-once tip ticks its check box when it hides.
class TIRVANEUTIL_EXPORT InfoTipWidget : public InfoTipWidgetBase
{
    Q_OBJECT

public:
    InfoTipWidget(IToolTipProvider* provider, QWidget* parent, QWidget* highlightWidget = nullptr,
                  bool watchParent = true, bool showOnce = false);
    ~InfoTipWidget() override;

    // Lets a tip whose settings name was already shown appear again.
    bool alwaysCheckParent = false;

    std::string ReloadState() override;
    void ActivateAutoShow();
    bool ShownBefore() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void parentShownFirstTime();
    void hidden();

public slots:
    void show(bool showCheckbox) override;
    void onCheckParentVisibility();

protected:
    void PrepareShow(bool showCheckbox) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_highlightWidget;
    bool m_autoShow = true;
    bool m_shownBefore = false;
    bool m_showOnce = false;
    QMetaObject::Connection m_waitForActive;
};

// A tip placed at an anchor chosen just before showing; shown once per instance unless shown without the
// check box, and hidden when the keyboard focus moves to a widget without the empty-named property.
class TIRVANEUTIL_EXPORT InfoTipWidgetOnceShow : public InfoTipWidgetBase
{
    Q_OBJECT

public:
    static const std::string IGNORE_FOCUS_CHANGED_PROPERTY;

    InfoTipWidgetOnceShow(IToolTipProvider* provider, QWidget* parent);

    void SetAncorWidget(QWidget* anchor);

protected:
    void PrepareShow(bool showCheckbox) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
