#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <QDataStream>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// The frame the window manager put around the window when its geometry was saved: the difference of the
// frame and the normal rectangle that QWidget::saveGeometry writes first (its format begins with a magic
// number, a version and these two rectangles, then the screen and the maximised and full-screen flags).
// None when the bytes say otherwise or look unlikely.
QMargins SavedFrame(const QByteArray& geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    // A maximised or full-screen window's frame is the screen's, no frame of a normal window.
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3 || maximized ||
        fullScreen || !frame.isValid() || !normal.isValid() || !frame.contains(normal))
        return QMargins();
    const QMargins margins(normal.left() - frame.left(), normal.top() - frame.top(),
                           frame.right() - normal.right(), frame.bottom() - normal.bottom());
    const int largest = 200;
    if (margins.left() > largest || margins.top() > largest || margins.right() > largest ||
        margins.bottom() > largest)
        return QMargins();
    return margins;
}

QMargins FrameOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The rectangle moved, and made smaller where it must, so that it and the frame around it lie in the
// available area (a screen smaller than the one the window was last on). A window whose smallest size is
// larger than the room the frame leaves keeps that size and lies in the area itself, or at its top left.
QRect FittedInto(QRect rect, const QMargins& frame, const QRect& available, const QSize& minimum)
{
    const QRect room = available.marginsRemoved(frame);
    if (room.width() <= 0 || room.height() <= 0)
        return rect;
    const auto fit = [](int start, int length, int smallest, int roomStart, int roomLength, int areaStart,
                        int areaLength, int& fittedStart, int& fittedLength) {
        fittedLength = std::max(std::min(length, roomLength), smallest);
        if (fittedLength <= roomLength)
            fittedStart = std::max(roomStart, std::min(start, roomStart + roomLength - fittedLength));
        else if (fittedLength <= areaLength)
            fittedStart = std::max(areaStart, std::min(start, areaStart + areaLength - fittedLength));
        else
            fittedStart = areaStart;
    };
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    fit(rect.left(), rect.width(), minimum.width(), room.left(), room.width(), available.left(),
        available.width(), left, width);
    fit(rect.top(), rect.height(), minimum.height(), room.top(), room.height(), available.top(),
        available.height(), top, height);
    return QRect(left, top, width, height);
}

}  // namespace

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
    const QByteArray bytes = Util::VectorByteToQByteArray(geometry);
    m_window->restoreGeometry(bytes);
    // The window's own frame once it has one, else the one it had when saved.
    const QMargins frame = m_window->isVisible() ? FrameOf(*m_window) : SavedFrame(bytes);

    const QRect normal = m_window->normalGeometry();
    const int width = m_settingsManager->GetInt(Key(WIDTH), normal.width());
    const int height = m_settingsManager->GetInt(Key(HEIGHT), normal.height());
    if (width == 0 || height == 0) {
        FitToScreen(frame);
        return;
    }
    const int x = m_settingsManager->GetInt(Key(OFFSET_X), normal.left());
    const int y = m_settingsManager->GetInt(Key(OFFSET_Y), normal.top());

    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(QPoint(x, y))) {
            // Saved on a larger screen, the window would reach past this one's edges.
            m_window->setGeometry(FittedInto(QRect(x, y, width, height), frame, screen->availableGeometry(),
                                             m_window->minimumSize()));
            return;
        }
    }
    FitToScreen(frame);
}

void RestorableGeometry::FitToScreen(const QMargins& frame)
{
    // Where the saved corner lies on no screen the restored geometry stands: on the screen it is on.
    const QRect current = m_window->geometry();
    const QScreen* screen = QGuiApplication::screenAt(current.center());
    if (!screen)
        screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = FittedInto(current, frame, screen->availableGeometry(), m_window->minimumSize());
    if (fitted != current)
        m_window->setGeometry(fitted);
}

}  // namespace Tirvane
}  // namespace Zelbor
