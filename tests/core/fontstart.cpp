// A program start as the font configuration test needs it, each in a process
// of its own, since the font configuration is read once per process.
//
//   fontstart end            starts reading the configuration and ends at
//                            once, while it is still being read
//   fontstart fonts [ahead]  prints the families Qt finds and the family the
//                            forms' Tahoma becomes, with the configuration
//                            read ahead or by Qt itself
#include "fontconfigpreload.h"
#include "fontfamilies.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "end") == 0) {
        FontConfigPreload::start();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "fonts") == 0) {
        if (argc >= 3 && std::strcmp(argv[2], "ahead") == 0)
            FontConfigPreload::start();
        QGuiApplication app(argc, argv);
        const QString tahoma = FontFamilies::installed(QStringLiteral("Tahoma"));
        std::printf("%s\n", qPrintable(tahoma));
        for (const QString& family : QFontDatabase::families())
            std::printf("%s\n", qPrintable(family));
        return 0;
    }
    return 2;
}
