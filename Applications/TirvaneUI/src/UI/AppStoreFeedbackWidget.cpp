/*
 * Offers a button for rating the product: a click asks the application's links manager to open the
 * store's review page, and a language change rewrites the texts of the generated form.
 */
#include <TirvaneUI/UI/AppStoreFeedbackWidget.h>

#include "ui_AppStoreFeedbackWidget.h"

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Links/ILinksManager.h>

#include <PathHelper/URLKeys.h>

#include <glog/logging.h>

#include <QEvent>

namespace Zelbor {
namespace Tirvane {

AppStoreFeedbackWidget::AppStoreFeedbackWidget(QWidget* parent) : QFrame(parent), m_ui(new Ui_AppStoreFeedbackWidget)
{
    m_ui->setupUi(this);
    connect(m_ui->rateButton, &QPushButton::clicked, this, &AppStoreFeedbackWidget::OnRate);
}

AppStoreFeedbackWidget::~AppStoreFeedbackWidget() = default;

void AppStoreFeedbackWidget::OnRate()
{
    // The store's review page of the product; the strip stays as it is.
    App::Application* application = FindApplication();
    // A missing application is treated like a failed opening: the short-circuit keeps the null
    // pointer from being used, and both end in the same log warning.
    if (!application || !application->GetLinksManager()->OpenUrl(URLKeys::REVIEW_FOR_APPSTORE_URL))
        LOG(WARNING) << "The store's review page could not be opened";
}

void AppStoreFeedbackWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
