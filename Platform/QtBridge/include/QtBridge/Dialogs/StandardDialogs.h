#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Zelbor {
namespace Gui {

// The application's file and folder choosers. They take the arguments of the QFileDialog functions of
// the same names and answer an empty path or list when the user cancels. A hook set by SetHook answers
// in place of every dialog (tests; scripted runs).
class QTBRIDGE_EXPORT StandardDialogs
{
public:
    // Flags of getOpen: what may be chosen. OpenAll (7) is files and folders, several at once.
    enum OpenMode
    {
        OpenFiles = 0x1,
        OpenDirectories = 0x2,
        OpenMultiple = 0x4,
        OpenAll = OpenFiles | OpenDirectories | OpenMultiple
    };

    enum class Kind
    {
        OpenFileName,
        SaveFileName,
        ExistingDirectory,
        Open
    };

    // One dialog as it was asked for. A hook may write the chosen filter through selectedFilter.
    struct Request
    {
        Kind kind;
        QWidget* parent;
        QString caption;
        QString dir;
        QString filter;
        QString* selectedFilter;
        QFileDialog::Options options;
        int mode;  // getOpen only
    };
    // The chosen paths; the functions that answer one path take the first.
    using Hook = std::function<QStringList(const Request&)>;

    // An empty hook brings the real dialogs back.
    static void SetHook(Hook hook);

    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    // Files and/or folders as the OpenMode flags allow (0 counts as OpenFiles), in the order chosen.
    static QStringList getOpen(QWidget* parent = nullptr, const QString& caption = QString(),
                               const QString& dir = QString(), const QString& filter = QString(),
                               QString* selectedFilter = nullptr, int mode = OpenAll,
                               QFileDialog::Options options = QFileDialog::Options());
};

}  // namespace Gui
}  // namespace Zelbor
