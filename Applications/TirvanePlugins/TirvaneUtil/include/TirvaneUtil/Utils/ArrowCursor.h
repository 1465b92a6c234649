#pragma once

#include <QApplication>

namespace Zelbor {
namespace Tirvane {

// The arrow cursor over everything while the object lives (a question or a dialog the user answers while
// the busy cursor shows); the cursor before it comes back also when an exception leaves the scope.
class ArrowCursor
{
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace Tirvane
}  // namespace Zelbor
