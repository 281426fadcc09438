// The names the command line and preset files give the resize choices.
#pragma once

#include "engine/rules/jobs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// A choice's names, in the order they are listed to the user.
template <class Value> using NamedChoices = std::vector<std::pair<std::string, Value>>;

// The table is built on the first call and shared from then on. The returned reference stays valid
// until the program ends, and as the function is inline, every source file that includes this
// header sees the same table.
inline const NamedChoices<SizeRule>& SideNames()
{
    static const NamedChoices<SizeRule> names = {{"short", SizeRule::ShorterSide},
                                                 {"long", SizeRule::LongerSide},
                                                 {"width", SizeRule::Width},
                                                 {"height", SizeRule::Height}};
    return names;
}

inline const NamedChoices<Gravity>& GravityNames()
{
    static const NamedChoices<Gravity> names = {{"centre", Gravity::Centre}, {"attention", Gravity::Attention}};
    return names;
}

// "auto" is the normal level.
inline const NamedChoices<AutoQuality>& AutoQualityNames()
{
    // Two names stand for Normal, and their order matters. ChoiceNamed accepts both "auto" and
    // "auto:normal", but NameOf stops at the first match and so gives "auto" for Normal. With the
    // rows swapped it would give "auto:normal".
    static const NamedChoices<AutoQuality> names = {{"auto", AutoQuality::Normal},
                                                    {"auto:high", AutoQuality::High},
                                                    {"auto:normal", AutoQuality::Normal},
                                                    {"auto:small", AutoQuality::Small}};
    return names;
}

inline const NamedChoices<ChromaMode>& ChromaNames()
{
    static const NamedChoices<ChromaMode> names = {
        {"420", ChromaMode::Half}, {"444", ChromaMode::Full}, {"auto", ChromaMode::Auto}};
    return names;
}

inline const NamedChoices<Sharpening>& SharpeningNames()
{
    static const NamedChoices<Sharpening> names = {
        {"off", Sharpening::Off}, {"light", Sharpening::Light}, {"medium", Sharpening::Medium}};
    return names;
}

inline const NamedChoices<ResampleFilter>& FilterNames()
{
    static const NamedChoices<ResampleFilter> names = {{"bilinear", ResampleFilter::Bilinear},
                                                       {"lanczos", ResampleFilter::Lanczos}};
    return names;
}

inline const NamedChoices<MetadataMode>& MetadataNames()
{
    static const NamedChoices<MetadataMode> names = {
        {"none", MetadataMode::None}, {"nolocation", MetadataMode::NoLocation}, {"all", MetadataMode::All}};
    return names;
}

// The names of `choices`, in their order.
template <class Value> std::vector<std::string> NamesOf(const NamedChoices<Value>& choices)
{
    // The names are copied, so the list may be changed without touching the shared table.
    std::vector<std::string> names;
    for (const auto& choice : choices)
        names.push_back(choice.first);
    return names;
}

// The choice called `name`, if one is.
template <class Value> std::optional<Value> ChoiceNamed(const NamedChoices<Value>& choices, const std::string& name)
{
    // The match is exact and case matters: in SideNames "long" gives LongerSide, while "Long" or
    // "lon" gives nothing.
    for (const auto& [choiceName, value] : choices)
        if (choiceName == name)
            return value;
    // An empty optional keeps an unknown name apart from every real value, so the caller has to
    // check it before use.
    return std::nullopt;
}

// The first name of `value` among `choices`.
template <class Value> const std::string& NameOf(const NamedChoices<Value>& choices, Value value)
{
    // The result refers to a string inside `choices`, so the table has to outlive it. The static
    // tables above do; a temporary table would leave the reference dangling.
    for (const auto& [name, choice] : choices)
        if (choice == value)
            return name;
    // A value missing from the table gets the first name, such as "short" for SideNames. `choices`
    // must not be empty, as front() has nothing to return then.
    return choices.front().first;
}

} // namespace kestrova
