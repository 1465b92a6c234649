/*
 * Replaces the incoming frame with a still picture chosen by the settings: a PNG in the settings'
 * folder when that file exists, otherwise an embedded Qt resource under the prefix's folder. The
 * first ProcessStock call loads and converts the picture and keeps it in m_picture; later calls
 * hand out the same object until Reset drops it. Both are assigned only at the very end, so a call
 * that throws leaves the frame and m_picture as they were.
 */
#include <StockFx/EffectVideoGenerator.h>

#include <ImageQt/ImageTools/ImageUtils.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <glog/logging.h>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Stock {

namespace VideoGeneratorDetail {

// The resource folders of the prefixes, searched in this order.
const std::vector<std::pair<SettingsEffectVideoGenerator::PrefixType, std::string>>& Prefixes()
{
    static const std::vector<std::pair<SettingsEffectVideoGenerator::PrefixType, std::string>> prefixes{
        {SettingsEffectVideoGenerator::PREFIX_TEXTURE, "texture/"},
        {SettingsEffectVideoGenerator::PREFIX_BOKEH, "bokeh_template/"}};
    return prefixes;
}

const std::string& GetPrefix(SettingsEffectVideoGenerator::PrefixType prefix)
{
    for (const auto& entry : Prefixes()) {
        if (entry.first == prefix)
            return entry.second;
    }
    BOOST_THROW_EXCEPTION(AddStack(EffectException("Cannot find prefix")));
}

// A picture name from presets and project files names one picture, never a path elsewhere.
bool IsPlainName(const std::string& name)
{
    // The explicit length 3 keeps the zero byte in the set; without it the string would end there
    // and a name with an embedded zero would pass.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

[[noreturn]] void ThrowCannotOpen(const QString& path)
{
    BOOST_THROW_EXCEPTION(AddStack(EffectException("Cannot open \"" + path.toStdString() + "\"")));
}

}  // namespace VideoGeneratorDetail

SP<IOneInputEffectVideo> EffectVideoGenerator::Create(const SP<const IEffectFactory>&,
                                                      const SP<const IFactoryDataVideo>&)
{
    return SP<IOneInputEffectVideo>(new EffectVideoGenerator());
}

void EffectVideoGenerator::Reset()
{
    m_picture.reset();
}

bool EffectVideoGenerator::IsSettingsEmpty() const
{
    return GetCurrentSettings().Name.empty();
}

void EffectVideoGenerator::ProcessStock(SP<IDataVideo>& frame)
{
    if (m_picture) {
        // The frame shares the kept picture, so later effects must copy it before changing pixels.
        frame = m_picture;
        return;
    }
    const SettingsEffectVideoGenerator& settings = GetCurrentSettings();
    const QString name = QString::fromStdString(settings.Name);
    // Built before the name check so that the error can quote it; an unknown prefix is therefore
    // reported ahead of a bad name.
    QString path =
        QString(":/%1").arg(QString::fromStdString(VideoGeneratorDetail::GetPrefix(settings.Prefix)) + name);
    if (!VideoGeneratorDetail::IsPlainName(settings.Name))
        VideoGeneratorDetail::ThrowCannotOpen(path);
    if (!settings.Folder.empty()) {
        const QString local = QString::fromStdString(settings.Folder) + QDir::separator() + name + ".png";
        if (QFileInfo::exists(local)) {
            path = local;
        } else {
            LOG(ERROR) << "Local file " << local.toStdString()
                       << " doesn't exist, trying to use resource path instead.";
        }
    }
    const SP<IDataVideo> picture = RudidUtil::ImageUtils::ImageToFrame(QImage(path));
    // After a local file was found, path names that file, and a failed load of it does not fall
    // back to the resource.
    if (!picture)
        VideoGeneratorDetail::ThrowCannotOpen(path);
    m_picture = picture;
    frame = m_picture;
}

}  // namespace Stock
}  // namespace Proc
}  // namespace Zelbor
