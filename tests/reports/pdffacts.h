#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a PDF file says about itself, read with qpdf: its catalog, document
// information, metadata, output intent, fonts and anything PDF/A forbids.
struct PdfFacts
{
    QString error; // empty when the file could be read
    QString catalogVersion;
    bool encrypted = false;
    bool hasId = false;
    // Document information.
    QString title, creator, producer, creationDate, modificationDate;
    // The XMP metadata stream, and whether it is compressed.
    QString metadata;
    bool metadataFiltered = false;
    // The first output intent.
    int outputIntents = 0;
    QString intentSubtype;
    int profileComponents = 0;
    int fontDescriptors = 0;
    // PDF/A-2b forbids these: fonts not embedded, JavaScript, embedded
    // files, launch actions, transparency groups, LZW.
    QStringList forbidden;
    // Annotations (Popups aside), signature fields of the form, and whether
    // a certification signature locks the document.
    int annotations = 0;
    int signatureFields = 0;
    bool certified = false;

    static PdfFacts of(const QByteArray& pdf);
};
