#pragma once

#include <Tirvane/TirvaneExport.h>
#include <Tirvane/UI/Ui_EnableStatisticsDialog.h>

#include <QDialog>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

// The small frameless prompt that asks the user to allow anonymous usage statistics. The check decides
// whether to ask (statistics off, the installation four weeks old, asked at most twice, four weeks
// apart) and stores the answer in the product preferences.
class TIRVANE_EXPORT EnableStatisticsDialog : public QDialog
{
    Q_OBJECT

public:
    // Product preferences of the check: how often the prompt was shown and when it was shown last
    // (local time in DATE_FORMAT).
    static const std::string KEY_COUNTER;  // "sendStatisticsCheckEnabledCounter"
    static const std::string KEY_DATE;     // "sendStatisticsCheckEnabledDate"
    static const char* const DATE_FORMAT;  // "yyyyMMddHHmmss"
    // Days the installation must have run, and days between two prompts.
    static const int MIN_DAYS = 28;
    // The prompt is shown while the counter is at most this.
    static const int MAX_COUNTER_BEFORE = 1;

    explicit EnableStatisticsDialog(QWidget* parent);
    ~EnableStatisticsDialog() override;

    // Shows the prompt modally on the parent (may be null) when it is due, and switches statistics on in
    // the preferences when the user allows them. Returns whether the prompt was shown.
    static bool CheckTrackStatisticsEnabled(QWidget* parent);

    const Ui_EnableStatisticsDialog& Form() const { return *m_ui; }

protected:
    // Return and Enter allow, Escape declines; other keys do nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_EnableStatisticsDialog> m_ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
