#pragma once

#include "ui/advanced.h"
#include "ui/bimagefolder.h"
#include "ui/unit1.h"

class QApplication;

namespace kestrova {

// The program's title, icon, font and look, set before any window is made.
void PrepareApplication(QApplication& application);

// Whether the screen shows 8 bits per pixel or fewer; read once at start-up.
bool LowColourScreen();

// The program's windows, made in start-up order: the main window first (closing
// it ends the program), then the folder browser and the advanced options, both
// hidden until a command shows them. The folder browser's tree starts at
// `desktop`, or at the user's desktop when it is empty.
struct ProgramWindows {
    explicit ProgramWindows(bool lowColourScreen, const QString& desktop = QString());

    TForm1 Form1;
    TForm3 Form3;
    TForm2 Form2;
};

} // namespace kestrova
