#pragma once

namespace kestrova {

// Opens /dev/null over each of the standard descriptors 0, 1 and 2 that is
// closed (as some launchers start a program). Otherwise the next file opened
// takes that number, and text meant for the terminal lands inside it. Call it
// first thing in main, before any thread starts; ends the process when
// /dev/null itself cannot be opened. Returns which were closed: bit N for
// descriptor N.
unsigned OpenMissingStandardStreams();

} // namespace kestrova
