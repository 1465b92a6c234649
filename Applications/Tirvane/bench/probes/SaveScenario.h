#pragma once

// Ctrl+S after an edit of the whole photo: the document is made to name a scratch copy of the photo (so
// that the photo itself is never written over), one step is added (the picture converted to opaque RGB),
// Ctrl+S is pressed once Save is enabled, the overwrite question is answered Yes, and the File menu is
// opened while the file is written (and closed again), until the save has ended.
//
// Figures: apply_ms (the answer Yes to the save's end, the document saved), longest_stall_ms (the
// interface thread's longest time without a turn of its event loop from the key to that end),
// busy_at_click (1 when the busy cursor showed while the file was written), menu_shown_ms (the menu asked
// to open to its first paint), render_left_ms (how much of the save was still to come when the menu
// showed). Then the baseline of the same run: the same save run directly on the interface thread, as it
// ran before it was moved (the editing core's Save with the window's save settings): direct_apply_ms (the
// call) and direct_stall_ms (the interface thread's longest time without a turn meanwhile).

#include "WindowScenario.h"

#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>

namespace Zelbor {
namespace Bench {

class SaveScenario : public QObject
{
public:
    // When the menu is opened, after the answer, and how long it stays open.
    static constexpr int MENU_AFTER_MS = 200;
    static constexpr int MENU_OPEN_MS = 300;
    static constexpr int SAVE_PATIENCE_MS = 120000;

    SaveScenario(const WindowParts& parts, ScenarioSteps& steps, EventLoopWatchdog& watchdog,
                 BoxAnswers& answers, QObject* parent)
        : QObject(parent), m_parts(parts), m_steps(steps), m_watchdog(watchdog), m_answers(answers)
    {
    }

    ~SaveScenario() override
    {
        if (!m_target.isEmpty())
            QFile::remove(m_target);
    }

    void Start()
    {
        m_document = m_parts.Window()->GetWorkspaceController(false);
        auto* controller = dynamic_cast<Tirvane::WorkspaceController*>(m_document.get());
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
        if (!controller || !drawer)
            GiveUp("no document to save");
        const QString photo = m_document->GetFileName();
        m_target = QDir::temp().filePath(QStringLiteral("glimmora-save-bench-%1.%2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(QFileInfo(photo).suffix()));
        QFile::remove(m_target);
        if (!QFile::copy(photo, m_target))
            GiveUp("no scratch copy of the photo at " + m_target.toStdString());
        m_document->GetIOEngine().SetFileName(ioPath(m_target.toStdString()));
        connect(controller, &Tirvane::WorkspaceController::saveEnded, this, [this] {
            if (m_ended == Clock::time_point())
                m_ended = Clock::now();
        });

        Proc::SettingsColorspaceConverter converter({2, 3}, true);
        converter.SetPadColor(255, 255, 255);
        drawer->ApplyEffectsSettings(DovizIded::EffectsSettings(DovizIded::IEffectSettings::ConstPtr(
                                         new DovizIded::ColorspaceConverterSettings(converter))),
                                     std::map<std::string, int>());
        m_steps.When(
            "Save enabled",
            [this] {
                Tirvane::WorkspaceWindow* editing = m_parts.Window()->Form().workspaceWindow;
                return m_parts.Window()->Form().actionSave->isEnabled() && editing->HasUnsavedChanges() &&
                       !BusyCursor();
            },
            [this] { Save(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_menu.Watch(watched, event);
        return QObject::eventFilter(watched, event);
    }

private:
    static bool BusyCursor()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

    void Save()
    {
        m_answers.answers = {QStringLiteral("Yes")};
        QWidget* window = m_parts.Window();
        // Shortcuts go to the active window; without a window manager the display may make none active.
        QApplication::setActiveWindow(window);
        m_watchdog.Start();
        m_steps.When(
            "the question answered", [this] { return m_answers.answered != Clock::time_point(); },
            [this] { m_steps.After(MENU_AFTER_MS, [this] { OpenMenu(); }); });
        m_steps.When(
            "the save ended",
            [this] {
                return m_ended != Clock::time_point() && m_menu.closed && !m_document->IsSaving() &&
                       !m_parts.Window()->Form().workspaceWindow->HasUnsavedChanges() && !BusyCursor();
            },
            [this] {
                const double stall = m_watchdog.LongestMs();
                m_watchdog.Stop();
                PrintFigure("apply_ms", MsBetween(m_answers.answered, m_ended));
                PrintFigure("longest_stall_ms", stall);
                PrintFigure("busy_at_click", m_busyWhileWriting ? 1 : 0);
                PrintFigure("menu_shown_ms",
                            m_menu.shown == Clock::time_point() ? -1 : MsBetween(m_menu.asked, m_menu.shown));
                PrintFigure("render_left_ms", m_menu.shown == Clock::time_point() || m_menu.shown > m_ended
                                                  ? -1
                                                  : MsBetween(m_menu.shown, m_ended));
                SaveDirectly();
            },
            SAVE_PATIENCE_MS);
        // The key returns once the save has ended: the steps above are served from its loops.
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    }

    // The baseline: the same file written by the editing core's Save on the interface thread.
    void SaveDirectly()
    {
        DovizIded::IDovizIdedIOEngine& io = m_document->GetIOEngine();
        DovizIded::SettingsSave save = io.GetSettingsSave();
        save.uniqueName = false;
        save.path = m_target.toStdString();
        m_document->GetMetadataSettings().FillSaveSettings(save);
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        const int result = io.Save(save);
        PrintFigure("direct_apply_ms", MsBetween(start, Clock::now()));
        if (result != DovizIded::IDovizIdedIOEngine::SAVE_OK)
            GiveUp("the direct save failed");
        QTimer::singleShot(0, this, [this] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            QFile::remove(m_target);
            Finish();
        });
    }

    void OpenMenu()
    {
        m_busyWhileWriting = m_document->IsSaving() && BusyCursor();
        m_menu.Open(m_parts, m_steps, this, MENU_OPEN_MS);
    }

    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    EventLoopWatchdog& m_watchdog;
    BoxAnswers& m_answers;
    std::shared_ptr<Tirvane::IWorkspaceController> m_document;
    QString m_target;
    Clock::time_point m_ended;
    bool m_busyWhileWriting = false;
    MenuGlance m_menu;
};

}  // namespace Bench
}  // namespace Zelbor
