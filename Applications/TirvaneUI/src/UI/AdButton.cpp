/*
 * Runs a news button whose picture, texts and show mode come from a downloaded configuration.
 * AdButton owns a Configurer, which reads the configuration and calls back through
 * IAdButtonConfigurable to show, hide or repaint the button. A click leads to Run, which opens the
 * page and, in the Once mode, records the click so that the button stays away for that revision.
 * The button is not shown until the deferred part of SetUrl has run, whatever the configuration
 * says before that.
 */
#include <TirvaneUI/UI/AdButton.h>

#include "ui_AdButton.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Actions/InternetConnection.h>
#include <AppFrame/Application/Application.h>
#include <AppFrame/Links/ILinksManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Threading/AsyncService.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <atomic>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString ADBUTTON_RESOURCE_TYPE = QStringLiteral("ad_button");
const char* const AD_BUTTON_CONTEXT = "Zelbor::Tirvane::AdButton";

// The picture is a strip of four 73-pixel states: normal, hover, pressed, disabled.
const QString STYLE_TEMPLATE = QStringLiteral(
    "Zelbor--Tirvane--AdButton #btn { min-width : 73px; max-width : 73px; min-height : 76px; "
    "max-height : 76px; padding-top : 19px; border :none; border-image: url('%1') 0 219 0 0 repeat; }\n"
    "Zelbor--Tirvane--AdButton #btn:hover { border-image: url('%1') 0 146 0 73 repeat; }\n"
    "Zelbor--Tirvane--AdButton #btn:pressed { border-image: url('%1') 0 73 0 146 repeat; }\n"
    "Zelbor--Tirvane--AdButton #btn:disabled { border-image: url('%1') 0 0 0 219 repeat; }\n");

// Fills a language-to-text map from an object keyed by the interface's languages.
class TranslationParser : public RudidUtil::ISerializable
{
public:
    explicit TranslationParser(std::map<std::string, QString>& texts) : m_texts(texts) {}

    const std::string& GetClassId() const override
    {
        static const std::string id = "translation";
        return id;
    }
    void Serialize(const SP<RudidUtil::ISerializer>&) const override {}
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        App::Application* application = FindApplication();
        if (!serializer || !application || !application->GetLookAndFeel())
            return;
        // Only the interface's own languages are looked up, so other keys are ignored. An empty or
        // absent text leaves any earlier entry in place, and "New|tools" becomes two lines.
        for (const std::string& code : application->GetLookAndFeel()->GetAvailableLocales()) {
            const std::string text = serializer->ReadString(code, std::string());
            if (!text.empty())
                m_texts[code] = QString::fromUtf8(text.c_str()).replace(QLatin1Char('|'), QLatin1Char('\n'));
        }
    }

private:
    // A reference, not a copy: the map has to outlive the parser.
    std::map<std::string, QString>& m_texts;
};

// The locale code must match a key exactly; otherwise the built-in text is used.
QString GetTranslated(const std::map<std::string, QString>& texts, const QString& fallback)
{
    App::Application* application = FindApplication();
    if (application && application->GetLookAndFeel()) {
        const auto it = texts.find(application->GetLookAndFeel()->GetCurrentLocale());
        if (it != texts.end())
            return it->second;
    }
    return fallback;
}

std::shared_ptr<App::ISettingsManager> AdPreferences()
{
    App::Application* application = FindApplication();
    return application ? application->GetSettingsManager() : nullptr;
}

}  // namespace

IAdButtonConfigurable::~IAdButtonConfigurable() = default;

// ---- Configurer

AdButton::Configurer::Configurer(IAdButtonConfigurable& configurable, QObject* owner)
    : m_configurable(configurable),
      m_owner(owner),
      m_internetCheck([] { return App::IsInternetConnectionAvailable(); })
{
}

AdButton::Configurer::~Configurer() = default;

// The revision is part of the key: a click on revision 3 is stored under "AdClicked3", so revision
// 4 is shown again.
std::string AdButton::Configurer::ClickedKey(int revision)
{
    return "AdClicked" + std::to_string(revision);
}

void AdButton::Configurer::SetUrl(int urlKey)
{
    m_urlKey = urlKey;
}

void AdButton::Configurer::SetInternetCheck(InternetCheck check)
{
    m_internetCheck = std::move(check);
}

