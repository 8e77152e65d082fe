// A frame in the classic look: an etched border whose top runs through the
// middle of the caption, so the controls inside sit where their twips place them.
#pragma once

#include <QGroupBox>

namespace tussle::ui {

class FrameBox final : public QGroupBox {
    Q_OBJECT
public:
    FrameBox(const QString& caption, QWidget* parent);

    // Where the caption's text is drawn, in the frame's pixels.
    QRect captionrect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tussle::ui
