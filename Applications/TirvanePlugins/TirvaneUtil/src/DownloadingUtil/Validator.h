#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/ThreadWorker.h>

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Util {
class FunctorExecutionForwarder;
}  // namespace Util

namespace Tirvane {

class IValidationRequester;

struct ValidatorParam
{
    QString path;
};

struct ValidatorResult
{
    QString path;
    bool valid = false;
    // When the file was looked at: a request made later is not answered by this verdict.
    std::chrono::steady_clock::time_point checkedAt = std::chrono::steady_clock::now();
};

// The worker behind ResourceValidatorManager: checks one file at a time on its thread, newest request
// first, and delivers each verdict on the interface thread to every requester of that file that asked
// before the file was looked at; one that asked while the check already ran gets a check of its own (the
// file may have been written meanwhile). A check that throws is answered "not valid".
class TIRVANEUTIL_EXPORT Validator : public RudidUtil::ThreadWorker<ValidatorParam, ValidatorResult>
{
public:
    static const char* const NAME;

    // The validator of ResourceValidatorManager; null when none exists.
    static Validator* Current();

    // Made on the interface thread; returns once the thread runs.
    Validator();
    ~Validator() override;

    // Interface thread.
    void Validate(IValidationRequester* requester, const QString& path);
    void UnRegister(IValidationRequester* requester, const QString& path);

    // Called on the validator thread with the path before every check; for tests (it may block or
    // throw).
    void SetCheckHook(std::function<void(const QString&)> hook);

protected:
    void EnqueueImpl(ParamPtr param) const override;
    void DequeueImpl(ParamPtr& param) const override;
    void ResetImpl() const override;
    bool IsReadyImpl() const override;
    ValidatorResult Work(const ValidatorParam& param) const override;
    void ProcessResult(ValidatorResult result) override;
    void ProcessError(ParamPtr param, boost::exception_ptr error) override;

private:
    struct Waiting
    {
        IValidationRequester* requester;
        std::chrono::steady_clock::time_point since;
    };

    void Deliver(const ValidatorResult& result);

    mutable std::vector<ParamPtr> m_queue;  // a stack: the newest request is checked first
    std::unique_ptr<Util::FunctorExecutionForwarder> m_forwarder;
    std::map<QString, std::vector<Waiting>> m_requesters;  // interface thread only
    std::vector<std::vector<Waiting>*> m_delivering;       // requesters being answered
    mutable std::mutex m_hookMutex;
    std::function<void(const QString&)> m_hook;
};

}  // namespace Tirvane
}  // namespace Zelbor
