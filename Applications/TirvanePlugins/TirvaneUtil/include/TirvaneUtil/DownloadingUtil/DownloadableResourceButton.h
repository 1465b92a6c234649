#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadStatusHandler.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>
#include <QToolButton>

#include <memory>
#include <vector>

class Ui_DownloadableResourceButton;

namespace Zelbor {
namespace Tirvane {

// A checkable tool button for a tool that needs a set of resources: it fetches them when initialised,
// stays disabled until they are there (with enableOnError also after a failure), animates while they are
// fetched and shows the state in its tool tip and its style tag ("normal" / "needDownload"). A click while
// files are missing fetches them instead of clicking the tool. Every CHECK_INTERVAL_MS it checks that the
// files are still there. The animation plays from the button's first paint on: a button that has not been
// on screen yet decodes no frame (and a window's first paint waits for no image reader).
class TIRVANEUTIL_EXPORT DownloadableResourceButton : public QToolButton, public IDownloadStatusHandler
{
    Q_OBJECT

public:
    static const int CHECK_INTERVAL_MS;

    struct Initializer
    {
        std::vector<DownloadableItem> items;
        QString tooltip;                    // tool tip source text while the resources are ready
        QString moviePath;                  // animation while fetching; empty for none
        bool enableOnError = false;         // also usable after a failed download
        const char* textContext = nullptr;  // translation context of text (null: the button's own)
        const char* text = nullptr;         // source text of the label (null: no label)
    };

    explicit DownloadableResourceButton(QWidget* parent = nullptr);
    ~DownloadableResourceButton() override;

    // A second call does nothing.
    void Initialize(Initializer&& initializer);
    void HandleStatus(const DownloadInfo& info) override;
    void StartDownload();
    void UpdateMovieStatus(bool on);

    // While held the button stays off, whatever its models allow (work it started still runs); let go, it
    // is on again when they allow it.
    void SetHeld(bool held);

    // The interval of the check for deleted files; for tests.
    void SetCheckInterval(int milliseconds);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUsable(bool usable);
    void UpdateText();
    void UpdateTooltip(const QString& text);
    void UpdateStyle(bool normal);
    void ShowMovie(bool on);
    void StartMovieIfWanted();
    void CheckFiles();

    std::unique_ptr<Ui_DownloadableResourceButton> m_ui;
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
