#pragma once

// What the tests of the panel's segmentation, stored settings, project state, statistics and tips share:
// preferences of their own, a paint-mode registry that only clicks, a statistics recorder, a document
// over a generated picture that reports to it, and a watcher that answers message boxes.

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "../src/UI/Ui_EraseBackgroundToolsWidget.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>

#include <Testing/QuietPaintTool.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// An empty preferences store for the application while the object lives.
class FreshPreferences
{
public:
    FreshPreferences()
    {
        static int count = 0;
        m_application = qobject_cast<App::Application*>(QCoreApplication::instance());
        m_previous = m_application->GetSettingsManager();
        m_application->SetSettingsManager(std::make_shared<App::SettingsManager>(
            QStringLiteral("PanelPreferences%1").arg(++count), QStringLiteral("Zelbor")));
    }
    ~FreshPreferences() { m_application->SetSettingsManager(m_previous); }

    App::ISettingsManager& Store() const { return *m_application->GetSettingsManager(); }

private:
    App::Application* m_application = nullptr;
    std::shared_ptr<App::ISettingsManager> m_previous;
};

// A registry that accepts every control and activates nothing: enough to build panels.
using Zelbor::Testing::QuietPaintTool;

// Activates a mode by clicking the control the panel handed over for it.
class ClickingPaintTool : public Zelbor::Testing::QuietPaintTool
{
public:
    void AddControlToGroup(QPointer<QAbstractButton> button, const std::string& mode) override
    {
        controls[mode] = button;
    }
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                       BrushSettingsFactory) override
    {
        controls[mode] = button;
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              BrushSettingsFactory, PainterConfigurator) override
    {
        controls[mode] = button;
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              PainterConfigurator) override
    {
        controls[mode] = button;
    }
    void ActivateMode(const std::string& mode) override
    {
        activated.push_back(mode);
        controls.at(mode)->click();
    }

    std::map<std::string, QPointer<QAbstractButton>> controls;
    // The modes asked for, in order.
    std::vector<std::string> activated;
};

// Keeps every statistics call: the road (once or not), the name and the parameters.
class RecordingStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    struct Call
    {
        bool once;
        std::string name;
        DovizIded::ParamListString parameters;
    };

    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        calls.push_back({false, name, parameters});
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        calls.push_back({true, name, parameters});
    }
    void ResetCache() override {}

    std::vector<Call> Named(const std::string& name) const
    {
        std::vector<Call> named;
        for (const Call& call : calls)
            if (call.name == name)
                named.push_back(call);
        return named;
    }

    std::vector<Call> calls;
};

// A document over a picture whose statistics go to a recorder, shown in a view.
struct StatisticsDocument
{
    explicit StatisticsDocument(const QImage& picture, DovizIded::IStatisticsEventHandler* statistics)
    {
        StartRuntime();
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "panel";
        initializer.filePath = "picture.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        initializer.initialFrame = Util::ImageUtils::ImageToFrame(picture);
        initializer.imageSource = DovizIded::ImageSourceDrop;
        initializer.statisticsHandler = statistics;
        controller =
            std::make_shared<WorkspaceController>(statistics, DovizIded::IDovizIded::Create(initializer));
        drawer = controller->GetTirvaneDrawer();
        view.setScene(&scene);
    }

    QTemporaryDir folder;
    std::shared_ptr<IWorkspaceController> controller;
    SP<DovizIded::IDovizIdedDrawer> drawer;
    QGraphicsScene scene;
    QGraphicsView view;
};

// Answers every message box that opens while it lives with Ok, keeping title, text and Ok's caption.
class BoxWatcher
{
public:
    BoxWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            seen.push_back(QStringList{box->windowTitle(), box->text(), ok ? ok->text() : QString()});
            if (ok)
                ok->click();
            else
                box->reject();
        });
        m_timer.start(5);
    }

    std::vector<QStringList> seen;

private:
    QTimer m_timer;
};

// Lets the panel's queued work run for about a tenth of a second.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// Waits, within a generous bound, until the panel and its canvas have caught up with work the document
// finishes later; the checks that follow tell what is missing when they never do.
template <class Ready>
void SettleUntil(Ready ready)
{
    Settle();
    (void)QTest::qWaitFor(ready, 10000);
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
