#pragma once

#include <SocialUpload/SocialUploadExport.h>

#include <QObject>
#include <QString>

namespace Zelbor {

// Where a protocol keeps what it needs across runs (its access token and what belongs to it): texts
// under text keys. An empty value stands for an absent key.
class SOCIALUPLOAD_EXPORT O0AbstractStore : public QObject
{
    Q_OBJECT

public:
    explicit O0AbstractStore(QObject* parent = nullptr);
    ~O0AbstractStore() override;

    // The text under the key, or the default when there is none.
    virtual QString value(const QString& key, const QString& defaultValue = QString()) = 0;
    // Keeps the text under the key; an empty text removes the key.
    virtual void setValue(const QString& key, const QString& value) = 0;
};

}  // namespace Zelbor
