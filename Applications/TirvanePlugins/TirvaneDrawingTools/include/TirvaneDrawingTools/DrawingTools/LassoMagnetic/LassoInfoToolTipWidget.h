#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QFrame>

#include <string>

class Ui_LassoInfoToolTipWidget;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The one-time hint of the magnetic lasso near the bottom-right corner of the document view. Once shown
// it is remembered in the preferences and never shown again; it takes no focus and no mouse input and
// hides itself after 7 seconds.
class TIRVANEDRAWINGTOOLS_EXPORT LassoInfoToolTipWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int HIDE_AFTER_MS = 7000;
    static constexpr int CORNER_DISTANCE = 25;

    explicit LassoInfoToolTipWidget(QWidget* parent);
    ~LassoInfoToolTipWidget() override;

    void ReloadState();
    void setObjectName(const QString& name);
    std::string GetSettingsName() const;
    bool WasShown() const { return m_shown; }

public slots:
    void show();

private:
    std::string SettingsKey() const;

    Ui_LassoInfoToolTipWidget* m_ui;
    bool m_shown = false;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
