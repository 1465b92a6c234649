#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/IAdButtonConfigurable.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include <FormatInfo/Config/IParserConfigBase.h>

#include <QFrame>
#include <QPointer>
#include <QScopedPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QToolButton;
class Ui_AdButton;

namespace Zelbor {
namespace Tirvane {

// The what's-new button of the top bar. What it shows, how often and with which picture comes from the
// downloadable configuration "ad_button": hidden ("never"), always shown, or shown until a click that
// reaches the internet is recorded for the configuration's revision ("once", also without a usable
// configuration). A click opens the news page of its URL key.
class TIRVANEUI_EXPORT AdButton : public QFrame, public IAdButtonConfigurable
{
    Q_OBJECT

public:
    enum ShowMode
    {
        Never = 0,
        Once = 1,
        Always = 2,
    };

    // Reads the configuration and applies it; later versions of it are applied as they arrive.
    class TIRVANEUI_EXPORT Configurer : public RudidUtil::Config::IParserConfigBase
    {
    public:
        using InternetCheck = std::function<bool()>;

        Configurer(IAdButtonConfigurable& configurable, QObject* owner);
        ~Configurer() override;

        void SetUrl(int urlKey);
        // Reads the configuration file and applies it.
        void Config();
        // Applies the mode chosen last again.
        void Reapply();
        void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
        // Opens the page; unless onlyOpen, records the click once the internet is found reachable.
        void Run(bool onlyOpen);
        void Retranslate(QToolButton& button) const;
        void SetInternetCheck(InternetCheck check);

        int GetRevision() const { return m_revision; }
        int GetUrl() const { return m_urlKey; }
        // The preference that records a click for a revision.
        static std::string ClickedKey(int revision);

    private:
        void Configure(ShowMode mode);
        void ConfigItem(const RudidUtil::ISerializer& item);
        void ConfigTranslation(const RudidUtil::ISerializer& item);
        void ConfigImage(bool ok, const IDownloadableResourceInfo& resource);

        IAdButtonConfigurable& m_configurable;
        // Guards the completion of a click's internet check: the button may go meanwhile.
        QPointer<QObject> m_owner;
        int m_revision = 0;
        std::unique_ptr<DownloadableResource> m_resource;
        std::map<std::string, QString> m_text;
        std::map<std::string, QString> m_tooltip;
        int m_urlKey = 0;
        ShowMode m_mode = Once;
        InternetCheck m_internetCheck;
    };

    explicit AdButton(QWidget* parent = nullptr);
    ~AdButton() override;

    // Stores the link of the news page. The mode applies again on the next turn of the event loop, so a
    // caller's hide right after this call does not outlast it (Hide does).
    void SetUrl(int urlKey);
    int GetUrl() const { return m_configurer->GetUrl(); }

    void Configure(bool onlyOpen) override;
    void Hide() override;
    void SetButtonImage(const QString& path) override;

    Configurer& GetConfigurer() const { return *m_configurer; }
    QToolButton* GetButton() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QScopedPointer<Ui_AdButton> m_ui;
    std::unique_ptr<Configurer> m_configurer;
    bool m_hiddenForRun = false;
    bool m_urlSet = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
