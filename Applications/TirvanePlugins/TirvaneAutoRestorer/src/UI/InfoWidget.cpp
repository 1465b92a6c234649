/*
 * Shows a closable box of advice lines, at most once per object and not at all if its stored "do
 * not show" flag was set when first read. SetData copies the advice and calls ReloadState, which
 * reads the flag once and builds or retexts the lines. The object name is part of the flag's key,
 * so set it before the first SetData, and call SetData before show.
 */
#include <TirvaneAutoRestorer/UI/InfoLabel.h>
#include <TirvaneAutoRestorer/UI/InfoWidget.h>

#include "Ui_InfoWidgets.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <QCoreApplication>
#include <QEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

namespace {

const char* const ADVICE_CONTEXT = "Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget";
const std::string DONT_SHOW = "infoWidgetDontShowAnymore";

// Null when there is no application object or it is not an App::Application; callers then store
// nothing and take the flag as unset.
std::shared_ptr<App::ISettingsManager> Preferences()
{
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    return application ? application->GetSettingsManager() : nullptr;
}

}  // namespace

InfoWidget::InfoWidget(QWidget* parent) : QFrame(parent), m_ui(std::make_unique<Ui_InfoWidget>())
{
    m_ui->setupUi(this);
    connect(m_ui->closeButton, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_ui->checkBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (const auto preferences = Preferences())
            preferences->SetBool(DontShowKey(), checked);
    });
    // An explicit hide keeps the box hidden when its parent is shown; only a call to show on the
    // box itself brings it up.
    hide();
}

InfoWidget::~InfoWidget() = default;

// An object named "infoWidget" with suffix "X" gives "<class name>_infoWidget_X"; without an
// object name it gives "<class name>_X".
std::string InfoWidget::CreateSettingsName(const QObject& object, const std::string& suffix)
{
    std::string name = object.metaObject()->className();
    if (!object.objectName().isEmpty())
        name += "_" + object.objectName().toStdString();
    return name + "_" + suffix;
}

std::string InfoWidget::DontShowKey() const
{
    return RudidUtil::Settings::Name(DONT_SHOW, DovizIded::Settings::VALUE,
                                     CreateSettingsName(*this, metaObject()->className()));
}

void InfoWidget::SetData(const std::vector<std::string>& advice)
{
    // Skips the copy when the caller passes the member itself.
    if (&advice != &m_advice)
        m_advice = advice;
    ReloadState();
}

void InfoWidget::RemoveLines()
{
    // takeAt hands over the item but not its widget's deletion, so both are deleted here; it
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_ui->infoLabelLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void InfoWidget::ReloadState()
{
    if (!m_stateRead) {
        // Read here rather than in the constructor, because the owner gives the object its final
        // name only after construction.
        const auto preferences = Preferences();
        m_shown = preferences && preferences->GetBool(DontShowKey(), false);
        m_stateRead = true;
    }
    // The lines follow the advice list; a list of another length makes them anew.
    if (m_ui->infoLabelLayout->count() != static_cast<int>(m_advice.size())) {
        RemoveLines();
        for (const std::string& advice : m_advice) {
            m_ui->infoLabelLayout->addWidget(
                new InfoLabel(QCoreApplication::translate(ADVICE_CONTEXT, advice.c_str()), this));
        }
        return;
    }
    // With an equal count, the existing lines just get new text, which also serves a language
    // change.
    for (int i = 0; i < m_ui->infoLabelLayout->count(); ++i) {
        if (auto* line = qobject_cast<InfoLabel*>(m_ui->infoLabelLayout->itemAt(i)->widget()))
            line->SetText(
                QCoreApplication::translate(ADVICE_CONTEXT, m_advice[static_cast<std::size_t>(i)].c_str()));
    }
}

void InfoWidget::show()
{
    if (m_shown)
        return;
    m_shown = true;
    QFrame::show();
}

void InfoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        ReloadState();
    }
    QFrame::changeEvent(event);
}

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
