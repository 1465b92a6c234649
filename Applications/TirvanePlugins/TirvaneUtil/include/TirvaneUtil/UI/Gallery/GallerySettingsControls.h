#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <MediaCore/Settings/Color.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QBoxLayout;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class IWidgetNameAccessible;
struct GalleryControlItem;

// The settings controls of one gallery preset, built at run time from its control descriptions: a name
// starting with "slider" makes a LinearConversionSlider whose integer range maps onto the record's range,
// one starting with "color" a labelled colour picker with opacity; any other name has no control (logged
// and skipped). Controls and their separator lines go into the layout, are owned by the parent widget and
// are deleted when the controls are built for another preset or this object goes. Captions are the
// descriptions' titles translated in the given context.
class TIRVANEUTIL_EXPORT GallerySettingsControls
{
public:
    // Called with false while a slider moves, with true when it is released or a colour is chosen.
    using ChangeCallback = std::function<void(bool changeFinished)>;

    GallerySettingsControls(QBoxLayout& layout, QWidget& parent, std::string context);
    ~GallerySettingsControls();
    GallerySettingsControls(const GallerySettingsControls&) = delete;
    GallerySettingsControls& operator=(const GallerySettingsControls&) = delete;

    // Builds the controls of the preset unless they are built for it already; returns whether it built.
    bool Build(const std::string& presetId, const std::vector<GalleryControlItem>& items,
               const ChangeCallback& changed);
    // Captions the controls again from the descriptions, as after a language change.
    void Retitle(const std::vector<GalleryControlItem>& items);
    // Deletes every control and line.
    void Clear();

    const std::string& GetPresetId() const { return m_presetId; }
    bool Has(const std::string& name) const { return m_controls.count(name) != 0; }
    IWidgetNameAccessible* Get(const std::string& name) const;
    std::vector<QWidget*> GetLines(const std::string& name) const;

    // Setting values from code notifies nobody. Each answers whether a control of that kind has the name.
    bool SetValue(const std::string& name, double value);
    bool GetValue(const std::string& name, double& value) const;
    bool SetColor(const std::string& name, const Proc::Color& color);
    bool GetColor(const std::string& name, Proc::Color& color) const;

private:
    QWidget* CreateLine();

    QBoxLayout& m_layout;
    QWidget& m_parent;
    std::string m_context;
    std::string m_presetId;
    std::map<std::string, std::pair<IWidgetNameAccessible*, std::vector<QWidget*>>> m_controls;
};

}  // namespace Tirvane
}  // namespace Zelbor
