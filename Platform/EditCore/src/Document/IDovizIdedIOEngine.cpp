/*
 * Gives engines that implement only a whole Save a default BeginSave, whose job keeps the settings
 * and calls Save from End.
 */
#include <EditCore/Document/IDovizIdedIOEngine.h>

#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace {

// A save that runs whole when it ends.
class SaveAtEnd : public ISaveJob
{
public:
    SaveAtEnd(IDovizIdedIOEngine& engine, SettingsSave settings)
        : m_engine(engine), m_settings(std::move(settings))
    {
    }
    void Write() override {}
    int End() override { return m_engine.Save(m_settings); }

private:
    // A plain reference does not keep the engine alive: it must still exist when End runs.
    IDovizIdedIOEngine& m_engine;
    const SettingsSave m_settings;
};

}  // namespace

IDovizIdedIOEngine::~IDovizIdedIOEngine() = default;

std::shared_ptr<ISaveJob> IDovizIdedIOEngine::BeginSave(const SettingsSave& settings)
{
    return std::make_shared<SaveAtEnd>(*this, settings);
}

}  // namespace DovizIded
}  // namespace Zelbor
