/*
 * Records the texts that a painter draws, so that tests can check a layout without comparing
 * pixels. TextRecorder poses as a paint device of a given size, ratio and resolution and hands out
 * one engine, which adds each text to the recorder's list with its font, box and clip. cuttexts
 * and drawnwhole then read that list. Boxes and clips are in logical pixels, the unit in which
 * cuttexts compares them with the area.
 */
#include "paintedtexts.h"

#include <QDebug>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

namespace {

// Draws nothing; keeps each text item with its box and clip in logical pixels.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features makes the painter pass on transforms and clips as state instead of
    // emulating them.
    RecordingEngine(std::vector<PaintedText>& texts, qreal ratio)
        : QPaintEngine(AllFeatures), texts_(texts), ratio_(ratio) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    // The painter's whole transform, as the engine draws with it, takes the
    // text to the device's pixels: its world, its view, a widget's offset
    // among the widgets rendered, the device pixel ratio.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        QPainter* p = painter();
        const QTransform todevice = state->transform();
        const QTransform tological = QTransform::fromScale(1 / ratio_, 1 / ratio_);
        // The position is the left end of the baseline: at y = 50, an ascent of 12 and a descent
        // of 3 give a box from 38 to 53.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        QRectF clip;
        // The clip path is in the painter's own coordinates, so it takes the same way to logical
        // pixels as the text.
        if (p->hasClipping()) clip = (todevice * tological).map(p->clipPath()).boundingRect();
        const QRegion system = systemClip();
        if (!system.isEmpty()) {
            // The system clip is already in device pixels, so only the ratio is taken out.
            const QRectF own = tological.mapRect(QRectF(system.boundingRect()));
            clip = clip.isNull() ? own : clip.intersected(own);
        }
        texts_.push_back({item.text(), item.font(), (todevice * tological).mapRect(box), clip});
    }

private:
    std::vector<PaintedText>& texts_;
    qreal ratio_;
};

}  // namespace

TextRecorder::TextRecorder(QSize size, qreal ratio, int dpi) : size_(size), ratio_(ratio), dpi_(dpi) {}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const {
    // Made at the first request and then kept, so texts of later paintings are added to the same
    // list.
    if (!engine_) engine_ = std::make_unique<RecordingEngine>(texts_, ratio_);
    return engine_.get();
}

const std::vector<PaintedText>& TextRecorder::texts() const { return texts_; }

QStringList TextRecorder::strings() const {
    QStringList out;
    for (const PaintedText& t : texts_) out << t.text;
    return out;
}

int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return qRound(size_.width() * ratio_);
        case PdmHeight: return qRound(size_.height() * ratio_);
        // At a ratio of 1 and 96 dpi, 1200 pixels are 1200 * 25.4 / 96 = 317.5 mm, rounded to 318.
        case PdmWidthMM: return qRound(size_.width() * ratio_ * 25.4 / dpi_);
        case PdmHeightMM: return qRound(size_.height() * ratio_ * 25.4 / dpi_);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        // This metric is a whole number and turns a ratio of 1.5 into 2; the scaled one below
        // keeps the fraction.
        case PdmDevicePixelRatio: return qRound(ratio_);
        case PdmDevicePixelRatioScaled: return qRound(ratio_ * devicePixelRatioFScale());
    }
    return 0;
}

QString cuttexts(const std::vector<PaintedText>& texts, const QRectF& area) {
    QString out;
    const QRectF room = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const PaintedText& t : texts) {
        // A shortened text may fit its box perfectly, so the dots themselves count as a cut.
        const bool elided = t.text.endsWith(QStringLiteral("...")) || t.text.contains(QChar(0x2026));
        if (t.text.trimmed().isEmpty() || (!elided && t.shown() && room.contains(t.box))) continue;
        QString line;
        QDebug(&line).nospace() << t.text << " at " << t.box << " under " << t.clip << " in " << area << " ("
                                << t.font.family() << " " << t.font.pointSizeF() << " pt)";
        out += line + QLatin1Char('\n');
    }
    return out;
}

bool drawnwhole(const std::vector<PaintedText>& texts, const QString& whole) {
    for (std::size_t first = 0; first < texts.size(); ++first) {
        QString read;
        // Joins neighbouring items from each possible start: "Share of" and "the population" read
        // as "Share of the population". The pieces must be drawn one after another and broken at a
        // space.
        for (std::size_t i = first; i < texts.size() && read.size() < whole.size(); ++i) {
            read += (read.isEmpty() ? QString() : QStringLiteral(" ")) + texts[i].text.trimmed();
            if (!whole.startsWith(read)) break;
            if (read == whole) return true;
        }
    }
    return false;
}
