#pragma once

#include <QByteArray>
#include <QString>

// What the tests read back from a signed PDF: the signature's CMS bytes in
// /Contents, its signature value and its time-stamp token, if any.
struct SignatureParts
{
    QString error;
    QByteArray cms;
    QByteArray signatureValue;
    QByteArray timeStampToken; // empty without a time stamp
    int certificates = 0;      // certificates the CMS carries
    bool signingCertificateV2 = false;
};

SignatureParts signatureParts(const QByteArray& pdf);

// Runs a program; its standard output and error together.
QString runProgram(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
