// kestrova-bombs: the hostile files of tests/support/hostile_fixtures.h, for
// bench/bombs.sh.
//   kestrova-bombs write FOLDER   writes each file, and prints a line for each:
//                                 NAME<TAB>SCALE<TAB>WHAT (SCALE 0: the default size)
//   kestrova-bombs thumbnail FILE makes the file's list thumbnail, as the window does
#include "engine/base/errors.h"
#include "engine/thumbnail.h"
#include "support/fixtures.h"
#include "support/hostile_fixtures.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "write" && command != "thumbnail") {
        std::fprintf(stderr, "usage: %s write FOLDER | thumbnail FILE\n", argv[0]);
        return 2;
    }
    try {
        if (command == "thumbnail") {
            const kestrova::Image24 thumbnail = kestrova::MakeThumbnail(argv[2]);
            std::printf("thumbnail %d x %d\n", thumbnail.width(), thumbnail.height());
            return 0;
        }
        for (const auto& file : kestrova::testkit::HostileFiles()) {
            kestrova::testkit::WriteBytes(std::string(argv[2]) + "/" + file.name, file.make());
            std::printf("%s\t%g\t%s\n", file.name.c_str(), file.scalePercent, file.what.c_str());
        }
    } catch (const std::exception& error) {
        std::printf("refused: %s\n", error.what());
        return 1;
    }
    return 0;
}
