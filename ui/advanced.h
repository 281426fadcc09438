#pragma once

#include <QWidget>

namespace kestrova {

// The advanced options window: custom size, custom quality, always on top.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace kestrova
