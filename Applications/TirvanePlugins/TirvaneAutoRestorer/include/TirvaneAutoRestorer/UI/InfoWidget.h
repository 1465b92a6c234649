#pragma once

#include <TirvaneAutoRestorer/TirvaneAutoRestorerExport.h>

#include <QFrame>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

class Ui_InfoWidget;

// The restoration panel's information box: advice lines, a close button and "Do not show", whose state
// is kept in the preferences store. The box shows at most once while the program runs, and never after
// "Do not show" was turned on.
class TIRVANEAUTORESTORER_EXPORT InfoWidget : public QFrame
{
    Q_OBJECT

public:
    explicit InfoWidget(QWidget* parent = nullptr);
    ~InfoWidget() override;

    // The advice (translation keys): the lines are made anew when their number changes.
    void SetData(const std::vector<std::string>& advice);
    void ReloadState();
    // The object's class name, "_" and its name when it has one, "_" and the suffix.
    static std::string CreateSettingsName(const QObject& object, const std::string& suffix);
    // The preferences key of "Do not show".
    std::string DontShowKey() const;

public slots:
    void show();

protected:
    void changeEvent(QEvent* event) override;

private:
    void RemoveLines();

    std::unique_ptr<Ui_InfoWidget> m_ui;
    bool m_shown = false;
    bool m_stateRead = false;
    std::vector<std::string> m_advice;
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
