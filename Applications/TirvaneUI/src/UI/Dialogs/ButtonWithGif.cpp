/*
 * A push button with a Normal and a Busy look: Busy shows an animation in place of the text.
 * SetText keeps the untranslated text in a property, from which UpdateText makes the visible one
 * on a return to Normal or a language change.
 */
#include <TirvaneUI/UI/Dialogs/ButtonWithGif.h>

#include "ui_ButtonWithGif.h"

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMovie>

namespace Zelbor {
namespace Tirvane {

ButtonWithGif::ButtonWithGif(QWidget* parent) : QPushButton(parent), m_ui(new Ui_ButtonWithGif)
{
    m_ui->setupUi(this);
    m_movie = new QMovie(this);
    m_ui->gifLabel->hide();
}

ButtonWithGif::~ButtonWithGif() = default;

bool ButtonWithGif::SetGif(const QString& path)
{
    if (!m_movie)
        return false;
    m_movie->setFileName(path);
    if (!m_movie->isValid())
        return false;
    m_ui->gifLabel->setMovie(m_movie);
    return true;
}

void ButtonWithGif::SetText(const QString& text)
{
    setProperty(PropertyConstants::NAME, text);
    UpdateText();
}

void ButtonWithGif::UpdateText()
{
    // A text set while busy waits in the property and appears on the return to Normal.
    if (m_mode == Busy)
        return;
    const QByteArray source = property(PropertyConstants::NAME).toString().toUtf8();
    setText(QCoreApplication::translate("Zelbor::Tirvane::ButtonWithGif", source.constData()));
}

void ButtonWithGif::Show(Mode mode)
{
    // Stored first, because UpdateText, which UpdateMode calls, does nothing while m_mode is still
    // Busy.
    m_mode = mode;
    UpdateMode();
}

void ButtonWithGif::UpdateMode()
{
    if (m_mode == Normal) {
        m_ui->gifLabel->hide();
        if (m_movie)
            m_movie->stop();
        UpdateText();
        return;
    }
    m_ui->gifLabel->show();
    if (m_movie)
        m_movie->start();
    setText(QString());
}

ButtonWithGif::Mode ButtonWithGif::GetState() const
{
    return m_mode;
}

void ButtonWithGif::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
}

}  // namespace Tirvane
}  // namespace Zelbor
