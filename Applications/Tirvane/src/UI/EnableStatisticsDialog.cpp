/*
 * Asks the user for permission to send usage statistics, a limited number of times and with days
 * between the prompts. CheckTrackStatisticsEnabled is the way in: it tests whether a prompt is
 * due, records it, runs the dialog modally and stores a yes in the product settings. The dialog
 * itself builds its texts and turns keys into an answer.
 */
#include <Tirvane/UI/EnableStatisticsDialog.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <glog/logging.h>

#include <exception>

namespace Zelbor {
namespace Tirvane {

const std::string EnableStatisticsDialog::KEY_COUNTER = "sendStatisticsCheckEnabledCounter";
const std::string EnableStatisticsDialog::KEY_DATE = "sendStatisticsCheckEnabledDate";
// Used both to write and to read the date of the last prompt, so a change here makes the dates
// already stored unparsable.
const char* const EnableStatisticsDialog::DATE_FORMAT = "yyyyMMddHHmmss";

EnableStatisticsDialog::EnableStatisticsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui_EnableStatisticsDialog>())
{
    m_ui->setupUi(this);
    m_ui->labelHead->setText(
        QStringLiteral("<p style=\"line-height:83%\">%1<p>").arg(tr("Help us improve!")));
    m_ui->labelMessage->setWordWrap(true);
    // The name is looked up in the translation context of the main window, not of this dialog.
    const QString productName = QCoreApplication::translate(
        "MainWindow",
        StyleProvider::Option(StyleProvider::StatisticsProductName).toString().toUtf8().constData());
    m_ui->labelMessage->setText(
        QStringLiteral("<p style=\"line-height:130%\">%1<p>")
            .arg(tr("Allow %1 to send us anonymous data about how you use the program. This data does not "
                    "contain any personally identifiable information and is only used for improving our "
                    "software.")
                     .arg(productName)));
    m_ui->toolButtonOk->setFocus(Qt::OtherFocusReason);
}

EnableStatisticsDialog::~EnableStatisticsDialog() = default;

// Returns whether the prompt was shown, not whether the user agreed: a refusal gives true as well.
bool EnableStatisticsDialog::CheckTrackStatisticsEnabled(QWidget* parent)
{
    App::Application& application = GetApplication();
    const std::shared_ptr<App::ISettingsManager> settings = application.GetProductSettingsManager();
    if (!settings)
        return false;
    if (settings->GetBool(App::ISettingsManager::KEY_STATISTICS, App::ISettingsManager::DEFAULT_STATISTICS))
        return false;
    if (application.GetDaysPassed() < MIN_DAYS)
        return false;
    const int counter = settings->GetInt(KEY_COUNTER, 0);
    // The count starts at 0 and the comparison is strict: with a limit of 2 the counts 0, 1 and 2
    // pass, which allows three prompts.
    if (counter > MAX_COUNTER_BEFORE)
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    const std::string stored = settings->GetString(KEY_DATE, std::string());
    if (!stored.empty()) {
        try {
            // An unparsable date gives an invalid date, whose distance counts as 0 days: no prompt.
            const QDateTime last = QDateTime::fromString(QString::fromUtf8(stored.c_str()), DATE_FORMAT);
            // daysTo counts changes of date, not spans of 24 hours: from 23:00 to 01:00 the next
            // morning is one day.
            if (last.daysTo(now) < MIN_DAYS)
                return false;
        } catch (const std::exception& exception) {
            LOG(WARNING) << "The date of the last statistics prompt is not readable: " << exception.what();
        }
    }

    // Recorded before the dialog opens, so a prompt that the end of the process cuts short counts
    // too.
    settings->SetInt(KEY_COUNTER, counter + 1);
    settings->SetString(KEY_DATE, now.toString(DATE_FORMAT).toUtf8().toStdString());

    bool accepted = false;
    {
        EnableStatisticsDialog dialog(parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // A refusal leaves the setting as it was; the question can come again until the counter passes
    // its limit.
    if (accepted)
        settings->SetBool(App::ISettingsManager::KEY_STATISTICS, true);
    return true;
}

// QDialog's own key handling, with its search for a default button, is not called: Return and
// Enter accept whichever child let the key through.
void EnableStatisticsDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            break;
        case Qt::Key_Escape:
            reject();
            break;
        default:
            event->ignore();
            break;
    }
}

void EnableStatisticsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
