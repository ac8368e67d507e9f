/*
 * Gives the covers report tests fixed field values and a generated 750 by 121 logo instead of a
 * real image.
 */
#include "coverssample.h"

#include <QPainter>

CoversInputs sampleCoversInputs()
{
    CoversInputs in;
    in.Editobj = QStringLiteral("Josef Dvořák");
    in.Editcgp = QStringLiteral("320/857/2007");
    in.ComboKM = QStringLiteral("KMD");
    in.Comboob = QStringLiteral("Hluboká nad Vltavou");
    in.Comboku = QStringLiteral("Munice");
    in.Editkp = QStringLiteral("České Budějovice");
    in.Combodz = QStringLiteral("rozdělení pozemku");
    return in;
}

QImage sampleCoversLogo()
{
    QImage logo(750, 121, QImage::Format_RGB32);
    logo.fill(QColor(0, 40, 120));
    QPainter painter(&logo);
    painter.fillRect(QRect(10, 10, 101, 101), QColor(220, 0, 0));
    painter.end();
    // White lines every 8 pixels, starting at x 130 and y 10, draw a grid to the right of the red
    // square once the painter has ended.
    for (int x = 130; x < 740; x += 8)
        for (int y = 10; y < 111; ++y)
            logo.setPixel(x, y, qRgb(255, 255, 255));
    for (int y = 10; y < 111; y += 8)
        for (int x = 130; x < 740; ++x)
            logo.setPixel(x, y, qRgb(255, 255, 255));
    return logo;
}
