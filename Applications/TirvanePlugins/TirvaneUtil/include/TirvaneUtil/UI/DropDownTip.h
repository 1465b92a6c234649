#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>
#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {

// A message strip at the top of an area of a tool panel: a translatable text (and optionally an
// image) shown for a time or until hidden. It hides and deletes itself when the open document is about
// to be replaced, so owners hold it through a QPointer.
class TIRVANEUTIL_EXPORT DropDownTip : public QFrame
{
    Q_OBJECT

public:
    enum ShowModeFlag : int
    {
        AddStretch = 1,  // a stretch after the tip keeps it at the top of the area
        ShowImage = 2,   // "imgLabel" is shown
    };
    using ShowMode = int;

    // Appends the tip, hidden, to the parent's layout (a box layout; a new vertical one when it has
    // none).
    explicit DropDownTip(QWidget* parent);
    ~DropDownTip() override;

    // Shows the text (translated in the context) for the duration in milliseconds; 0 keeps it until
    // hidden.
    void ShowHeaderTip(const QString& context, const QString& sourceText, ShowMode mode, int durationMs);
    void Hide();

public slots:
    void OnResetWorkspaceController();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
