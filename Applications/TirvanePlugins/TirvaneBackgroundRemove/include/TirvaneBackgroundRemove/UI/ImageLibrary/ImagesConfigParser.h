#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <FormatInfo/Config/IParserConfigBase.h>

#include <QString>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// One image of the background library: its resource name (also the base name of its file and of its
// preview), whether it gets a cell in the grid, and the only interface locale it is offered in (empty:
// every locale).
struct BackgroundImage
{
    QString name;
    bool hidden = false;
    QString locale;
};

// The parser of the library's configuration: "items", each with "name" and optional "hidden" and
// "locale". Without "items" it throws Core::JsonException. An entry whose name is not a plain resource
// name (letters, digits, '_' and '-') is skipped with a warning, as the name becomes a file name, an
// address, an object name and style-sheet text.
class TIRVANEBACKGROUNDREMOVE_EXPORT ImagesConfigParser : public RudidUtil::Config::IParserConfigBase
{
public:
    ~ImagesConfigParser() override;

    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    static bool IsPlainName(const QString& name);

    const std::vector<BackgroundImage>& Images() const { return m_images; }

private:
    std::vector<BackgroundImage> m_images;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
