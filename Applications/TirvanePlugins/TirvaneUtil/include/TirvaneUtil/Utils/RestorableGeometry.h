#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Restorable.h>

#include <QMargins>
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
    // position and size. Either is fitted, with the window's frame, into the screen's available area (a
    // window saved on a larger screen). Without saved geometry the window keeps its own.
    void LoadSettings() override;
    // Saves the window's geometry and its normal (restored) position and size.
    void SaveSettings() const override;

private:
    std::string Key(const std::string& constant) const;
    // Fits the window's geometry with the frame into the available area of the screen it is on.
    void FitToScreen(const QMargins& frame);

    QPointer<QWidget> m_window;
};

}  // namespace Tirvane
}  // namespace Zelbor
