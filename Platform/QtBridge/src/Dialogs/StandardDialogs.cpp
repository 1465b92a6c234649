/*
 * Asks the user for files or folders, through an installed hook if there is one and through Qt's
 * dialogs otherwise. The hook is one process-wide object, looked at afresh on each request, so
 * installing or clearing it affects the next call. Without a hook the three single-path requests
 * go straight to QFileDialog's static functions. The combined request runs OpenDialog modally: its
 * accept() gathers the paths, and Chosen() hands them out once the dialog has closed.
 */
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListView>

namespace Zelbor {
namespace Gui {
namespace {

// A function-local static, built on first use, so a hook may be installed even while other static
// objects are still being constructed.
StandardDialogs::Hook& CurrentHook()
{
    static StandardDialogs::Hook hook;
    return hook;
}

// Reduces a hook's list to the single path the callers return; an empty list becomes a null
// string, the same answer as a cancelled dialog.
QString FirstOf(const QStringList& paths)
{
    return paths.isEmpty() ? QString() : paths.first();
}

// Qt's own dialog only enters a selected folder while files are shown; when folders may be chosen this
// one answers what is selected in the list, files and folders alike.
class OpenDialog : public QFileDialog
{
public:
    OpenDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter, int mode)
        : QFileDialog(parent, caption, dir, filter),
          m_chooseFolders((mode & StandardDialogs::OpenDirectories) != 0),
          m_multiple((mode & StandardDialogs::OpenMultiple) != 0)
    {
        // Native dialogs would bypass accept() and have no Qt list view to read the selection
        // from.
        setOption(QFileDialog::DontUseNativeDialog, true);
        if (mode & StandardDialogs::OpenFiles) {
            // With files and folders both allowed the file mode stays a files mode; accept() is
            // what lets folders through.
            setFileMode(m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        } else {
            setFileMode(QFileDialog::Directory);
            // Set here as an option of the dialog, so later option changes must add to the
            // existing ones rather than replace them.
            setOption(QFileDialog::ShowDirsOnly, true);
        }
    }

    // Meaningful after exec() has returned Accepted: m_chosen is still empty before accept() has
    // succeeded.
    QStringList Chosen() const { return m_chooseFolders ? m_chosen : selectedFiles(); }

    void accept() override
    {
        if (!m_chooseFolders) {
            QFileDialog::accept();
            return;
        }
        QStringList chosen = SelectedInList();
        if (chosen.isEmpty()) {
            // Nothing is selected in the list, so the names typed into the edit field count,
            // provided that they exist on disk.
            for (const QString& path : selectedFiles()) {
                if (QFileInfo::exists(path))
                    chosen << path;
            }
        }
        // Returning without closing keeps the dialog open for another try.
        if (chosen.isEmpty())
            return;
        m_chosen = chosen;
        // Skips QFileDialog::accept() on purpose: with a folder selected it would enter the folder
        // instead of finishing.
        QDialog::accept();
    }

protected:
    // QFileDialog allows multiple selection by itself in ExistingFiles mode only, so choosing
    // several folders needs the selection mode set here, after the constructor has chosen the file
    // mode.
    void showEvent(QShowEvent* event) override
    {
        // The list and the detail view share one selection model.
        if (QListView* list = FileList())
            list->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
        QFileDialog::showEvent(event);
    }

private:
    // Finds the view by the object name Qt gives it inside its own dialog; the result may be null,
    // and both callers check for that.
    QListView* FileList() const { return findChild<QListView*>(QStringLiteral("listView")); }

    QStringList SelectedInList() const
    {
        QStringList paths;
        QListView* list = FileList();
        if (!list || !list->selectionModel())
            return paths;
        // Gives one index per selected row, so a file is not listed once for every column of the
        // detail view.
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        for (const QModelIndex& row : rows) {
            // The path is read through the role because the indexes may belong to a proxy model.
            const QString path = row.data(QFileSystemModel::FilePathRole).toString();
            if (!path.isEmpty())
                paths << path;
        }
        return paths;
    }

    bool m_chooseFolders;
    bool m_multiple;
    QStringList m_chosen;
};

}  // namespace

void StandardDialogs::SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}

QString StandardDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString* selectedFilter,
                                         QFileDialog::Options options)
{
    // The trailing 0 is the mode, which carries meaning for Kind::Open requests alone.
    if (const Hook& hook = CurrentHook())
        return FirstOf(hook({Kind::OpenFileName, parent, caption, dir, filter, selectedFilter, options, 0}));
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString StandardDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString* selectedFilter,
                                         QFileDialog::Options options)
{
    if (const Hook& hook = CurrentHook())
        return FirstOf(hook({Kind::SaveFileName, parent, caption, dir, filter, selectedFilter, options, 0}));
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString StandardDialogs::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                              QFileDialog::Options options)
{
    if (const Hook& hook = CurrentHook())
        return FirstOf(hook({Kind::ExistingDirectory, parent, caption, dir, QString(), nullptr, options, 0}));
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QStringList StandardDialogs::getOpen(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, QString* selectedFilter, int mode,
                                     QFileDialog::Options options)
{
    // A mode naming neither files nor folders means files: OpenMultiple alone becomes OpenFiles |
    // OpenMultiple. This comes before the hook call so that a hook gets the completed mode too.
    if ((mode & (OpenFiles | OpenDirectories)) == 0)
        mode |= OpenFiles;
    if (const Hook& hook = CurrentHook())
        return hook({Kind::Open, parent, caption, dir, filter, selectedFilter, options, mode});

    OpenDialog dialog(parent, caption, dir, filter, mode);
    // Joined with the options set by the constructor; passing the caller's options alone would
    // bring the native dialog back.
    dialog.setOptions(dialog.options() | options);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    // Written after acceptance only, so a cancelled dialog leaves the caller's filter as it was.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.Chosen();
}

}  // namespace Gui
}  // namespace Zelbor
