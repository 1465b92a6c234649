#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The process-wide filter that gives registered widgets what style sheets cannot: a hover look shared by
// a button and its group (the "hover" property, dropped when the button is clicked) and an opacity effect
// while a widget is disabled. A registration lasts until the widget is destroyed.
class TIRVANEUTIL_EXPORT StyleFix : public QObject
{
public:
    struct StyleSettings
    {
        bool hoverTracked = false;
        bool opacityTracked = false;
        double opacity = 0.0;
        QString group;
    };

    explicit StyleFix(QObject* parent);

    static StyleFix* Instance();

    // Registers a button for hover tracking; an empty group means the button alone. Other widgets are
    // ignored.
    void TrackHover(QPointer<QWidget> widget, const QString& group);
    // Registers a widget for dimming to the opacity while it is disabled.
    void TrackOpacity(QPointer<QWidget> widget, double opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StyleSettings& AddWidget(QPointer<QWidget> widget);
    void SetProperty(QPointer<QWidget> widget, const StyleSettings& settings, const QString& value,
                     const char* property);
    bool ApplyOpacity(QWidget* widget, const StyleSettings& settings);

    // Keyed by the widget's identity; an entry goes when its widget is destroyed.
    std::map<const QWidget*, StyleSettings> m_settings;
    std::map<QString, std::vector<QPointer<QWidget>>> m_groups;
};

}  // namespace Tirvane
}  // namespace Zelbor
