#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// The standard file and folder dialogs for pictures. Each purpose has a key of its own, under which the
// folder used last is kept in the main preferences store; a dialog starts there. While a dialog is open
// the application shows the arrow cursor. A parent that is gone counts as no parent.

// The user's pictures folder with a folder "<organisation> <application>" in it, created when missing.
TIRVANEUTIL_EXPORT QString DefaultPicturesDirectory();

// The folder a dialog of the key starts in: the one used last, else the pictures folder. Editions sold
// through an application store always start in the pictures folder's "<application> <organisation>"
// (created when missing).
TIRVANEUTIL_EXPORT QString GetRecentDirectory(const std::string& key);

// Keeps the folder as the one used last for the key.
TIRVANEUTIL_EXPORT void SaveDirPath(const QString& folder, const std::string& key);

// One picture chosen in a dialog that starts in the folder; empty when cancelled. includeProject adds
// the project format to the filter.
TIRVANEUTIL_EXPORT QString ChooseFileFromFilesystem(QPointer<QWidget> parent, const QString& folder,
                                                    bool includeProject);
// The same, starting in the key's folder; the folder of the chosen file becomes the key's folder.
TIRVANEUTIL_EXPORT QString ChooseFileFromFilesystem(QPointer<QWidget> parent, const std::string& key,
                                                    bool includeProject);

// Pictures and folders chosen at once: the chosen pictures that open, and every picture below each
// chosen folder, in the order chosen.
TIRVANEUTIL_EXPORT QStringList ChooseFilesFromFilesystem(QPointer<QWidget> parent, const std::string& key,
                                                         bool includeProject);

// Every picture below a folder chosen in a dialog; that folder becomes the key's folder.
TIRVANEUTIL_EXPORT QStringList ChooseFilesFromDirectoryFromFilesystem(QPointer<QWidget> parent,
                                                                      const std::string& key);

// Every picture in the folder and all folders below it: the folder's own pictures first, then the tree
// of its last sub-folder by name, then that of the one before, and so on at every level. Each folder is
// visited once, so links that lead back up the tree end the walk there.
TIRVANEUTIL_EXPORT QStringList ChooseFilesFromDirectory(const QString& folder);

}  // namespace Tirvane
}  // namespace Zelbor
