#include <TirvaneRetouch/UI/DownloadableRetouchButton.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

std::map<std::string, std::shared_ptr<DownloadableRetouchButton::Impl>> DownloadableRetouchButton::ms_impls;

int DownloadableRetouchButton::Impl::AddCallback(const Callback& callback)
{
    if (!callback)
        throw std::bad_function_call();
    const int id = m_nextId++;
    m_callbacks.emplace_back(id, callback);
    callback(GetStatus());
    return id;
}

void DownloadableRetouchButton::Impl::RemoveCallback(int id)
{
    m_callbacks.erase(std::remove_if(m_callbacks.begin(), m_callbacks.end(),
                                     [id](const auto& entry) { return entry.first == id; }),
                      m_callbacks.end());
}

void DownloadableRetouchButton::Impl::SetStatus(const DownloadInfo& info)
{
    // A callback may remove callbacks (its button destroyed on the way): each is looked up before it runs.
    std::vector<int> ids;
    for (const auto& entry : m_callbacks)
        ids.push_back(entry.first);
    for (int id : ids) {
        const auto entry = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                                        [id](const auto& candidate) { return candidate.first == id; });
        if (entry == m_callbacks.end())
            continue;
        const Callback callback = entry->second;
        if (!callback)
            throw std::bad_function_call();
        callback(info);
    }
}

DownloadableRetouchButton::DownloadableRetouchButton(const SP<IDownloadableSetting>& setting, QWidget* parent)
    : QWidget(parent), m_setting(setting)
{
    m_itemButton = new QPushButton(this);
    m_downloadButton = new DownloadableButton(this);
    // The download control sits at the right end of the item button, whose name stays readable.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_itemButton, 1);
    layout->addWidget(m_downloadButton, 0, Qt::AlignVCenter);
    // Its cloud and its download-now button need no more room than a square.
    m_downloadButton->setFixedWidth(28);
    m_downloadButton->setMaximumHeight(28);
    if (m_setting->GetIsAvailable())
        m_downloadButton->SetTransparentForUI(true);
    const std::string library = m_setting->GetDownloadableLibName();
    // The tool tips say "library" followed by the library's name.
    m_downloadButton->SetResourceName(QStringLiteral("library ") + QString::fromStdString(library));
    m_downloadButton->SetAnimationPath(QStringLiteral(":/TirvaneRetouch/Background/downloading/cloud.gif"));

    std::shared_ptr<Impl>& resource = ms_impls[library];
    if (!resource) {
        resource = std::make_shared<Impl>();
        resource->Init(QString::fromStdString(library), QStringLiteral("dat.zip"),
                       QStringLiteral("libraries"));
    }
    m_resource = resource;
    m_callbackId = m_resource->AddCallback([this](const DownloadInfo& info) { OnStatus(info); });

    connect(m_downloadButton, &DownloadableButton::startDownload, this,
            [resource = m_resource] { resource->StartDownload(false); });
    connect(m_itemButton, &QPushButton::clicked, this, &DownloadableRetouchButton::OnCheckFileValid);
    m_itemButton->installEventFilter(this);
}

DownloadableRetouchButton::~DownloadableRetouchButton()
{
    // The resource outlives the button: it must not call back into it.
    m_resource->RemoveCallback(m_callbackId);
}

bool DownloadableRetouchButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_itemButton && event->type() == QEvent::Show)
        OnCheckFileValid();
    return false;
}

void DownloadableRetouchButton::OnCheckFileValid()
{
    if (m_resource->GetStatus().status == DownloadInfo::Done && !QFile::exists(m_resource->GetFilePath()))
        m_resource->UpdateStatus();
}

void DownloadableRetouchButton::OnStatus(const DownloadInfo& info)
{
    if (m_downloadButton) {
        m_downloadButton->OnStatusChanged(info);
        // An item whose library is at hand offers no download: the control would be an empty slot that
        // shortens the item's button. It shows only while a download's progress has something to say.
        if (m_setting->GetIsAvailable())
            m_downloadButton->setVisible(info.status == DownloadInfo::Downloading && info.percent > 0);
    }
    // The failure is told first: a setting told of the missing library then already knows why.
    m_setting->SetDownloadFailed(info.status == DownloadInfo::Error);
    if (info.status == DownloadInfo::NotDownloaded || info.status == DownloadInfo::Error)
        m_setting->SetDownloadedLibPath(std::string());
    else if (info.status == DownloadInfo::Done)
        m_setting->SetDownloadedLibPath(m_resource->GetFilePath().toUtf8().toStdString());
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
