// Logo pictures: any file loaded as a logo, under a bitmap's name and under
// a name without a suffix, and drawn as the window draws it. The first load
// takes the picture from a read-ahead, decoded on another thread as at the
// start; a load after it must find the same picture or the same error.
#include "fuzzsupport.h"
#include "logopicture.h"
#include "readahead.h"

#include <QPixmap>

namespace {

bool loadReadAhead(LogoPicture& logo, const QString& path)
{
    ReadAhead readAhead;
    readAhead.addLogo(path);
    readAhead.start();
    return logo.load(path);
}

void loadAndDraw(const QString& name, const QByteArray& input)
{
    const QString path = Fuzz::writeFile(name, input);
    LogoPicture ahead;
    const bool loadedAhead = loadReadAhead(ahead, path);
    LogoPicture logo;
    const bool loaded = logo.load(path);
    Fuzz::check(loaded == loadedAhead && logo.image() == ahead.image() &&
                    logo.errorString() == ahead.errorString(),
                "a logo read ahead is the logo read without", logo.errorString());
    Fuzz::check(loaded == !logo.isNull(), "a loaded logo has a picture, a refused one none");
    if (!loaded)
        return;
    for (const bool transparent : {false, true}) {
        const QPixmap pixmap = logo.pixmap(transparent);
        Fuzz::check(pixmap.size() == logo.image().size(), "the drawn logo keeps its size");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ensureApplication();
    const QByteArray input = Fuzz::bytes(data, size);
    loadAndDraw(QStringLiteral("logo.bmp"), input);
    loadAndDraw(QStringLiteral("logo"), input);
    return 0;
}
