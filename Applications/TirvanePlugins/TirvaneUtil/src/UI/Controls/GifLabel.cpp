/*
 * Plays an animated image in a label, either while the label is visible or only while the pointer
 * is over it. A new path emits gifPathChanged, which loads the file into the movie and starts it
 * if the label is shown; otherwise showEvent() does so later.
 */
#include <TirvaneUtil/UI/Controls/GifLabel.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QMovie>

namespace Zelbor {
namespace Tirvane {

GifLabel::GifLabel(QWidget* parent) : QLabel(parent)
{
    // The movie belongs to the label's parent; a label without a parent owns it itself.
    m_movie = new QMovie(parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(this));
    connect(this, &GifLabel::gifPathChanged, this, &GifLabel::OnGifPathChanged);
}

GifLabel::~GifLabel()
{
    // The movie may belong to the parent and outlive the label, so it is stopped here.
    if (m_movie)
        m_movie->stop();
}

bool GifLabel::Init(const QString& path, bool playOnHover)
{
    m_playOnHover = playOnHover;
    Util::ApplyWidgetStyle(this, path, "GifPath");
    return m_movie && m_movie->isValid();
}

void GifLabel::Play(bool stopAtOnce)
{
    if (!m_movie || !m_movie->isValid())
        return;
    // Starting loads the first frame, and stopping at once leaves it on display as a still.
    m_movie->start();
    if (stopAtOnce)
        m_movie->stop();
}

QString GifLabel::GetGifPath() const
{
    return m_gifPath;
}

void GifLabel::SetGifPath(const QString& path)
{
    if (path == m_gifPath)
        return;
    m_gifPath = path;
    emit gifPathChanged();
}

QMovie* GifLabel::Movie() const
{
    return m_movie;
}

void GifLabel::OnGifPathChanged()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_movie->setFileName(m_gifPath);
    if (!m_movie->isValid())
        return;
    setMovie(m_movie);
    if (isVisible())
        Play(m_playOnHover);
}

void GifLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_movie && m_movie->isValid())
        Play(m_playOnHover);
}

void GifLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    if (m_movie)
        m_movie->stop();
}

void GifLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    if (m_playOnHover && m_movie && m_movie->isValid()) {
        // A movie paused by leaveEvent() goes on from its frame; one that was stopped starts from
        // the beginning.
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else
            m_movie->start();
    }
}

void GifLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_playOnHover && m_movie && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

}  // namespace Tirvane
}  // namespace Zelbor