void AdButton::Configurer::Config()
{
    const QString path = GetConfigPath(ADBUTTON_RESOURCE_TYPE);
    bool parsed = false;
    if (!path.isEmpty()) {
        try {
            parsed = RudidUtil::Config::BaseConfig().Parse(*this, std::string(), path.toUtf8().toStdString(),
                                                           false);
        } catch (const std::exception& error) {
            LOG(WARNING) << "The what's-new configuration is not usable: " << error.what();
        }
    }
    // No file, a failed parse and an exception all end here, so the button gets a mode even
    // without a usable configuration.
    if (!parsed)
        Configure(Once);
}

// Repeats the last mode without reading the configuration again. SetUrl needs this because an
// earlier Configure could not show the button yet.
void AdButton::Configurer::Reapply()
{
    Configure(m_mode);
}

void AdButton::Configurer::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializerCollection> items =
        serializer ? serializer->GetCollection("items") : SP<const RudidUtil::ISerializerCollection>();
    // Just the first item is used; "common" counts only when there are no items.
    if (items && items->Count() > 0) {
        ConfigItem(*items->At(0));
        return;
    }
    const SP<const RudidUtil::ISerializer> common = serializer ? serializer->GetChild("common") : nullptr;
    if (common)
        ConfigItem(*common);
    else
        Configure(Once);
}

void AdButton::Configurer::ConfigItem(const RudidUtil::ISerializer& item)
{
    // The revision is read before Configure below, since the Once mode looks up the click under
    // it. An item without one keeps the current revision.
    m_revision = item.ReadInt("revision", m_revision);
    ConfigTranslation(item);
    // Here the hash only decides whether there is a picture to fetch; its value is not compared.
    if (!item.ReadString("hash", std::string()).empty()) {
        const QString name = QString::fromUtf8(item.ReadString("name", std::string()).c_str());
        // The name becomes a file name and part of a style sheet.
        if (DownloadableResource::IsSimpleName(name)) {
            m_resource = std::make_unique<DownloadableResource>();
            m_resource->Init(name, QStringLiteral("png"), ADBUTTON_RESOURCE_TYPE);
            // The handler is set before the download starts, so a result that comes at once is not
            // lost.
            m_resource->SetDownloadHandler(
                [this](bool ok, const IDownloadableResourceInfo& resource) { ConfigImage(ok, resource); });
            m_resource->StartDownload(false);
        } else {
            LOG(WARNING) << "The what's-new picture \"" << name.toStdString() << "\" is not a simple name";
        }
    }
    const std::string show = item.ReadString("show", std::string());
    // A missing or unknown value falls to Once.
    Configure(show == "never" ? Never : show == "always" ? Always : Once);
}

void AdButton::Configurer::ConfigTranslation(const RudidUtil::ISerializer& item)
{
    TranslationParser text(m_text);
    item.ReadObject("text", text);
    TranslationParser tooltip(m_tooltip);
    item.ReadObject("tooltip", tooltip);
}

void AdButton::Configurer::ConfigImage(bool ok, const IDownloadableResourceInfo& resource)
{
    // A failed download leaves the button's present picture alone.
    if (ok)
        m_configurable.SetButtonImage(resource.GetFilePath());
}

void AdButton::Configurer::Configure(ShowMode mode)
{
    m_mode = mode;
    switch (mode) {
        case Never:
            m_configurable.Hide();
            break;
        case Always:
            // With true, Run stops after opening the page, so the click is not recorded and the
            // button remains.
            m_configurable.Configure(true);
            break;
        case Once: {
            const std::shared_ptr<App::ISettingsManager> preferences = AdPreferences();
            // Without a settings manager no click can be looked up, and the button is shown.
            if (preferences && preferences->GetBool(ClickedKey(m_revision), false))
                m_configurable.Hide();
            else
                m_configurable.Configure(false);
            break;
        }
    }
}

void AdButton::Configurer::Retranslate(QToolButton& button) const
{
    button.setText(GetTranslated(m_text, QCoreApplication::translate(AD_BUTTON_CONTEXT, "What's new?")));
    button.setToolTip(GetTranslated(
        m_tooltip, QCoreApplication::translate(AD_BUTTON_CONTEXT, "Open browser with Zelbor news")));
}

