#include "advanced.h"

namespace kestrova {

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Advanced options"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace kestrova
