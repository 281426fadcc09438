#pragma once

#include <QWidget>

namespace kestrova {

// The folder browser window: picks a folder and adds its JPEG files.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
};

} // namespace kestrova