void AdButton::Configurer::Run(bool onlyOpen)
{
    App::Application* application = FindApplication();
    // A missing application is handled like a link that failed to open, only without an address in
    // the message.
    if (!application || !application->GetLinksManager()->OpenUrl(m_urlKey)) {
        // Nothing opened: the user is told so, and the button stays for another try.
        LOG(WARNING) << "The news page could not be opened";
        const QString address = application ? application->GetLinksManager()->GetUrl(m_urlKey) : QString();
        auto* parent = qobject_cast<QWidget*>(m_owner.data());
        auto* box = new Util::AlertBox(
            Util::AlertBox::Error, QCoreApplication::translate(AD_BUTTON_CONTEXT, "What's new?"),
            QCoreApplication::translate(AD_BUTTON_CONTEXT, "The news page could not be opened.") +
                (address.isEmpty() ? QString() : QStringLiteral("\n") + Util::EscapeForRichText(address)),
            QMessageBox::Ok, parent ? parent->window() : nullptr);
        box->setObjectName(QStringLiteral("newsNotOpenedBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    if (onlyOpen)
        return;

    auto service = std::make_shared<Util::AsyncService>();
    // The worker writes this flag and the completion reads it. Both hold a share, and the task
    // captures a copy of the check instead of this, so neither depends on the Configurer still
    // existing.
    auto reachable = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<Util::AsyncService::Task> task =
        service->post([reachable, check = m_internetCheck] { reachable->store(check && check()); });
    // The completion keeps the service alive until it has run; the button it reaches may be gone by then.
    auto keep = std::make_shared<std::shared_ptr<Util::AsyncService>>(service);
    const QPointer<QObject> owner = m_owner;
    const int revision = m_revision;
    // A plain pointer that does not keep the button alive. It may be used only after the owner
    // check in the completion, because owner and configurable are the same AdButton.
    IAdButtonConfigurable* configurable = &m_configurable;
    task->SetCompletion([keep, reachable, owner, revision, configurable] {
        // The service is released on this thread, after this turn: never by its own worker.
        QTimer::singleShot(0, QCoreApplication::instance(), [service = std::move(*keep)] {});
        // Opening the link does not prove that the page was reached. Without a connection the
        // click is not recorded, and the button stays for another try.
        if (!owner || !reachable->load())
            return;
        if (const std::shared_ptr<App::ISettingsManager> preferences = AdPreferences())
            preferences->SetBool(ClickedKey(revision), true);
        // The clicked button goes, its room stays: the tool bar beside it keeps its tools where they were.
        if (auto* frame = qobject_cast<QWidget*>(owner.data())) {
            QSizePolicy policy = frame->sizePolicy();
            // This has to be set before Hide, so that the layout does not close the gap when the
            // button goes.
            policy.setRetainSizeWhenHidden(true);
            frame->setSizePolicy(policy);
        }
        configurable->Hide();
    });
    service->run(task);
}

// ---- AdButton

AdButton::AdButton(QWidget* parent)
    : QFrame(parent), m_ui(new Ui_AdButton), m_configurer(std::make_unique<Configurer>(*this, this))
{
    // The widgets must exist before Config, which can call back into Configure and use btn at
    // once.
    m_ui->setupUi(this);
    m_configurer->Config();
    // The listener may be called after the button is destroyed; the guarded pointer is null by
    // then and the call does nothing.
    QPointer<AdButton> self(this);
    RegisterConfigListener(ADBUTTON_RESOURCE_TYPE, [self] {
        if (self)
            self->m_configurer->Config();
    });
}

AdButton::~AdButton() = default;

QToolButton* AdButton::GetButton() const
{
    return m_ui->btn;
}

void AdButton::SetUrl(int urlKey)
{
    m_configurer->SetUrl(urlKey);
    // Showing waits for the next turn of the event loop, when the caller has finished its own
    // setup. With this as the context, the call is dropped if the button is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_urlSet = true;
        m_configurer->Reapply();
    });
}

void AdButton::Configure(bool onlyOpen)
{
    // Configure runs several times, and without this each run would add a handler, so one click
    // would open the page repeatedly. It drops every connection from the inner button's signals,
    // including those made through GetButton.
    m_ui->btn->disconnect();
    connect(m_ui->btn, &QToolButton::clicked, this, [this, onlyOpen] { m_configurer->Run(onlyOpen); });
    m_configurer->Retranslate(*m_ui->btn);
    if (m_urlSet && !m_hiddenForRun)
        show();
}

void AdButton::Hide()
{
    // Once set, this flag keeps later Configure calls from showing the button, even if a newly
    // arrived configuration asks for it.
    m_hiddenForRun = true;
    hide();
}

void AdButton::SetButtonImage(const QString& path)
{
    // The new rules are appended, and of equally specific rules the last one wins, so a later
    // picture replaces an earlier one while the form's own style remains.
    m_ui->btn->setStyleSheet(m_ui->btn->styleSheet() + STYLE_TEMPLATE.arg(path));
}

void AdButton::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The texts are chosen by the current locale when they are set, so a language change has to
    // set them again.
    if (event->type() == QEvent::LanguageChange)
        m_configurer->Retranslate(*m_ui->btn);
}

}  // namespace Tirvane
}  // namespace Zelbor
