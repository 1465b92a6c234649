#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Restorable.h>

#include <QPointer>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// Saves and restores the geometry of a window under keys that start with the window's object name.
// Both operations do nothing once the window is gone.
class TIRVANEUTIL_EXPORT RestorableGeometry : public Restorable
{
public:
    explicit RestorableGeometry(QPointer<QWidget> window);
    ~RestorableGeometry() override;

    // Restores the saved geometry; when the saved top-left corner lies on a screen, also the saved normal
    // position and size. Without saved geometry the window keeps its own.
    void LoadSettings() override;
    // Saves the window's geometry and its normal (restored) position and size.
    void SaveSettings() const override;

private:
    std::string Key(const std::string& constant) const;

    QPointer<QWidget> m_window;
};

}  // namespace Tirvane
}  // namespace Zelbor
