// A straight line one pixel wide, in the desktop's window-text colour.
#pragma once

#include <QWidget>

namespace tussle::ui {

class LineShape final : public QWidget {
    Q_OBJECT
public:
    explicit LineShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tussle::ui
