#pragma once

#include "dialogs.h"
#include "linefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>

namespace BenchFolder {

// A program folder as a surveyor's looks at start: the shipped lists, the
// largest region remembered (Středočeský kraj, Kladno) and both logos set.
inline void prepare(const QString& folder)
{
    const QString source = QStringLiteral(ZEMLAR_DATA_DIR);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = folder + u'/' + QDir(source).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    QDir().mkpath(folder + QStringLiteral("/loga"));
    QImage zpmz(345, 180, QImage::Format_RGB32);
    zpmz.fill(Qt::darkBlue);
    zpmz.save(folder + QStringLiteral("/loga/zpmz.bmp"));
    QImage covers(750, 121, QImage::Format_RGB32);
    covers.fill(Qt::darkGreen);
    covers.save(folder + QStringLiteral("/loga/desky.jpg"));
    LineFile::writeLines(folder + QStringLiteral("/zr.ini"),
                         {QStringLiteral("[Nastaveni]"), QStringLiteral("Kraj=Středočeský kraj"),
                          QStringLiteral("KP=Kladno"), QStringLiteral("ROK=2014"),
                          QStringLiteral("Logo1=") + folder + QStringLiteral("/loga/zpmz.bmp"),
                          QStringLiteral("Logo2=") + folder + QStringLiteral("/loga/desky.jpg")});
}

// Answers every box with its first button (Yes to "přepsat?") and says so on
// stderr, so that a run which met an unexpected box is seen.
class AnsweringDialogs : public WidgetDialogs
{
public:
    Button show(const Box& box) override
    {
        if (!m_expected.contains(box.text))
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return box.defaultButton;
    }
    // A box that comes at every repetition and is no fault.
    void expect(const QString& text) { m_expected << text; }

private:
    QStringList m_expected;
};

} // namespace BenchFolder
