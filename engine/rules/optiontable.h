#pragma once

#include "engine/rules/jobs.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// Each resize choice declared once: the command line's options, the preset
// keys, their reader and writer and the manual's list of keys are made from
// this table.

// How a value is given, and what the command line checks before it is read.
enum class ValueKind {
    Flag,        // no value on the command line; "true" or "false" in a preset
    WholeNumber, // an optional '+' and digits, from `min` to `max`
    Choice,      // one of `choices`
    Text,        // whatever `read` accepts
};

struct OptionDeclaration {
    // The command line's long option without its dashes, and the preset key.
    std::string key;
    ValueKind kind = ValueKind::Text;
    std::string help;
    // What the help shows for the value ("" for the kind's own name).
    std::string valueName;
    int min = 0; // WholeNumber
    int max = 0;
    std::vector<std::string> choices; // Choice
    // The help shows the default value.
    bool showsDefault = false;
    // False for a preset key that other options set on the command line.
    bool onCommandLine = true;
    // The key chooses the size rule: at most one such key in a preset.
    bool choosesSizeRule = false;
    // Reads `value` into the options, or says why it cannot.
    std::function<std::string(const std::string& value, ResizeOptions& options)> read;
    // The value as a preset keeps it, or nullopt when these options leave the
    // key out (the size rule's keys but the chosen one's).
    std::function<std::optional<std::string>(const ResizeOptions& options)> write;
    // The command line's check of a value, where it words a fault otherwise
    // than `read`; unset: the value is tried with `read`.
    std::function<std::string(const std::string& value)> commandLineCheck;
};

// Every resize choice, in the order a preset lists them.
const std::vector<OptionDeclaration>& ResizeOptionTable();

// The declaration of `key`, or nullptr.
const OptionDeclaration* OptionNamed(const std::string& key);

// The text of the option's default value.
std::string DefaultText(const OptionDeclaration& option);

} // namespace kestrova
