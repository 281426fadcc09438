/*
 * Fills a file name pattern with what is known of one result, and works out the date such a name
 * may carry. ForEachToken does the parsing for both NamedLate and ExpandNamePattern, so the two
 * agree on what counts as a token. A token without a value is left in the text rather than
 * dropped, so a name can be filled in before the facts of the resize are known.
 */
#include "engine/rules/namepattern.h"

#include "engine/rules/photoinfo.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace kestrova {

namespace {

// The value of the token `token` (without braces), or nullopt to keep it.
std::optional<std::string> TokenValue(std::string_view token, const NameFacts& facts)
{
    const auto number = [](const std::optional<int>& value) -> std::optional<std::string> {
        if (!value)
            return std::nullopt;
        return std::to_string(*value);
    };
    if (token == "name")
        return facts.name;
    if (token == "size")
        return std::to_string(facts.size);
    if (token == "n") {
        if (facts.place <= 0)
            return std::nullopt;
        std::string place = std::to_string(facts.place);
        // The width comes from the larger of count and place: place 7 of 120 gives "007", and with
        // places left at 0 the place is written unpadded.
        const std::size_t width = std::to_string(std::max(facts.places, facts.place)).size();
        return std::string(width - std::min(width, place.size()), '0') + place;
    }
    if (token == "width")
        return number(facts.width);
    if (token == "height")
        return number(facts.height);
    if (token == "quality")
        return number(facts.quality);
    if (token == "date")
        return facts.date;
    return std::nullopt;
}

// Calls `each` with every token of `pattern` (without braces) and where it starts.
void ForEachToken(const std::string& pattern, const std::function<void(std::string_view, std::size_t)>& each)
{
    for (std::size_t open = pattern.find('{'); open != std::string::npos; open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open + 1);
        // With no closing brace after this one there is none after a later one either, so the scan
        // can stop.
        if (close == std::string::npos)
            return;
        const std::size_t inner = pattern.find('{', open + 1);
        if (inner != std::string::npos && inner < close)
            continue; // "{{name}": the inner brace opens the token
        each(std::string_view(pattern).substr(open + 1, close - open - 1), open);
    }
}

} // namespace

std::string NamePatternProblem(const std::string& pattern)
{
    if (pattern.find('/') != std::string::npos)
        return "The file name pattern \"" + pattern + "\" contains '/': the resized files would go to another folder";
    return {};
}

bool NamedLate(const std::string& pattern)
{
    bool late = false;
    ForEachToken(pattern, [&](std::string_view token, std::size_t) {
        late = late || token == "width" || token == "height" || token == "quality" || token == "date";
    });
    return late;
}

std::string ExpandNamePattern(const std::string& pattern, const NameFacts& facts)
{
    std::string expanded;
    std::size_t copied = 0;
    ForEachToken(pattern, [&](std::string_view token, std::size_t open) {
        if (const std::optional<std::string> value = TokenValue(token, facts)) {
            // Copies the text between the last replaced token and this one. A token without a
            // value leaves `copied` alone, so it travels as plain text with the next piece or the
            // final substr: "{name}_{x}" with the name "a" moves `copied` to 6 and ends as "a" +
            // "_{x}".
            expanded.append(pattern, copied, open - copied);
            expanded += *value;
            copied = open + token.size() + 2;
        }
    });
    return expanded + pattern.substr(copied);
}

std::string DateOfPhoto(const PhotoInfo& info, std::time_t modified)
{
    if (ExifData* exif = info.exif.get()) {
        // Tried in this order; an entry that is absent or unusable passes the turn to the next,
        // and after both the file's time decides.
        const std::pair<ExifIfd, ExifTag> tags[] = {{EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL},
                                                    {EXIF_IFD_0, EXIF_TAG_DATE_TIME}};
        for (const auto& [ifd, tag] : tags) {
            const ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
            // "YYYY:MM:DD HH:MM:SS"; a blank or malformed date counts as none.
            if (!entry || entry->format != EXIF_FORMAT_ASCII || entry->size < 10)
                continue;
            // EXIF data need not end in a null, so exactly ten bytes are taken, which the size
            // check above guarantees.
            std::string date(reinterpret_cast<const char*>(entry->data), 10);
            bool wellFormed = true;
            for (std::size_t i = 0; i < date.size(); ++i)
                wellFormed = wellFormed && (i == 4 || i == 7 ? date[i] == ':' : date[i] >= '0' && date[i] <= '9');
            if (!wellFormed || date.compare(0, 4, "0000") == 0)
                continue;
            date[4] = date[7] = '-';
            return date;
        }
    }
    std::tm local{};
    ::localtime_r(&modified, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace kestrova
