/*
 * Runs poppler's command-line tools as child processes and turns their output into things a test
 * can check: word boxes in millimetres, a rasterised first page, and a PDF's stored images with
 * their encodings. The constructor parses pdftotext's -bbox HTML once into m_words. wordAt,
 * lineAt, wordsIn and allText only search that list, in the tool's order. The static helpers write
 * into temporary directories that are removed when they return, after the images have been loaded.
 */
#include "pdfprobe.h"

#include "textlayout.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <cmath>

namespace {
// pdftotext reports points, which are 1/72 inch, so 25.4 / 72 gives about 0.3528 mm per point.
constexpr double mmPerPoint = 25.4 / 72.0;
}

QString PdfProbe::run(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 s. A timeout, a crash and a non-zero exit all give an empty string, and error
    // is filled only when the caller passes one.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 failed: %2 %3")
                         .arg(program, process.errorString(),
                              QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

PdfProbe::PdfProbe(const QString& pdfPath)
{
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}, &m_error);
    // Each word element carries its box as xMin, yMin, xMax and yMax in points from the top-left
    // corner. The lazy (.*?) stops at the first closing tag, and the captured text is still
    // HTML-escaped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">(.*?)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const double x1 = match.captured(1).toDouble() * mmPerPoint;
        const double y1 = match.captured(2).toDouble() * mmPerPoint;
        const double x2 = match.captured(3).toDouble() * mmPerPoint;
        const double y2 = match.captured(4).toDouble() * mmPerPoint;
        // Turns entities such as &amp; back into plain characters.
        const QString text = QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText();
        m_words.append({text, QRectF(QPointF(x1, y1), QPointF(x2, y2))});
    }
    // A page without text still produces a page element, so an empty word list counts as an error
    // only when no page came out and run reported nothing.
    if (m_error.isEmpty() && m_words.isEmpty() && !html.contains(QStringLiteral("<page")))
        m_error = QStringLiteral("pdftotext gave no page for %1").arg(pdfPath);
}

const PdfWord* PdfProbe::wordAt(double left, double top, double tolerance) const
{
    // Returns the first match in pdftotext's order, so when two words sit close together the
    // earlier one wins.
    for (const PdfWord& word : m_words) {
        if (std::abs(word.box.left() - left) <= tolerance &&
            std::abs(word.box.top() - top) <= tolerance)
            return &word;
    }
    return nullptr;
}

QString PdfProbe::lineAt(double left, double top, double tolerance, int maxWords) const
{
    const PdfWord* first = wordAt(left, top, tolerance);
    if (!first)
        return {};
    QStringList texts{first->text};
    double right = first->box.right();
    // Followers: same top, starting within a few millimetres of the previous word's end.
    for (bool found = true; found && texts.size() < maxWords;) {
        found = false;
        for (const PdfWord& word : m_words) {
            if (std::abs(word.box.top() - first->box.top()) < 0.05 && word.box.left() > right &&
                word.box.left() - right < 3.0) {
                texts << word.text;
                right = word.box.right();
                found = true;
                break;
            }
        }
    }
    return texts.join(u' ');
}

QList<PdfWord> PdfProbe::wordsIn(const QRectF& area) const
{
    QList<PdfWord> found;
    for (const PdfWord& word : m_words) {
        if (word.box.intersects(area))
            found << word;
    }
    return found;
}

QString PdfProbe::allText() const
{
    QStringList texts;
    for (const PdfWord& word : m_words)
        texts << word.text;
    return texts.join(u' ');
}

double pointSizeFromBox(const PdfWord& word, const QString& reportFamily, bool bold)
{
    // Height of one line per point of size for this font, in millimetres.
    const FontMetricsMm metrics(TextFont{reportFamily, 100.0, bold});
    // Measuring at 100 pt and dividing keeps rounding small. If the line height at 100 pt were 40
    // mm, a 3.6 mm box would give 3.6 / 0.4 = 9 pt.
    const double heightPerPoint = metrics.height().value() / 100.0;
    return word.box.height() / heightPerPoint;
}

QImage PdfProbe::rasterise(const QString& pdfPath, int dotsPerInch, QString* error)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile writes only the first page, as base.png with no page-number suffix. When the
    // tool fails the file is missing and the QImage is null.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch),
         QStringLiteral("-singlefile"), pdfPath, base},
        error);
    // The image is loaded before dir is destroyed and deletes the file.
    return QImage(base + QStringLiteral(".png"));
}

QStringList PdfProbe::imageEncodings(const QString& pdfPath, QString* error)
{
    const QString listing =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}, error);
    QStringList encodings;
    // page num type width height color comp bpc enc ...
    for (const QString& row : listing.split(u'\n', Qt::SkipEmptyParts).mid(2))
        encodings << row.simplified().split(u' ').value(8);
    return encodings;
}

QList<QImage> PdfProbe::images(const QString& pdfPath, QString* error)
{
    QTemporaryDir dir;
    // pdfimages adds a running number to each file name, so listing the files by name keeps them
    // in the PDF's order.
    run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdfPath, dir.filePath("img")}, error);
    QList<QImage> found;
    const QStringList files =
        QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        found << QImage(dir.filePath(file));
    return found;
}
