#pragma once

#include "engine/base/errors.h"

#include <QString>

// The engine's problems in the window's language.
namespace kestrova {

// `problem` as the window says it: its template translated
// (QCoreApplication::translate), filled with its arguments and its parts, each
// worded the same way. The decoder's own texts among the arguments stay as
// the decoder wrote them.
QString WindowWording(const Problem& problem);

// A failure as the window says it: its problem's wording, or the failure's own
// message when the engine did not word it through a template.
QString WindowWording(const Failure& failure);

// A failed file's reason as the list and the batch's messages give it: the
// failure's wording ("Unknown error" when it has none), and libjpeg's own
// description of a codec failure in brackets.
QString FailureReasonText(const Failure& failure);

} // namespace kestrova
