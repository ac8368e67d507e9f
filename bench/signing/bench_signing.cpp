// Times signing the application page without a time stamp, with a PKCS#12
// file made here (RSA 2048 and P-256): opening the file, signing the ready
// unsigned PDF (the incremental update and the CAdES signature), and the
// check the signed file passes before it takes its name.
// Prints the median of several runs, and the time of making the unsigned
// PDF beside it for scale.
#include "applicationsample.h"
#include "pdfexport.h"
#include "pkcs12source.h"
#include "signaturecheck.h"
#include "signedpdf.h"
#include "testcertificates.h"
#include "tform5.h"

#include "benchtiming.h"

#include <QApplication>
#include <cstdio>

using namespace BenchTiming;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TForm5 form;
    form.fill(sampleApplicationInputs());
    const PdfFile unsignedFile = makePdf(form.QuickRep1.page(), form.QuickRep1.title());
    if (!unsignedFile.error.isEmpty()) {
        std::printf("no PDF: %s\n", qPrintable(unsignedFile.error));
        return 1;
    }
    TestCertificates authority;
    const int runs = 41;
    report("make the unsigned application PDF",
           measure(9, [&] { makePdf(form.QuickRep1.page(), form.QuickRep1.title()); }), 9);
    for (const bool ellipticCurve : {false, true}) {
        TestCertificates::Options options;
        options.ellipticCurve = ellipticCurve;
        const TestCertificates::Signer signer =
            authority.issue(ellipticCurve ? QStringLiteral("ec") : QStringLiteral("rsa"), options);
        if (!signer.isValid()) {
            std::printf("no certificate: %s\n", qPrintable(authority.error()));
            return 1;
        }
        const SigningIdentity identity = Pkcs12Source::open(signer.p12, signer.password);
        SignedPdf::Request request;
        request.reason = QStringLiteral("Žádost o potvrzení GP");
        QByteArray signedFile;
        const char* key = ellipticCurve ? "P-256" : "RSA 2048";
        report(qPrintable(QStringLiteral("open the PKCS#12 file (%1)").arg(key)),
               measure(runs, [&] { Pkcs12Source::open(signer.p12, signer.password); }), runs);
        report(
            qPrintable(QStringLiteral("sign the page, no time stamp (%1)").arg(key)),
            measure(runs,
                    [&] { signedFile = SignedPdf::sign(unsignedFile.bytes, identity, request); }),
            runs);
        report(qPrintable(QStringLiteral("check the signed file (%1)").arg(key)),
               measure(runs, [&] { SignatureCheck::checkLast(signedFile); }), runs);
        report(qPrintable(QStringLiteral("all of it: PDF, file, signature (%1)").arg(key)),
               measure(runs,
                       [&] {
                           const PdfFile made =
                               makePdf(form.QuickRep1.page(), form.QuickRep1.title());
                           const SigningIdentity opened =
                               Pkcs12Source::open(signer.p12, signer.password);
                           signedFile = SignedPdf::sign(made.bytes, opened, request);
                       }),
               runs);
        std::printf("  unsigned %lld bytes, signed %lld bytes\n",
                    static_cast<long long>(unsignedFile.bytes.size()),
                    static_cast<long long>(signedFile.size()));
    }
    return 0;
}
