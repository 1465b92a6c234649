#pragma once

// tour-skip: the tour taken over the photo with a denoise step and skipped, then the step undone and redone.
// The denoise tool opened, its preset "Illuminated Room" applied; once its frame shows, Undo and Redo from
// the Edit menu, each until its frame shows (the cost before the tour); Help › Tutorial, and once the
// tour's first step shows, Skip; the photo back on screen with its step, then Undo and Redo again.
//
// Figures: apply_ms (Skip to the redone step's frame on screen), longest_stall_ms (the interface thread's
// longest time without a turn of its event loop meanwhile), return_ms (Skip to the photo's own frame on
// screen, with its history and its tool), return_stall_ms (the longest stall up to then), undo_ms and
// redo_ms (the Edit menu's Undo and Redo after the return, each to its frame on screen), before_undo_ms and
// before_redo_ms (the same before the tour), demo_after_skip_ms (how long after Skip the window still had
// the tour's photo as its document: 0 when the photo came back at once), same_steps (1 when the photo
// came back at its step with Undo and Redo as they were, and its tool).
// Then the baseline of the same run: the session the document was saved in when the tour took it aside,
// copied, restored directly on the interface thread and its step rendered, as the return ran before the
// document was kept: direct_apply_ms (the restore and the render) and direct_stall_ms (the interface
// thread's longest time without a turn meanwhile).

#include "WindowScenario.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/History/IDovizIdedUndoBase.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace Zelbor {
namespace Bench {

class TourSkipScenario : public QObject
{
public:
    static constexpr const char* PRESET = "Illuminated Room";
    // The longest an apply on the whole photo may take here.
    static constexpr int RENDER_PATIENCE_MS = 240000;

    TourSkipScenario(const WindowParts& parts, ScenarioSteps& steps, const ViewPictures& view,
                     EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> open = Document();
        if (!open)
            GiveUp("no document");
        m_photo = QFileInfo(open->GetFileName()).absoluteFilePath();
        m_steps.When(
            "the denoise tool's button", [this] { return m_parts.ToolButton("denoise") != nullptr; },
            [this] {
                m_parts.ToolButton("denoise")->click();
                m_steps.When(
                    "the preset's button", [this] { return Preset() != nullptr; },
                    [this] {
                        const int before = m_view.pictures;
                        Preset()->click();
                        m_steps.When(
                            "the preset's step on screen",
                            [this, before] {
                                return !BusyCursor() && m_view.pictures > before && m_view.lastWasFullFrame &&
                                       EditEnabled("Undo changes");
                            },
                            [this] { UndoAndRedoBefore(); }, RENDER_PATIENCE_MS);
                    });
            });
    }

private:
    static bool BusyCursor()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

    std::shared_ptr<Tirvane::IWorkspaceController> Document() const
    {
        return m_parts.Window() ? m_parts.Window()->GetWorkspaceController(false) : nullptr;
    }

    // The open document is the photo (not the tour's).
    bool PhotoOpen() const
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> open = Document();
        return open && QFileInfo(open->GetFileName()).absoluteFilePath() == m_photo;
    }

    QAbstractButton* Preset() const { return m_parts.DenoisePreset(PRESET); }

    QAction* EditAction(const char* text) const
    {
        if (!m_parts.Window())
            return nullptr;
        for (QAction* action : m_parts.Window()->Form().menuEdit->actions()) {
            if (action->text() == QLatin1String(text))
                return action;
        }
        return nullptr;
    }

    bool EditEnabled(const char* text) const
    {
        QAction* action = EditAction(text);
        if (!action)
            return false;
        // The menu updates its entries as it is about to show.
        emit m_parts.Window()->Form().menuEdit->aboutToShow();
        return action->isEnabled();
    }

    QWidget* TourPanel() const
    {
        QWidget* panel = m_parts.Find<QWidget>("DemoWidget");
        return panel && panel->isVisible() ? panel : nullptr;
    }

    // The Edit menu's entry triggered once it is enabled; done gets the time from the trigger to the next
    // whole frame of the photo on screen.
    void EditUntilShown(const char* text, std::function<void(double)> done)
    {
        m_steps.When(
            std::string(text) + " enabled", [this, text] { return EditEnabled(text) && !BusyCursor(); },
            [this, text, done = std::move(done)] {
                const int before = m_view.pictures;
                const Clock::time_point start = Clock::now();
                EditAction(text)->trigger();
                m_steps.When(
                    std::string("the frame after ") + text,
                    [this, before] {
                        return PhotoOpen() && !BusyCursor() && m_view.pictures > before &&
                               m_view.lastWasFullFrame;
                    },
                    [this, start, done] { done(MsBetween(start, m_view.lastPicture)); }, RENDER_PATIENCE_MS);
            });
    }

    void UndoAndRedoBefore()
    {
        EditUntilShown("Undo changes", [this](double undo) {
            PrintFigure("before_undo_ms", undo);
            EditUntilShown("Redo changes", [this](double redo) {
                PrintFigure("before_redo_ms", redo);
                const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
                m_position = drawer->GetCurrentPosition();
                m_tool = static_cast<int>(drawer->GetCurrentToolID());
                TakeTheTour();
            });
        });
    }

