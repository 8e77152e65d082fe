// The texts a painting draws, each with the box it covers and the clip it is
// drawn under, so that tests see a text cut short or cut off as a user would.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct PaintedText {
    QString text;
    QFont font;
    QRectF box;   // from ascent to descent over the advance, in the device's pixels
    QRectF clip;  // what the clip lets show, in the same pixels; null when unclipped
    bool shown() const { return clip.isNull() || clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box); }
};

// A paint device of the given size that draws nothing and keeps every text
// drawn on it. At a device pixel ratio of 2 it stands for a screen at 2x.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size, qreal ratio = 1, int dpi = 96);
    ~TextRecorder() override;
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    QPaintEngine* paintEngine() const override;
    const std::vector<PaintedText>& texts() const;
    QStringList strings() const;
    QRectF area() const { return QRectF(QPointF(0, 0), QSizeF(size_)); }  // in logical pixels

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    qreal ratio_;
    int dpi_;
    mutable std::vector<PaintedText> texts_;
    mutable std::unique_ptr<QPaintEngine> engine_;
};

// "" when every text lies whole inside `area` (logical pixels) and its clip;
// otherwise one line for each text that does not.
QString cuttexts(const std::vector<PaintedText>& texts, const QRectF& area);

// Whether `whole` was drawn: as one text, or wrapped at spaces into texts drawn
// one after another.
bool drawnwhole(const std::vector<PaintedText>& texts, const QString& whole);
