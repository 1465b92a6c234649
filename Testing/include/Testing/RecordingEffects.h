#pragma once

// A recording effect factory over the runtime's: every sub-effect it makes is the runtime's effect behind a
// recorder that notes its creation, each settings object it is given (a copy) and each frame it processes,
// in one journal in call order. A failure can be planted at the nth Process of a class.

#include <MediaCore/Effects/IBlend.h>
#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

struct JournalEntry
{
    enum Kind
    {
        CreateOne,
        CreateTwo,
        SetSettings,
        Process,
        Reset,
    };
    int effect;  // creation index of the sub-effect
    std::string classId;
    Kind kind;
    std::shared_ptr<Settings> settings;  // for SetSettings
    int format = -1;                     // pixel format of the frame, for Process
    const IDataVideo* frame = nullptr;   // the frame object given to Process
    const IDataVideo* second = nullptr;  // the second input of a two-input Process
};

struct Journal
{
    std::vector<JournalEntry> entries;
    int effects = 0;
    std::vector<SP<IEffect>> made;  // the runtime's effects behind the recorders, in creation order
    std::string failClass;          // Process of this class throws
    int failAt = 0;                 // at its nth call (1-based), 0: never
    int seen = 0;

    // The entries of a kind, optionally of one class.
    std::vector<JournalEntry> Of(JournalEntry::Kind kind, const std::string& classId = std::string()) const
    {
        std::vector<JournalEntry> found;
        for (const JournalEntry& e : entries) {
            if (e.kind == kind && (classId.empty() || e.classId == classId))
                found.push_back(e);
        }
        return found;
    }

    // The settings given to the sub-effect made as the index-th, in order.
    template <class S>
    std::vector<const S*> SettingsOf(int effect) const
    {
        std::vector<const S*> given;
        for (const JournalEntry& e : entries) {
            if (e.kind == JournalEntry::SetSettings && e.effect == effect)
                given.push_back(dynamic_cast<const S*>(e.settings.get()));
        }
        return given;
    }

    // The calls of a kind to the sub-effect made as the index-th.
    std::vector<JournalEntry> CallsOf(int effect, JournalEntry::Kind kind) const
    {
        std::vector<JournalEntry> found;
        for (const JournalEntry& e : entries) {
            if (e.kind == kind && e.effect == effect)
                found.push_back(e);
        }
        return found;
    }

    void BeforeProcess(const std::string& classId)
    {
        if (failAt > 0 && classId == failClass && ++seen == failAt)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("planted failure in " + classId)));
    }
};

template <class I, class Inner>
class RecordedEffectBase : public virtual I
{
public:
    RecordedEffectBase(SP<Inner> inner, std::shared_ptr<Journal> journal, int index, std::string classId)
        : m_inner(std::move(inner)),
          m_journal(std::move(journal)),
          m_index(index),
          m_classId(std::move(classId))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_inner->SetSettings(settings); }
    void Reset() override
    {
        Note(JournalEntry::Reset);
        m_inner->Reset();
    }
    Core::Property GetStatistic() const override { return m_inner->GetStatistic(); }
    void SetSettings(const Settings& settings) override
    {
        JournalEntry& e = Note(JournalEntry::SetSettings);
        e.settings.reset(settings.Clone());
        m_inner->SetSettings(settings);
    }
    const Settings& GetSettingsBase() const override { return m_inner->GetSettingsBase(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override { m_inner->UpdateFormatCodec(codec); }

protected:
    JournalEntry& Note(JournalEntry::Kind kind)
    {
        m_journal->entries.push_back(JournalEntry{m_index, m_classId, kind, nullptr});
        return m_journal->entries.back();
    }

    RefCountImpl m_refCount;
    SP<Inner> m_inner;
    std::shared_ptr<Journal> m_journal;
    int m_index;
    std::string m_classId;
};

class RecordedOne : public RecordedEffectBase<IOneInputEffectVideo, IOneInputEffectVideo>
{
public:
    using RecordedEffectBase::RecordedEffectBase;

    void Process(SP<IDataVideo>& frame) override
    {
        JournalEntry& e = Note(JournalEntry::Process);
        e.format = frame ? frame->GetPixelFormat() : -1;
        e.frame = frame.get();
        m_journal->BeforeProcess(m_classId);
        m_inner->Process(frame);
    }
};

class RecordedTwo : public RecordedEffectBase<IBlend, ITwoInputEffectVideo>
{
public:
    using RecordedEffectBase::RecordedEffectBase;

    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        JournalEntry& e = Note(JournalEntry::Process);
        e.format = frame ? frame->GetPixelFormat() : -1;
        e.frame = frame.get();
        e.second = second.get();
        m_journal->BeforeProcess(m_classId);
        m_inner->Process(frame, second);
    }

    void SetBlendSettings(const SettingsEffectImageBlender& settings) override { SetSettings(settings); }
    const SettingsEffectImageBlender& GetBlendSettings() const override
    {
        return dynamic_cast<const SettingsEffectImageBlender&>(GetSettingsBase());
    }
};

// A two-input effect without the blender's interface.
class RecordedTwoPlain : public RecordedEffectBase<ITwoInputEffectVideo, ITwoInputEffectVideo>
{
public:
    using RecordedEffectBase::RecordedEffectBase;

    void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        Note(JournalEntry::Process);
        m_inner->Process(frame, second);
    }
};

class RecordingFactory : public IEffectFactory
{
public:
    explicit RecordingFactory(SP<const IEffectFactory> inner)
        : m_inner(std::move(inner)), m_journal(std::make_shared<Journal>())
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        m_journal->entries.push_back(
            JournalEntry{m_journal->effects, classId, JournalEntry::CreateOne, nullptr});
        m_implNames.push_back(implName);
        const SP<IOneInputEffectVideo> inner = m_inner->CreateOneInputEffect(classId, implName, extra);
        m_journal->made.push_back(inner);
        return SP<IOneInputEffectVideo>(new RecordedOne(inner, m_journal, m_journal->effects++, classId));
    }
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        m_journal->entries.push_back(
            JournalEntry{m_journal->effects, classId, JournalEntry::CreateTwo, nullptr});
        m_implNames.push_back(implName);
        const SP<ITwoInputEffectVideo> inner = m_inner->CreateTwoInputEffect(classId, implName, extra);
        m_journal->made.push_back(inner);
        if (!offerBlend)
            return SP<ITwoInputEffectVideo>(
                new RecordedTwoPlain(inner, m_journal, m_journal->effects++, classId));
        return SP<ITwoInputEffectVideo>(new RecordedTwo(inner, m_journal, m_journal->effects++, classId));
    }
    SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateVarInputEffect(classId, implName, extra);
    }
    std::vector<std::string> GetImplementationNames(const std::string& classId) const override
    {
        return m_inner->GetImplementationNames(classId);
    }

    Journal& GetJournal() const { return *m_journal; }

    // Whether the two-input effects it hands out offer the blender's interface.
    bool offerBlend = true;
    const std::vector<std::string>& GetImplNames() const { return m_implNames; }

private:
    RefCountImpl m_refCount;
    SP<const IEffectFactory> m_inner;
    std::shared_ptr<Journal> m_journal;
    mutable std::vector<std::string> m_implNames;
};

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
