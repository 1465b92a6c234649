#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// The actions the user asks for while a tool's long work runs on the document (DOCUMENT_WORK_BUSY): a
// save, an undo, a tool change, another photo, quit. Carried out at once they would read the document the
// work holds and freeze the window until it ends; they are kept here instead, in the order asked, and
// carried out one after the other once the work has ended, each once. While an action waits a line over
// the bottom of the canvas says what will happen, one entry for each action; the line is drawn over the
// canvas and lets the mouse through, so the window's layout never moves for it. An action that makes the
// work pointless (an undo, another document, quit) asks the running work to stop first, unless an action
// kept before it waits for the work's result (a save asked before a quit writes the step the work makes);
// its entry says which of the two happens. The tour, which takes the document aside, goes after the
// actions asked after it: they were asked for the document it takes away.
//
// The editing window makes one; the controls that are not its own find it through Current().
class TIRVANEUTIL_EXPORT ActionsAfterWork : public QObject
{
    Q_OBJECT

public:
    // Whether the action waits for the work's result or makes the work pointless.
    enum class Work
    {
        Wait,
        Stop,
    };

    // What the line says of an action that makes the work pointless: the work stops for it, or, when an
    // action kept before it waits for the work's result, the work goes on and the action waits.
    struct Texts
    {
        QString stops;
        QString waits;
    };

    explicit ActionsAfterWork(QWidget* window);
    ~ActionsAfterWork() override;

    // The widget whose bottom the line covers (the canvas); the window itself until one is given.
    void SetSignArea(QWidget* area);

    // The queue of the editing window; null while there is none.
    static ActionsAfterWork* Current();

    // Keeps an action for the work's end, after those kept before, with the text the line over the canvas
    // shows while it waits; true when it did, false when no work runs (the caller acts at once). An action
    // kept with a key that one still waiting has takes its place (a second Ctrl+S during the same work is one
    // save; of two photos asked for, the latest opens).
    // `stopAsked`, when given, tells whether the running work was asked to stop for this action.
    bool Keep(const QString& text, std::function<void()> action, Work work = Work::Wait, int key = -1,
              bool* stopAsked = nullptr);
    // As Keep, for an action that makes the work pointless: the line says whether the work stops for it.
    bool Keep(const Texts& texts, std::function<void()> action, int key = -1, bool* stopAsked = nullptr);
    // Takes back the action kept with the key (a compare let go before the work ended): it will not run,
    // and the line no longer names it. True when one waited.
    bool Withdraw(int key);
    // An action the running work makes impossible (a redo, whose history the work's step ends): nothing is
    // kept, and the line says why until the work ends. False when no work runs.
    bool Refuse(const QString& text);
    // Whether the running work was asked to stop for an action kept meanwhile.
    bool IsStopAsked() const { return m_stopAsked; }
    // Forgets the kept actions and their text: the window shows another document, which they were not
    // asked for.
    void Drop();
    // Whether a tool's work runs.
    bool IsWorkBusy() const;
    // Whether an action waits for the work.
    bool IsWaiting() const { return !m_kept.empty(); }
    // The texts the line shows, in the order the actions were kept, in a label of this object name.
    QString ShownText() const;
    static const QString WAITING_LABEL;
    // The keys of the actions kept once however often asked: the saves use their own (0 and 1).
    static constexpr int QUIT_KEY = 100;
    static constexpr int OPEN_KEY = 101;
    static constexpr int TOUR_KEY = 102;
    static constexpr int TOOL_KEY = 103;
    static constexpr int RESET_KEY = 104;
    static constexpr int PRINT_KEY = 105;
    static constexpr int SHARE_KEY = 106;
    static constexpr int INFO_KEY = 107;
    // The text of a save kept for the work's end.
    static QString SaveWaitingText();

public slots:
    void OnDocumentWorkBusy(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept
    {
        QString text;
        std::function<void()> action;
        Work work = Work::Wait;
        int key = -1;
    };

    // `waitsText`: what the line says of an action that makes the work pointless when the work goes on for
    // an action kept before it.
    bool KeepAction(Kept kept, const QString& waitsText, bool* stopAsked);
    void CarryOut();
    void ShowWaiting();
    void PlaceSign();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_signArea;
    // The line, a child of the sign area; made when first needed.
    QPointer<QLabel> m_sign;
    bool m_busy = false;
    // Set while kept actions are carried out: the end of work one of them starts and ends is not another
    // turn.
    bool m_carryingOut = false;
    // Set once a kept open has run while actions wait after it: the document it shows, once read, is the
    // one they were asked for.
    bool m_openUnderWay = false;
    // Set once the running work was asked to stop for a kept action; cleared when the work ends.
    bool m_stopAsked = false;
    std::deque<Kept> m_kept;
    // What the running work made impossible, said until it ends.
    QStringList m_refused;
};

}  // namespace Tirvane
}  // namespace Zelbor
