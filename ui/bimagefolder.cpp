#include "bimagefolder.h"

namespace kestrova {

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Browse for image folder"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace kestrova
