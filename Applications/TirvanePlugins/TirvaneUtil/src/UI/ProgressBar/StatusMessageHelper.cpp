/*
 * Hands out status messages from a JSON config, chosen for the current tool and interface
 * language. Construction only puts the config file in place; the first GetMessage parses it, and
 * the parsed node is kept so that a change of tool rebuilds the list without reading the file
 * again. A locale change or a call from the config provider parses afresh. GetMessage walks the
 * list with a cursor and shuffles it whenever the cursor wraps.
 */
#include <TirvaneUtil/UI/ProgressBar/StatusMessageHelper.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <PathHelper/ResourcePaths.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Application/ResourcesPath.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <EditCore/Tools/IToolsId.h>
#include <EditCore/Tools/SerializeNames.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

const QString StatusMessageHelper::BUNDLE_CONFIG_NAME = QStringLiteral("ProgressBarMessages");
const QString StatusMessageHelper::APPDATA_CONFIG_NAME = QStringLiteral("progress_bar_messages");
const QString StatusMessageHelper::EXT = QStringLiteral(".json");

namespace StatusMessageDetail {

const std::string PLUGINS = "plugins";
const std::string TEXT = "text";

// Null when there is no application object, so callers need a fallback.
std::shared_ptr<App::ILookAndFeelManager> LookAndFeel()
{
    auto* application = FindApplication();
    return application ? application->GetLookAndFeel() : nullptr;
}

}  // namespace StatusMessageDetail

class StatusMessageHelper::Impl : public RudidUtil::Config::IParserConfigBase,
                                  public App::ILookAndFeelObserver
{
public:
    explicit Impl(std::function<void(int&)> requestToolId) : m_requestToolId(std::move(requestToolId))
    {
        QString configs;
        try {
            // If this throws, m_filePath stays empty, ParseMessages finds no file, and GetMessage
            // returns empty strings.
            configs = QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Configs));
        } catch (const std::exception& e) {
            LOG(WARNING) << "No folder for the status messages: " << e.what();
            return;
        }
        m_filePath = QDir::fromNativeSeparators(configs + QLatin1Char('/') + APPDATA_CONFIG_NAME + EXT);
        // A file already in place is left alone, so a newer downloaded config is not replaced by
        // the shipped one. The folder is made first because QFile::copy does not create it.
        if (!QFileInfo(m_filePath).isFile()) {
            QDir().mkpath(QFileInfo(m_filePath).absolutePath());
            const QString shipped = QString::fromStdString(App::GetPathToResources().utf8string()) +
                                    QDir::separator() + BUNDLE_CONFIG_NAME + EXT;
            QFile::copy(shipped, m_filePath);
        }
    }

    void ParseMessages()
    {
        if (!QFileInfo(m_filePath).isFile()) {
            LOG(WARNING) << "Config file " << m_filePath.toStdString() << " doesn't exists";
            return;
        }
        try {
            // Deserialize throws before it assigns m_plugins, so a config without the required
            // node leaves the earlier messages in use.
            RudidUtil::Config::BaseConfig().Parse(*this, std::string(), m_filePath.toStdString(), true);
        } catch (const std::exception& e) {
            LOG(ERROR) << boost::diagnostic_information(e, true);
        }
    }

    void Deserialize(const SP<const RudidUtil::ISerializer>& root) override
    {
        const SP<const RudidUtil::ISerializer> plugins =
            root ? root->GetChild(StatusMessageDetail::PLUGINS) : nullptr;
        if (!plugins) {
            Core::JsonException error;
            error << Core::JsonException::TagParseError("Not all required nodes are found in config");
            BOOST_THROW_EXCEPTION(AddStack(error));
        }
        // The node keeps its document alive: a change of tool only builds the lists again from it.
        m_plugins = plugins;
        BuildMessages();
    }

    void OnLocaleChanged(const std::string&) override { ParseMessages(); }
    void OnThemeChanged(const std::string&) override {}

    QString GetMessage()
    {
        // The id stays -1 when nobody answers the request.
        int id = -1;
        m_requestToolId(id);
        // While no parse has succeeded, each call tries the file again.
        if (!m_plugins)
            ParseMessages();
        else if (id != m_toolId)
            BuildMessages();
        if (m_messages.empty())
            return QString();
        // The cursor moves before it is read, so parking it on the last index makes the next call
        // shuffle and start at 0.
        if (++m_cursor >= m_messages.size()) {
            std::random_device device;
            std::mt19937 generator(device());
            // The two parts are shuffled apart. With 3 texts for the tool and 4 general ones the
            // list holds 3 + 3 + 4 = 10 and the boundary is 3: the first three calls give each
            // tool text once, and the other seven mix the second copies with the general texts.
            std::shuffle(m_messages.begin(), m_messages.begin() + static_cast<std::ptrdiff_t>(m_boundary),
                         generator);
            std::shuffle(m_messages.begin() + static_cast<std::ptrdiff_t>(m_boundary), m_messages.end(),
                         generator);
            m_cursor = 0;
        }
        return m_messages[m_cursor];
    }

    void Reset()
    {
        // An empty list is skipped, since size() - 1 would wrap round to a huge index.
        if (!m_messages.empty())
            m_cursor = m_messages.size() - 1;
    }

