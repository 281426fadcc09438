#pragma once

#include "engine/rules/jobs.h"

#include <string>
#include <vector>

namespace kestrova {

// A named set of resize choices the user saved, kept as a small text file
// NAME.preset in the presets folder, one choice a line:
//
//   # a comment
//   size = 1280
//   quality = 85
//
// The keys are kestrova-cli's long option names without the dashes; a value is
// the rest of the line, blanks around it dropped. A preset holds only the keys
// it names: the other choices stay as they are. Flags are "true" or "false";
// "max-kb = off" sets no file size limit; "output" is "suffix" or "overwrite".
// At most one of side, box, scale and megapixels chooses the size rule.
// A file is read as data and checked whole: an unknown key, a key given twice or
// a value out of range is an error that names the file and the line.
struct PresetEntry {
    std::string key;
    std::string value;
    int line = 0; // in the file it was read from; 0 for an entry made here
};

struct Preset {
    std::vector<PresetEntry> entries; // in the file's order, each key at most once

    // The entry for `key`, or nullptr.
    const PresetEntry* find(const std::string& key) const;
};

// The keys a preset may hold, in the order PresetOf writes them.
const std::vector<std::string>& PresetKeys();

// Reads a preset's text; `fileName` names it in errors. Throws Error
// "FILE:LINE: why" for the first fault.
Preset ParsePreset(const std::string& text, const std::string& fileName);

// The text a preset file holds, its entries in their order after a heading.
std::string PresetText(const Preset& preset);

// Sets the choices `entry` names in `options`. The entry must be one
// ParsePreset accepted (or PresetOf made); a value it cannot read throws Error.
void ApplyPresetEntry(const PresetEntry& entry, ResizeOptions& options);
// ApplyPresetEntry for each entry.
void ApplyPreset(const Preset& preset, ResizeOptions& options);

// Every choice of `options` a preset can hold: the size rule's key for its
// rule (side for the side rules), and the file size limit as max-kb.
Preset PresetOf(const ResizeOptions& options);

// Why `name` cannot name a preset, or "" when it can: it must not be empty, hold
// a '/' or a control character, or be "." or "..", so that its file stays in the
// presets folder.
std::string PresetNameProblem(const std::string& name);

// The presets folder: $XDG_CONFIG_HOME/kestrova/presets/, or
// $HOME/.config/kestrova/presets/ when XDG_CONFIG_HOME is unset, empty or not
// an absolute path. Throws Error when neither is known.
std::string PresetFolder();

// The file of the preset `name` in `folder` (which ends with '/'). Throws Error
// for a name PresetNameProblem refuses.
std::string PresetPath(const std::string& folder, const std::string& name);

// The names of the presets in `folder`, sorted; none when the folder is missing.
std::vector<std::string> PresetNames(const std::string& folder);

// Reads and checks the preset `name` of `folder`. Throws Error naming the file:
// missing ("No preset named ..."), unreadable, too large or faulty.
Preset ReadPreset(const std::string& folder, const std::string& name);

// Writes the preset as a whole or not at all (a new file renamed over the old
// one), making the folder if needed. Throws Error.
void WritePreset(const std::string& folder, const std::string& name, const Preset& preset);

} // namespace kestrova