    void TakeTheTour()
    {
        m_parts.Window()->Form().actionTutorial->trigger();
        m_steps.When(
            "the tour's Skip",
            [this] {
                QWidget* panel = TourPanel();
                auto* skip =
                    panel ? panel->findChild<QAbstractButton*>(QStringLiteral("skipButton")) : nullptr;
                return skip && skip->isVisible() && !BusyCursor();
            },
            [this] {
                // The tour's own pictures settle first.
                m_steps.After(1000, [this] { Skip(); });
            },
            RENDER_PATIENCE_MS);
    }

    void Skip()
    {
        auto* skip =
            TourPanel() ? TourPanel()->findChild<QAbstractButton*>(QStringLiteral("skipButton")) : nullptr;
        if (!skip)
            GiveUp("the tour's Skip went away");
        const int before = m_view.pictures;
        m_watchdog.Start();
        m_skipped = Clock::now();
        m_demoSeen = m_skipped;
        skip->click();
        if (!PhotoOpen())
            m_demoSeen = Clock::now();
        m_steps.When(
            "the photo back on screen",
            [this, before] {
                if (!PhotoOpen()) {
                    m_demoSeen = Clock::now();
                    return false;
                }
                const Tirvane::CanvasItem* canvas = m_parts.Canvas();
                const std::shared_ptr<Tirvane::IWorkspaceController> open = Document();
                return !TourPanel() && !BusyCursor() && m_view.pictures > before && m_view.lastWasFullFrame &&
                       canvas && canvas->GetCurrentFrame() &&
                       canvas->GetCurrentFrame()->GetFrameInfo()->width == open->GetFrameInfo().width &&
                       EditEnabled("Undo changes");
            },
            [this] {
                PrintFigure("return_ms", MsBetween(m_skipped, m_view.lastPicture));
                PrintFigure("return_stall_ms", m_watchdog.LongestMs());
                PrintFigure("demo_after_skip_ms", MsBetween(m_skipped, m_demoSeen));
                const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
                const bool same = drawer->GetCurrentPosition() == m_position &&
                                  static_cast<int>(drawer->GetCurrentToolID()) == m_tool &&
                                  EditEnabled("Undo changes") && !EditEnabled("Redo changes");
                PrintFigure("same_steps", same ? 1 : 0);
                // The session the tour's push saved, for the baseline, before anything changes it.
                KeepTheSession();
                EditUntilShown("Undo changes", [this](double undo) {
                    PrintFigure("undo_ms", undo);
                    EditUntilShown("Redo changes", [this](double redo) {
                        PrintFigure("redo_ms", redo);
                        PrintFigure("apply_ms", MsBetween(m_skipped, m_view.lastPicture));
                        PrintFigure("longest_stall_ms", m_watchdog.LongestMs());
                        m_watchdog.Stop();
                        // The frame events of the step are handled first.
                        QTimer::singleShot(0, this, [this] { RestoreDirectly(); });
                    });
                });
            },
            RENDER_PATIENCE_MS);
    }

    // A copy of the document's session folder as its save at the push left it.
    void KeepTheSession()
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> open = Document();
        if (!open || !m_copy.isValid())
            GiveUp("no session to restore directly");
        m_sessionId = open->GetIOEngine().GetSessionId();
        const QDir folder(QString::fromStdString(open->GetIOEngine().GetSessionFolder().utf8string()));
        m_copyFolder = m_copy.filePath(QString::fromStdString(m_sessionId));
        QDir().mkpath(m_copyFolder);
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (name != QLatin1String("lock"))
                QFile::copy(folder.filePath(name), QDir(m_copyFolder).filePath(name));
        }
    }

    // The baseline: the copied session restored on the interface thread and its current step rendered.
    void RestoreDirectly()
    {
        DovizIded::IDovizIded::Initializer initializer;
        initializer.appVersion = QCoreApplication::applicationVersion().toStdString();
        initializer.sessionId = m_sessionId;
        initializer.filePath = m_photo.toStdString();
        initializer.tempFolder = ioPath((m_copyFolder + QDir::separator()).toStdString());
        initializer.tempNameGenerator = [] {
            static int next = 0;
            return "direct-" + std::to_string(++next);
        };
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        const SP<DovizIded::IDovizIded> restored = DovizIded::IDovizIded::Create(initializer);
        const SP<Proc::IDataVideo> frame = restored->GetDrawer()->GetCurrentFrame();
        PrintFigure("direct_apply_ms", MsBetween(start, Clock::now()));
        if (!frame)
            GiveUp("the session restored directly gave no frame");
        QTimer::singleShot(0, this, [this] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            Finish();
        });
    }

    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    const ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    QString m_photo;
    int m_position = -1;
    int m_tool = -1;
    Clock::time_point m_skipped;
    // The last moment after Skip the window had the tour's photo as its document.
    Clock::time_point m_demoSeen;
    QTemporaryDir m_copy;
    QString m_copyFolder;
    std::string m_sessionId;
};

}  // namespace Bench
}  // namespace Zelbor
