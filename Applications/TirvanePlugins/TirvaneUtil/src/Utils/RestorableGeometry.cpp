#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <utility>

namespace Zelbor {
namespace Tirvane {

RestorableGeometry::RestorableGeometry(QPointer<QWidget> window) : m_window(std::move(window)) {}

RestorableGeometry::~RestorableGeometry() = default;

std::string RestorableGeometry::Key(const std::string& constant) const
{
    return RudidUtil::Settings::Name(m_window->objectName().toStdString(), constant, std::string());
}

void RestorableGeometry::SaveSettings() const
{
    using namespace DovizIded::Settings;
    if (!m_window)
        return;
    m_settingsManager->SetBytes(Key(GEOMETRY), Util::QByteArrayToVectorByte(m_window->saveGeometry()));

    QRect rect = m_window->normalGeometry();
    if (!rect.isValid())
        rect = m_window->geometry();
    m_settingsManager->SetInt(Key(OFFSET_X), rect.left());
    m_settingsManager->SetInt(Key(OFFSET_Y), rect.top());
    m_settingsManager->SetInt(Key(WIDTH), rect.right() - rect.left() + 1);
    m_settingsManager->SetInt(Key(HEIGHT), rect.bottom() - rect.top() + 1);
}

void RestorableGeometry::LoadSettings()
{
    using namespace DovizIded::Settings;
    if (!m_window)
        return;
    const std::vector<unsigned char> geometry = m_settingsManager->GetBytes(Key(GEOMETRY), {});
    if (geometry.empty())
        return;
    m_window->restoreGeometry(Util::VectorByteToQByteArray(geometry));

    const QRect normal = m_window->normalGeometry();
    const int width = m_settingsManager->GetInt(Key(WIDTH), normal.width());
    const int height = m_settingsManager->GetInt(Key(HEIGHT), normal.height());
    if (width == 0 || height == 0)
        return;
    const int x = m_settingsManager->GetInt(Key(OFFSET_X), normal.left());
    const int y = m_settingsManager->GetInt(Key(OFFSET_Y), normal.top());

    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(QPoint(x, y))) {
            m_window->setGeometry(x, y, width, height);
            return;
        }
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
