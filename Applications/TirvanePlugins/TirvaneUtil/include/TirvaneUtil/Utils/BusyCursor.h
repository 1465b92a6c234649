#pragma once

#include <QApplication>

namespace Zelbor {
namespace Tirvane {

// The application's busy cursor while the object lives; the cursor before it comes back also when an
// exception leaves the scope.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace Tirvane
}  // namespace Zelbor
