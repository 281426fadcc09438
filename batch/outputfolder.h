#pragma once

#include <string>

namespace kestrova::batch {

// Makes the output folder `folder` with any missing parents, then makes sure a
// file can be made in it, so that a batch that could write nothing there stops
// before its first file. Leaves no file behind. Throws Error "Cannot save into
// the folder "%s": %s", the second part saying why (the folder cannot be made,
// or files cannot be written in it).
void PrepareOutputFolder(const std::string& folder);

} // namespace kestrova::batch
