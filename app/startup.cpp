#include "startup.h"

#include "ui/formstyle.h"

#include <QApplication>
#include <QScreen>

namespace kestrova {

void PrepareApplication(QApplication& application)
{
    // The error report takes its caption from the application's name.
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kestrova.png")));
    ApplyProgramFont(application);
    application.setStyleSheet(FlatStyleSheet());
}

bool LowColourScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() <= 8;
}

ProgramWindows::ProgramWindows(bool lowColourScreen, const QString& desktop)
    : Form1(lowColourScreen), Form3(Form1, desktop), Form2(Form1, Form3)
{
    Form1.setAuxiliaryWindows(&Form2, &Form3);
}

} // namespace kestrova
