#pragma once

#include <TirvaneRetouch/Settings/IDownloadableSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPushButton;

namespace Zelbor {
namespace Tirvane {

class DownloadableButton;

namespace TirvaneRetouch {

// The list button of an item whose work needs a downloaded library. The library is fetched once for all
// items that need it; every button follows its status and tells its item where the file lies.
class TIRVANERETOUCH_EXPORT DownloadableRetouchButton : public QWidget
{
    Q_OBJECT

public:
    // The library of one name, shared by the buttons of every item that needs it.
    class TIRVANERETOUCH_EXPORT Impl : public DownloadableResource
    {
    public:
        using Callback = std::function<void(const DownloadInfo& info)>;

        // Appends the callback and calls it at once with the current status; the number it returns takes
        // the callback off again. An empty function raises std::bad_function_call.
        int AddCallback(const Callback& callback);
        void RemoveCallback(int id);

    protected:
        void SetStatus(const DownloadInfo& info) override;

    private:
        std::vector<std::pair<int, Callback>> m_callbacks;
        int m_nextId = 0;
    };

    DownloadableRetouchButton(const SP<IDownloadableSetting>& setting, QWidget* parent);
    ~DownloadableRetouchButton() override;

    // The item button of the list.
    QPointer<QPushButton> GetItemButton() const { return m_itemButton; }
    const std::shared_ptr<Impl>& GetResource() const { return m_resource; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // A library gone since it was fetched is fetched again.
    void OnCheckFileValid();

private:
    void OnStatus(const DownloadInfo& info);

    static std::map<std::string, std::shared_ptr<Impl>> ms_impls;

    QPointer<QPushButton> m_itemButton;
    SP<IDownloadableSetting> m_setting;
    QPointer<DownloadableButton> m_downloadButton;
    std::shared_ptr<Impl> m_resource;
    int m_callbackId = -1;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
