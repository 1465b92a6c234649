#include "DownloadingUtil/Validator.h"

#include "DownloadingUtil/ResourceChecks.h"

#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <glog/logging.h>

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Tirvane {

const char* const Validator::NAME = "Resource validator";

Validator::Validator() : ThreadWorker(NAME), m_forwarder(std::make_unique<Util::FunctorExecutionForwarder>())
{
    WaitForStart();
}

Validator::~Validator()
{
    WaitForStop();
    // Verdicts handed over but not delivered go with the forwarder.
    m_forwarder.reset();
}

void Validator::Validate(IValidationRequester* requester, const QString& path)
{
    const Waiting waiting{requester, std::chrono::steady_clock::now()};
    auto found = m_requesters.find(path);
    if (found != m_requesters.end()) {
        found->second.push_back(waiting);
        return;
    }
    m_requesters[path].push_back(waiting);
    auto param = std::make_unique<ValidatorParam>();
    param->path = path;
    Enqueue(std::move(param));
}

void Validator::UnRegister(IValidationRequester* requester, const QString& path)
{
    const auto sameId = [requester](const Waiting& other) { return *other.requester == *requester; };
    // A requester destroyed while a verdict is being delivered must not be called after it.
    for (std::vector<Waiting>* delivering : m_delivering) {
        auto same = std::find_if(delivering->begin(), delivering->end(), sameId);
        if (same != delivering->end()) {
            delivering->erase(same);
            return;
        }
    }
    auto found = m_requesters.find(path);
    if (found == m_requesters.end())
        return;
    std::vector<Waiting>& waiting = found->second;
    auto same = std::find_if(waiting.begin(), waiting.end(), sameId);
    if (same == waiting.end())
        return;
    std::swap(*same, waiting.back());
    waiting.pop_back();
}

void Validator::SetCheckHook(std::function<void(const QString&)> hook)
{
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_hook = std::move(hook);
}

void Validator::EnqueueImpl(ParamPtr param) const
{
    m_queue.push_back(std::move(param));
}

void Validator::DequeueImpl(ParamPtr& param) const
{
    if (m_queue.empty())
        return;
    param = std::move(m_queue.back());
    m_queue.pop_back();
}

void Validator::ResetImpl() const
{
    m_queue.clear();
}

bool Validator::IsReadyImpl() const
{
    return !m_queue.empty();
}

ValidatorResult Validator::Work(const ValidatorParam& param) const
{
    std::function<void(const QString&)> hook;
    {
        std::lock_guard<std::mutex> lock(m_hookMutex);
        hook = m_hook;
    }
    if (hook)
        hook(param.path);

    ValidatorResult result{param.path, false, std::chrono::steady_clock::now()};
    const std::string quoted = "\"" + param.path.toStdString() + "\"";
    if (!QFileInfo::exists(param.path)) {
        VLOG(30) << quoted << ", not found and needs to download";
        return result;
    }
    const QString configured = ResourceChecks::GetResourceHash(param.path);
    if (configured == EMPTY_HASH) {
        LOG(WARNING) << quoted << ", crc not configured, file already exists";
        result.valid = true;
        return result;
    }
    const QString calculated = ResourceChecks::FileCrcText(param.path);
    result.valid = calculated == configured;
    if (result.valid)
        VLOG(30) << quoted << ", crc: " << calculated.toStdString() << ", ok";
    else if (!calculated.isEmpty())
        LOG(WARNING) << quoted << " corrupted, crc configured: " << configured.toStdString()
                     << ", calculated: " << calculated.toStdString();
    else
        VLOG(30) << quoted << ", crc configured: " << configured.toStdString() << ", needs to download";
    return result;
}

void Validator::ProcessResult(ValidatorResult result)
{
    m_forwarder->Forward([this, result] { Deliver(result); });
}

void Validator::ProcessError(ParamPtr param, boost::exception_ptr error)
{
    // The requesters must not wait for ever: a check that failed counts as a damaged file.
    if (param)
        ProcessResult(ValidatorResult{param->path, false});
}

void Validator::Deliver(const ValidatorResult& result)
{
    const auto found = m_requesters.find(result.path);
    if (found == m_requesters.end())
        return;
    // The entry goes before anybody is told: a request made while the verdict is delivered starts a
    // check of its own instead of joining an entry that is about to be erased.
    std::vector<Waiting> waiting = std::move(found->second);
    m_requesters.erase(found);
    m_delivering.push_back(&waiting);
    while (!waiting.empty()) {
        const Waiting next = waiting.front();
        waiting.erase(waiting.begin());
        // Asked once the file was already being looked at: the verdict may be of the file before.
        if (next.since > result.checkedAt)
            Validate(next.requester, result.path);
        else
            next.requester->Response(result.valid);
    }
    m_delivering.pop_back();
}

}  // namespace Tirvane
}  // namespace Zelbor