private:
    // Fills the lists from the parsed messages for the current tool and interface language.
    void BuildMessages()
    {
        const auto lookAndFeel = StatusMessageDetail::LookAndFeel();
        // Without a look-and-feel manager the interface speaks the language its texts are written in.
        const std::string locale =
            lookAndFeel ? lookAndFeel->GetCurrentLocale() : App::LookAndFeelManager::SOURCE_LOCALE;

        m_messages.clear();
        // Cleared first, so an unanswered request leaves -1 and only the general texts are added.
        // The stored id is what GetMessage compares with to notice a change of tool.
        m_toolId = -1;
        m_requestToolId(m_toolId);
        if (m_toolId != -1)
            Append(*m_plugins,
                   DovizIded::IToolsId::GetToolName(static_cast<DovizIded::IToolsId::Value>(m_toolId)),
                   locale);
        // Taken before the loop because the vector grows inside it. The second copy makes the
        // tool's own texts come up twice per round, the general ones once.
        const std::size_t toolCount = m_messages.size();
        for (std::size_t index = 0; index < toolCount; ++index)
            m_messages.push_back(m_messages[index]);
        Append(*m_plugins, DovizIded::SerializeNames::ToolsName::NONE, locale);
        m_boundary = toolCount;
        m_cursor = m_messages.empty() ? 0 : m_messages.size() - 1;
    }

    void Append(const RudidUtil::ISerializer& plugins, const std::string& member, const std::string& locale)
    {
        // A tool without a node, or without texts in this locale, adds nothing.
        const SP<const RudidUtil::ISerializer> tool = plugins.GetChild(member);
        const SP<const RudidUtil::ISerializerCollection> texts = tool ? tool->GetCollection(locale) : nullptr;
        if (!texts)
            return;
        for (std::size_t index = 0; index < texts->Count(); ++index) {
            const SP<const RudidUtil::ISerializer> element = texts->At(index);
            // A null element still takes a place in the list, as an empty message.
            m_messages.push_back(element ? QString::fromStdString(
                                               element->ReadString(StatusMessageDetail::TEXT, std::string()))
                                         : QString());
        }
    }

public:
    // The manager this helper observes.
    std::weak_ptr<App::ILookAndFeelManager> observed;

private:
    std::function<void(int&)> m_requestToolId;
    QString m_filePath;
    SP<const RudidUtil::ISerializer> m_plugins;
    int m_toolId = -1;
    std::vector<QString> m_messages;
    // End of the first copy of the tool's texts; 0 when the tool has none.
    std::size_t m_boundary = 0;
    // Index of the message handed out last, or the last index when a new round is due.
    std::size_t m_cursor = 0;
};

StatusMessageHelper::StatusMessageHelper()
    : m_impl(std::make_shared<Impl>([this](int& id) { emit getToolId(id); }))
{
    if (const auto lookAndFeel = StatusMessageDetail::LookAndFeel()) {
        // The manager is given a raw pointer, so the destructor has to remove it before m_impl
        // goes.
        lookAndFeel->AddObserver(m_impl.get());
        m_impl->observed = lookAndFeel;
    }
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GET_TOOL_ID, this,
                                            "2getToolId(int&)", false);

    // The provider may keep the listener after this helper is gone, and may call it on another thread.
    std::weak_ptr<Impl> weak = m_impl;
    RegisterConfigListener(APPDATA_CONFIG_NAME, [weak] {
        auto parse = [weak] {
            if (const std::shared_ptr<Impl> impl = weak.lock())
                impl->ParseMessages();
        };
        // The parsed node and the lists have no lock, so parsing is kept on the application's main
        // thread. The weak pointer is locked only when the queued call runs, by which time the
        // helper may be gone.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            parse();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), parse, Qt::QueuedConnection);
    });
}

StatusMessageHelper::~StatusMessageHelper()
{
    // The weak pointer covers a manager that was destroyed before this helper.
    if (const auto lookAndFeel = m_impl->observed.lock())
        lookAndFeel->RemoveObserver(m_impl.get());
}

QString StatusMessageHelper::GetMessage()
{
    return m_impl->GetMessage();
}

void StatusMessageHelper::Reset()
{
    m_impl->Reset();
}

}  // namespace Tirvane
}  // namespace Zelbor
