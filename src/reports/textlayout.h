#pragma once

#include "reportelements.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>

// Font metrics in millimetres, measured once at a fine reference resolution
// so that a text breaks into the same lines on screen, paper and PDF.
class FontMetricsMm
{
public:
    // Finding a font costs more than laying out a page's text, so each
    // thread measures a font once and keeps it; this is a cheap copy.
    explicit FontMetricsMm(const TextFont& textFont);

    Mm ascent() const { return m_ascent; }
    Mm descent() const { return m_descent; }
    // Ascent plus descent: the height of one line of a label.
    Mm height() const { return m_ascent + m_descent; }
    // Height of the capital letters above the baseline.
    Mm capHeight() const { return m_capHeight; }
    Mm advance(const QString& text) const;
    // Where an underline lies below the baseline, and how thick it is.
    Mm underlinePosition() const { return m_underlinePosition; }
    Mm lineThickness() const { return m_lineThickness; }

private:
    explicit FontMetricsMm(const QFont& font);

    QFont m_font;
    QFontMetricsF m_metrics;
    double m_mmPerUnit;
    Mm m_ascent;
    Mm m_descent;
    Mm m_capHeight;
    Mm m_underlinePosition;
    Mm m_lineThickness;
};

struct TextLine
{
    QString text;
    PointMm baselineStart; // page-independent: band millimetres
};

// Where a text element lies and where each of its lines starts.
struct TextBlock
{
    RectMm box;
    QList<TextLine> lines;
};

// Breaks text at spaces so that each line fits width; a word longer than
// width stays whole on its own line. Line ends in the text always break.
QStringList wrapWords(const QString& text, Mm width, const FontMetricsMm& metrics);

// Band millimetres; bandWidth limits how far an auto-sized label may grow
// before its words wrap. Each thread keeps the layouts it made by the
// element's text, font, box and flags, so a repaint of an unchanged page
// measures no text, and a changed element is simply laid out anew.
TextBlock layoutLabel(const TextLabel& label, Mm bandWidth);
TextBlock layoutMemo(const TextMemo& memo);
TextBlock layoutTextShape(const TextShape& shape);
