#include "refusals.h"

#include "chains.h"

#include <map>
#include <utility>

namespace kestrova::batch {

namespace {

// The first index in `owners` that one of `identities` maps to, or `none`.
std::size_t OwnerOf(const std::map<std::string, std::size_t>& owners, const std::vector<std::string>& identities,
                    std::size_t none)
{
    for (const auto& identity : identities)
        if (const auto it = owners.find(identity); it != owners.end())
            return it->second;
    return none;
}

} // namespace

std::vector<Refusal> JobRefusals(const std::vector<ResizeJob>& jobs, const std::vector<JobFiles>& files)
{
    const std::size_t count = jobs.size();
    std::vector<Refusal> refused(count);
    const auto refuse = [&](std::size_t job, Refusal::Kind kind, std::size_t other, std::string message) {
        refused[job] = {kind, std::move(message), other};
    };

    // Each source's file: the first job whose source shares a name or an
    // inode with it.
    std::map<std::string, std::size_t> sourceOwners;
    std::vector<std::size_t> fileOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& identities = files[i].source;
        fileOf[i] = OwnerOf(sourceOwners, identities, i);
        for (const auto& identity : identities)
            sourceOwners.emplace(identity, fileOf[i]);
        if (fileOf[i] != i)
            refuse(i, Refusal::Kind::SameSource, fileOf[i],
                   "\"" + jobs[i].source + "\" is the same file as \"" + jobs[fileOf[i]].source +
                       "\", which is already in this batch; it is resized once");
    }

    std::map<std::string, std::size_t> destinationOwners;
    for (std::size_t i = 0; i < count; ++i) {
        if (refused[i].kind != Refusal::Kind::None)
            continue;
        const ResizeJob& job = jobs[i];
        const std::string written = job.destination.path();
        const auto& identities = files[i].destination;
        const std::size_t source = OwnerOf(sourceOwners, identities, count);
        if (source != count && source != fileOf[i]) {
            refuse(i, Refusal::Kind::ReplacesSource, source,
                   "The result would replace \"" + jobs[source].source + "\", which is also in this batch; \"" +
                       job.source + "\" was not resized");
            continue;
        }
        if (const std::size_t earlier = OwnerOf(destinationOwners, identities, count); earlier != count) {
            refuse(i, Refusal::Kind::SameResult, earlier,
                   "The result \"" + written + "\" is already written by \"" + jobs[earlier].source +
                       "\" in this batch; \"" + job.source + "\" was not resized");
            continue;
        }
        for (const auto& identity : identities)
            destinationOwners.emplace(identity, i);
    }
    return refused;
}

} // namespace kestrova::batch
