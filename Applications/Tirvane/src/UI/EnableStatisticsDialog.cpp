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
const char* const EnableStatisticsDialog::DATE_FORMAT = "yyyyMMddHHmmss";

void Ui_EnableStatisticsDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("EnableStatisticsDialog"));
    dialog->resize(520, 236);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameClose = new QFrame(dialog);
    frameClose->setObjectName(QStringLiteral("frameClose"));
    frameClose->setMinimumHeight(20);
    frameClose->setMaximumHeight(20);
    frameClose->setLineWidth(1);
    horizontalLayout = new QHBoxLayout(frameClose);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 6, 6, 0);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    toolButtonClose = new QToolButton(frameClose);
    toolButtonClose->setObjectName(QStringLiteral("toolButtonClose"));
    toolButtonClose->setMinimumHeight(14);
    toolButtonClose->setMaximumHeight(14);
    horizontalLayout->addWidget(toolButtonClose);
    verticalLayout->addWidget(frameClose);

    layoutImage = new QHBoxLayout();
    layoutImage->setObjectName(QStringLiteral("layoutImage"));
    layoutImage->setSpacing(0);
    {
        const QMargins margins = layoutImage->contentsMargins();
        layoutImage->setContentsMargins(margins.left(), margins.top(), margins.right(), 17);
    }
    labelImage = new QLabel(dialog);
    labelImage->setObjectName(QStringLiteral("labelImage"));
    labelImage->setAlignment(Qt::AlignCenter);
    layoutImage->addWidget(labelImage);
    verticalLayout->addLayout(layoutImage);

    frameHead = new QFrame(dialog);
    frameHead->setObjectName(QStringLiteral("frameHead"));
    frameHead->setMinimumHeight(37);
    frameHead->setMaximumHeight(37);
    layoutHead = new QHBoxLayout(frameHead);
    layoutHead->setObjectName(QStringLiteral("layoutHead"));
    layoutHead->setSpacing(0);
    layoutHead->setContentsMargins(0, 0, 0, 0);
    labelHead = new QLabel(frameHead);
    labelHead->setObjectName(QStringLiteral("labelHead"));
    QFont headFont(QStringLiteral("Verdana"));
    headFont.setPointSize(18);
    labelHead->setFont(headFont);
    labelHead->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layoutHead->addWidget(labelHead);
    verticalLayout->addWidget(frameHead);

    frameMessage = new QFrame(dialog);
    frameMessage->setObjectName(QStringLiteral("frameMessage"));
    frameMessage->setMinimumHeight(75);
    frameMessage->setMaximumHeight(75);
    layoutMessage = new QHBoxLayout(frameMessage);
    layoutMessage->setObjectName(QStringLiteral("layoutMessage"));
    layoutMessage->setSpacing(0);
    layoutMessage->setContentsMargins(34, 0, 34, 0);
    labelMessage = new QLabel(frameMessage);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    QFont messageFont(QStringLiteral("Verdana"));
    messageFont.setPointSize(12);
    messageFont.setKerning(true);
    labelMessage->setFont(messageFont);
    labelMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labelMessage->setWordWrap(true);
    // The design-time text; the dialog replaces it with the edition's product name.
    labelMessage->setText(QStringLiteral(
        "Allow Zelbor Glimmora to send us anonymous data about how you use the program. This data does not "
        "contain any personally identifiable information and is only used for improving our software."));
    layoutMessage->addWidget(labelMessage);
    verticalLayout->addWidget(frameMessage);

    layoutOk = new QHBoxLayout();
    layoutOk->setObjectName(QStringLiteral("layoutOk"));
    layoutOk->setSpacing(0);
    {
        const QMargins margins = layoutOk->contentsMargins();
        layoutOk->setContentsMargins(margins.left(), margins.top(), margins.right(), 20);
    }
    toolButtonOk = new QToolButton(dialog);
    toolButtonOk->setObjectName(QStringLiteral("toolButtonOk"));
    layoutOk->addWidget(toolButtonOk);
    verticalLayout->addLayout(layoutOk);

    retranslateUi(dialog);
    QObject::connect(toolButtonOk, &QToolButton::clicked, dialog, &QDialog::accept);
    QObject::connect(toolButtonClose, &QToolButton::clicked, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_EnableStatisticsDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("EnableStatisticsDialog", "Dialog"));
    toolButtonClose->setText(QString());
    labelHead->setText(QCoreApplication::translate("EnableStatisticsDialog", "Help us improve!"));
    toolButtonOk->setText(QCoreApplication::translate("EnableStatisticsDialog", "Allow"));
}

EnableStatisticsDialog::EnableStatisticsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui_EnableStatisticsDialog>())
{
    m_ui->setupUi(this);
    m_ui->labelHead->setText(
        QStringLiteral("<p style=\"line-height:83%\">%1<p>").arg(tr("Help us improve!")));
    m_ui->labelMessage->setWordWrap(true);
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
    if (counter > MAX_COUNTER_BEFORE)
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    const std::string stored = settings->GetString(KEY_DATE, std::string());
    if (!stored.empty()) {
        try {
            // An unparsable date gives an invalid date, whose distance counts as 0 days: no prompt.
            const QDateTime last = QDateTime::fromString(QString::fromUtf8(stored.c_str()), DATE_FORMAT);
            if (last.daysTo(now) < MIN_DAYS)
                return false;
        } catch (const std::exception& exception) {
            LOG(WARNING) << "The date of the last statistics prompt is not readable: " << exception.what();
        }
    }

    settings->SetInt(KEY_COUNTER, counter + 1);
    settings->SetString(KEY_DATE, now.toString(DATE_FORMAT).toUtf8().toStdString());

    bool accepted = false;
    {
        EnableStatisticsDialog dialog(parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        settings->SetBool(App::ISettingsManager::KEY_STATISTICS, true);
    return true;
}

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
