#pragma once

class QFileInfo;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// What the film strip does to delete a file: ask, move it to the trash, forget the last session.
class FileTrash
{
public:
    // Asks whether to delete the file and moves it to the trash; false when the user said no or the move
    // failed (logged).
    static bool AskAndMove(QWidget* parent, const QFileInfo& file);
    // Forgets the stored last session, so that the next start does not restore a deleted file.
    static void ForgetLastSession();
};

}  // namespace Tirvane
}  // namespace Zelbor
