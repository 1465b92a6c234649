#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QLabel>
#include <QPointer>

class QMovie;

namespace Zelbor {
namespace Tirvane {

// A label that plays the animation named by its GifPath property (a style sheet may set it), either
// continuously or only while the pointer is over it. The movie runs only while the label is visible.
class TIRVANEUTIL_EXPORT GifLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString GifPath READ GetGifPath WRITE SetGifPath NOTIFY gifPathChanged)

public:
    explicit GifLabel(QWidget* parent = nullptr);
    ~GifLabel() override;

    // Loads the animation; whether it is valid.
    bool Init(const QString& path, bool playOnHover);
    // Starts a valid movie and, with stopAtOnce, stops it again at its first frame.
    void Play(bool stopAtOnce);

    QString GetGifPath() const;
    void SetGifPath(const QString& path);
    QMovie* Movie() const;

signals:
    void gifPathChanged();

public slots:
    void OnGifPathChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_gifPath;
    QPointer<QMovie> m_movie;
    bool m_playOnHover = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
