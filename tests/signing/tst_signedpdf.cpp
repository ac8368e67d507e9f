// Signed pages as the office's filing and a verifier read them: poppler's
// pdfsig finds one valid signature over the whole file, the unsigned file
// is the signed one's beginning, the PDF/A-2b properties hold, and a time
// stamp verifies against the test's time-stamp server. The CMS is PAdES
// baseline (its signed attributes exactly content-type, message-digest and
// signing-certificate-v2) and fills the room kept for it but for a little.
#include "localtimestampserver.h"
#include "pdfexport.h"
#include "pdffacts.h"
#include "pdfprobe.h"
#include "pdfsize.h"
#include "pictures.h"
#include "pkcs12source.h"
#include "samplesheet.h"
#include "signedpdf.h"
#include "signedpdfcheck.h"
#include "signingerror.h"
#include "testcertificates.h"
#include "timestampclient.h"
#include "tokenfixture.h"
#include "tokensource.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// addColumn and QFETCH carry SampleDocument only once it is a declared metatype.
Q_DECLARE_METATYPE(SampleDocument)

class TestSignedPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signedPageIsValidAndStillFilingReady_data();
    void signedPageIsValidAndStillFilingReady();
    void signatureIsPadesBaselineAndFitsItsRoom_data();
    void signatureIsPadesBaselineAndFitsItsRoom();
    void signedPhotoLogoPageStaysWithinTheLimit_data();
    void signedPhotoLogoPageStaysWithinTheLimit();

private:
    // The signer's identity from its PKCS#12 file or from the token.
    SigningIdentity open(bool onToken, bool ellipticCurve);
    // Runs openssl ts -verify on the time stamp of the signature value; its output.
    QString verifyTimeStamp(const SignatureParts& parts, const QString& folder, int* exitCode);

    // It is declared before the server and the token, so both of them, built from it, are
    // destroyed before it.
    std::unique_ptr<TestCertificates> m_authority;
    std::unique_ptr<LocalTimeStampServer> m_timeStamps;
    // The key type check in signatureIsPadesBaselineAndFitsItsRoom expects this signer's key to be
    // RSA.
    TestCertificates::Signer m_signer;
    TestCertificates::Signer m_ecSigner;   // the same holder with a P-256 key
    std::unique_ptr<SoftHsmToken> m_token; // the same signer on a software token
    QTemporaryDir m_nss;                   // pdfsig's own certificate database
};

void TestSignedPdf::initTestCase()
{
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    TestCertificates::Options options;
    options.subject = {
        {QStringLiteral("CN"), QStringLiteral("Ing. Jan Zeměměřič")},
        {QStringLiteral("title"),
         QStringLiteral("Autorizovaný zeměměřický inženýr, číslo autorizace: 2345")}};
    m_signer = m_authority->issue(QStringLiteral("jan"), options);
    QVERIFY2(m_signer.isValid(), qPrintable(m_authority->error()));
    // The options are reused with the same subject, so only the key type differs from m_signer.
    options.ellipticCurve = true;
    m_ecSigner = m_authority->issue(QStringLiteral("jan-ec"), options);
    QVERIFY2(m_ecSigner.isValid(), qPrintable(m_authority->error()));
    m_timeStamps = std::make_unique<LocalTimeStampServer>(*m_authority);
    QVERIFY2(m_timeStamps->isValid(), qPrintable(m_timeStamps->error()));
    // The same signer on a software token.
    if (const QString missing = SoftHsmToken::missing(); !missing.isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    m_token = std::make_unique<SoftHsmToken>();
    // The token is labelled "Zeměměřič" with PIN 4321. The object ids are 01 for the RSA signer,
    // 02 for the root and 03 for the EC signer, and open() looks signers up by these ids as single
    // bytes. The && chain stops at the first failing step.
    QVERIFY2(m_token->addToken(QStringLiteral("Zeměměřič"), QStringLiteral("4321")) &&
                 m_token->addSigner(QStringLiteral("Zeměměřič"), QStringLiteral("4321"), m_signer,
                                    QStringLiteral("01"), QStringLiteral("jan")) &&
                 m_token->addCaCertificate(QStringLiteral("Zeměměřič"), QStringLiteral("4321"),
                                           m_authority->rootCertificate(), QStringLiteral("02"),
                                           QStringLiteral("koren")) &&
                 m_token->addSigner(QStringLiteral("Zeměměřič"), QStringLiteral("4321"), m_ecSigner,
                                    QStringLiteral("03"), QStringLiteral("jan-ec")),
             qPrintable(m_token->error()));
    // pdfsig's certificate database, trusting the test's root.
    QVERIFY(m_nss.isValid());
    // The "sql:" prefix selects NSS's SQLite database kept in the temporary folder.
    const QString database = QStringLiteral("sql:") + m_nss.path();
    int exitCode = -1;
    // -N creates a new database, and --empty-password leaves it without a password, so pdfsig can
    // open it unattended.
    QString output = runProgram(
        QStringLiteral("certutil"),
        {QStringLiteral("-N"), QStringLiteral("-d"), database, QStringLiteral("--empty-password")},
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
    // -A adds the root from a PEM file (-a). The trust flags CT for each of SSL, e-mail and object
    // signing let pdfsig report the signer's certificate as trusted.
    output =
        runProgram(QStringLiteral("certutil"),
                   {QStringLiteral("-A"), QStringLiteral("-d"), database, QStringLiteral("-n"),
                    QStringLiteral("root"), QStringLiteral("-t"), QStringLiteral("CT,CT,CT"),
                    QStringLiteral("-a"), QStringLiteral("-i"), m_authority->rootCertificate()},
                   &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
}

void TestSignedPdf::signedPageIsValidAndStillFilingReady_data()
{
    QTest::addColumn<SampleDocument>("document");
    QTest::addColumn<bool>("onToken");
    QTest::addColumn<bool>("timeStamped");
    const QList<QPair<const char*, SampleDocument>> documents{
        {"ZPMZ title page", SampleDocument::Zpmz},
        {"covers A3", SampleDocument::CoversA3},
        {"covers A4", SampleDocument::CoversA4},
        {"application", SampleDocument::Application}};
    // There are four documents times two sources times stamp or no stamp, which makes 16 rows,
    // named for example "covers A4, token, time stamp".
    for (const auto& [name, document] : documents)
        for (const bool onToken : {false, true})
            for (const bool timeStamped : {false, true})
                QTest::addRow("%s, %s%s", name, onToken ? "token" : "PKCS#12",
                              timeStamped ? ", time stamp" : "")
                    << document << onToken << timeStamped;
}

void TestSignedPdf::signedPageIsValidAndStillFilingReady()
{
    QFETCH(SampleDocument, document);
    QFETCH(bool, onToken);
    QFETCH(bool, timeStamped);
    const SampleSheet sheet = sampleSheet(document);
    const PdfFile unsignedFile = makePdf(sheet.page, sheet.title);
    QVERIFY2(unsignedFile.error.isEmpty(), qPrintable(unsignedFile.error));

    // This opens the RSA identity. Its key is null when open() failed, which the next line
    // catches.
    const SigningIdentity identity = open(onToken, false);
    QVERIFY(identity.key);
    const TimeStampClient client(m_timeStamps->url());
    SignedPdf::Request request;
    request.reason = QStringLiteral("Žádost o potvrzení GP");
    request.timeStamps = timeStamped ? &client : nullptr;
    QByteArray signedFile;
    try {
        // QFAIL inside the catch ends this row at once.
        signedFile = SignedPdf::sign(unsignedFile.bytes, identity, request);
    } catch (const SigningError& error) {
        QFAIL(qPrintable(error.message()));
    }

    // An incremental update: the unsigned file is where the signed one begins.
    QVERIFY(signedFile.size() > unsignedFile.bytes.size());
    QVERIFY(signedFile.startsWith(unsignedFile.bytes));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signed.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(signedFile);
    file.close();

    // One valid CAdES signature over every byte but its own.
    int exitCode = -1;
    // The exit code is not checked here; the verdict's text carries all the checks.
    const QString verdict = runProgram(
        QStringLiteral("pdfsig"),
        {QStringLiteral("-nssdir"), QStringLiteral("sql:") + m_nss.path(), path}, &exitCode);
    // Exactly one signature: a second one would mean signing added more than one.
    QVERIFY2(verdict.contains(QStringLiteral("Signature #1")) &&
                 !verdict.contains(QStringLiteral("Signature #2")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
    // pdfsig prints "Total document signed" only when the byte range reaches the file's end.
    QVERIFY2(verdict.contains(QStringLiteral("Total document signed")), qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Certificate Validation: Certificate is Trusted.")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Signature Type: ETSI.CAdES.detached")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Signer Certificate Common Name: Ing. Jan Zeměměřič")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Signing Hash Algorithm: SHA-256")),
             qPrintable(verdict));

    // The signature carries the signing certificate (CAdES) and the chain.
    const SignatureParts parts = signatureParts(signedFile);
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(parts.signingCertificateV2);
    // The count is two: the signer's certificate plus one more from its chain.
    QCOMPARE(parts.certificates, 2);

    // Still PDF 1.7 / PDF/A-2b: one printing signature field, no lock.
    const PdfFacts facts = PdfFacts::of(signedFile);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QCOMPARE(facts.catalogVersion, QStringLiteral("/1.7"));
    QVERIFY(facts.hasId);
    QVERIFY(facts.metadata.contains(QStringLiteral("pdfaid:part=\"2\"")));
    QCOMPARE(facts.outputIntents, 1);
    QCOMPARE(facts.signatureFields, 1);
    // The signature field's widget is the only annotation on the page.
    QCOMPARE(facts.annotations, 1);
    // The signature is an approval, not a certification, so no change lock is set.
    QVERIFY(!facts.certified);
    QVERIFY2(facts.forbidden.isEmpty(), qPrintable(facts.forbidden.join(QStringLiteral(", "))));
    // qpdf's exit code and its summary line must both report a clean file.
    const QString check =
        runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
    QVERIFY2(exitCode == 0 && check.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(check));

    // The signature shows nothing: the page renders as the unsigned one.
    const QString unsignedPath = dir.filePath(QStringLiteral("unsigned.pdf"));
    QFile unsignedOut(unsignedPath);
    QVERIFY(unsignedOut.open(QIODevice::WriteOnly));
    unsignedOut.write(unsignedFile.bytes);
    unsignedOut.close();
    QString renderError;
    // Both files are rendered at 72 dpi. renderError keeps the message of whichever call failed
    // last.
    const QImage before = PdfProbe::rasterise(unsignedPath, 72, &renderError);
    const QImage after = PdfProbe::rasterise(path, 72, &renderError);
    QVERIFY2(!before.isNull() && !after.isNull(), qPrintable(renderError));
    // Pixel-exact equality, so the signature adds nothing visible.
    QVERIFY(before == after);

    // The time stamp is of this signature, by the test's server.
    QCOMPARE(parts.timeStampToken.isEmpty(), !timeStamped);
    if (timeStamped) {
        const QString verified = verifyTimeStamp(parts, dir.path(), &exitCode);
        QVERIFY2(exitCode == 0 && verified.contains(QStringLiteral("Verification: OK")),
                 qPrintable(verified));
    }
}

SigningIdentity TestSignedPdf::open(bool onToken, bool ellipticCurve)
{
    try {
        if (!onToken) {
            const TestCertificates::Signer& signer = ellipticCurve ? m_ecSigner : m_signer;
            return Pkcs12Source::open(signer.p12, signer.password);
        }
        // The token's object ids are single bytes matching the "01" and "03" given to addSigner in
        // initTestCase.
        const QByteArray id = ellipticCurve ? QByteArray("\x03", 1) : QByteArray("\x01", 1);
        // Certificates are listed from all tokens, so the label and the id are both matched.
        const QList<TokenCertificate> listed = TokenSource::certificates();
        for (const TokenCertificate& certificate : listed)
            if (certificate.tokenLabel == u"Zeměměřič" && certificate.id == id)
                return TokenSource::open(certificate, QStringLiteral("4321"));
        // When nothing matched, control falls through to an identity with a null key, which each
        // caller checks.
        qWarning("the token's certificate is not listed");
    } catch (const SigningError& error) {
        qWarning("%s", qPrintable(error.message()));
    }
    return {};
}

QString TestSignedPdf::verifyTimeStamp(const SignatureParts& parts, const QString& folder,
                                       int* exitCode)
{
    const QString token = folder + QStringLiteral("/token.der");
    QFile tokenFile(token);
    // On a failed write, the returned text lacks "Verification: OK", so callers still fail even
    // when exitCode holds an earlier 0.
    if (!tokenFile.open(QIODevice::WriteOnly) ||
        tokenFile.write(parts.timeStampToken) != parts.timeStampToken.size())
        return QStringLiteral("the token could not be written");
    tokenFile.close();
    // The token's imprint is over the signature value, so its SHA-256 goes to -digest in hex.
    // openssl then checks the imprint and the token's signature. It also builds the chain to the
    // test root, using the server's certificate as the untrusted intermediate.
    const QByteArray digest =
        QCryptographicHash::hash(parts.signatureValue, QCryptographicHash::Sha256).toHex();
    return runProgram(QStringLiteral("openssl"),
                      {QStringLiteral("ts"), QStringLiteral("-verify"), QStringLiteral("-digest"),
                       QString::fromLatin1(digest), QStringLiteral("-in"), token,
                       QStringLiteral("-token_in"), QStringLiteral("-CAfile"),
                       m_authority->rootCertificate(), QStringLiteral("-untrusted"),
                       m_timeStamps->certificate()},
                      exitCode);
}

void TestSignedPdf::signatureIsPadesBaselineAndFitsItsRoom_data()
{
    QTest::addColumn<bool>("onToken");
    QTest::addColumn<bool>("ellipticCurve");
    QTest::addColumn<bool>("timeStamped");
    // There are two sources times two key types times stamp or no stamp, which makes 8 rows.
    for (const bool onToken : {false, true})
        for (const bool ellipticCurve : {false, true})
            for (const bool timeStamped : {false, true})
                QTest::addRow("%s, %s%s", onToken ? "token" : "PKCS#12",
                              ellipticCurve ? "EC P-256" : "RSA 2048",
                              timeStamped ? ", time stamp" : "")
                    << onToken << ellipticCurve << timeStamped;
}

void TestSignedPdf::signatureIsPadesBaselineAndFitsItsRoom()
{
    QFETCH(bool, onToken);
    QFETCH(bool, ellipticCurve);
    QFETCH(bool, timeStamped);
    const SampleSheet sheet = sampleSheet(SampleDocument::Application);
    const PdfFile unsignedFile = makePdf(sheet.page, sheet.title);
    QVERIFY2(unsignedFile.error.isEmpty(), qPrintable(unsignedFile.error));
    const SigningIdentity identity = open(onToken, ellipticCurve);
    QVERIFY(identity.key);
    // EVP_PKEY_is_a returns 1 only for the named type, so the token and the PKCS#12 file must each
    // yield the expected algorithm.
    QCOMPARE(EVP_PKEY_is_a(identity.key.get(), ellipticCurve ? "EC" : "RSA"), 1);
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    const TimeStampClient client(m_timeStamps->url());
    SignedPdf::Request request;
    request.reason = QStringLiteral("Žádost o potvrzení GP");
    request.timeStamps = timeStamped ? &client : nullptr;
    QByteArray signedFile;
    try {
        signedFile = SignedPdf::sign(unsignedFile.bytes, identity, request);
    } catch (const SigningError& error) {
        QFAIL(qPrintable(error.message()));
    }

    // Exactly the three signed attributes; a time stamp is the one unsigned one.
    const SignatureParts parts = signatureParts(signedFile);
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    // The signed attributes must equal the required set, with none missing and none extra.
    QCOMPARE(parts.signedAttributes, padesSignedAttributes());
    // The unsigned attributes hold only the time-stamp token's OID when stamped, and nothing
    // otherwise.
    QCOMPARE(parts.unsignedAttributes,
             timeStamped ? QSet<QString>{timeStampTokenOid} : QSet<QString>());
    // An empty string means the CMS verified against the file's signed bytes.
    const QString problem = cmsVerifyProblem(signedFile);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // What /Contents holds beyond the CMS is zeros, and little of it.
    const qsizetype unused = parts.contentsSize - parts.cms.size();
    // Every unused byte must be among the trailing zeros, so the padding is zeros only.
    QVERIFY2(parts.trailingZeros >= unused, qPrintable(QString::number(parts.trailingZeros)));
    // The bound is larger with a time stamp, because the room is sized before the token's length
    // is known.
    QVERIFY2(unused >= 0 && unused <= (timeStamped ? 2048 : 512),
             qPrintable(QStringLiteral("%1 bytes unused").arg(unused)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signed.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(signedFile);
    file.close();
    int exitCode = -1;
    const QString verdict = runProgram(
        QStringLiteral("pdfsig"),
        {QStringLiteral("-nssdir"), QStringLiteral("sql:") + m_nss.path(), path}, &exitCode);
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Total document signed")), qPrintable(verdict));
    if (timeStamped) {
        const QString verified = verifyTimeStamp(parts, dir.path(), &exitCode);
        QVERIFY2(exitCode == 0 && verified.contains(QStringLiteral("Verification: OK")),
                 qPrintable(verified));
    }
}

void TestSignedPdf::signedPhotoLogoPageStaysWithinTheLimit_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<SampleDocument>("document");
    const QList<QPair<const char*, SampleDocument>> documents{
        {"ZPMZ title page", SampleDocument::Zpmz},
        {"covers A3", SampleDocument::CoversA3},
        {"covers A4", SampleDocument::CoversA4}};
    // There are two pictures times two sizes times three documents, which makes 12 rows; the
    // application page is not among them.
    for (const char* picture : {"fractal", "noise"})
        for (const QSize size : {QSize(720, 477), QSize(8000, 5000)})
            for (const auto& [name, document] : documents)
                QTest::addRow("%s %dx%d, %s", picture, size.width(), size.height(), name)
                    << QString::fromLatin1(picture) << size << document;
}

// A page whose logo is a photograph leaves room for the signature: signed
// with a time stamp, it is still within the filing's 150 kB.
void TestSignedPdf::signedPhotoLogoPageStaysWithinTheLimit()
{
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(SampleDocument, document);
    // The logo of the rows before, while it is the same.
    static QString madeFor;
    static QImage logo;
    // The two sizes differ in width, so the width alone tells them apart.
    const QString key = picture + QString::number(size.width());
    if (key != madeFor) {
        logo = picture == u"fractal" ? fractalPicture(size) : noisePicture(size);
        madeFor = key;
    }
    const SampleSheet sheet = sampleSheet(document, logo);
    const PdfFile unsignedFile = makePdf(sheet.page, sheet.title);
    QVERIFY2(unsignedFile.error.isEmpty(), qPrintable(unsignedFile.error));
    SigningIdentity identity;
    try {
        identity = Pkcs12Source::open(m_signer.p12, m_signer.password);
    } catch (const SigningError& error) {
        QFAIL(qPrintable(error.message()));
    }
    const TimeStampClient client(m_timeStamps->url());
    SignedPdf::Request request;
    // Always time-stamped: this gives the largest signature the file has to make room for.
    request.timeStamps = &client;
    QByteArray signedFile;
    try {
        signedFile = SignedPdf::sign(unsignedFile.bytes, identity, request);
    } catch (const SigningError& error) {
        QFAIL(qPrintable(error.message()));
    }
    // The signed file, logo, signature and token included, must not exceed the filing limit.
    QVERIFY2(signedFile.size() <= PdfSize::filingLimit,
             qPrintable(QString::number(signedFile.size())));
    // Confirms the stamp is really there, so the size checked above includes it.
    QVERIFY(!signatureParts(signedFile).timeStampToken.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signed.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(signedFile);
    file.close();
    // No exit code is asked for here; the validation line alone decides.
    const QString verdict =
        runProgram(QStringLiteral("pdfsig"),
                   {QStringLiteral("-nssdir"), QStringLiteral("sql:") + m_nss.path(), path});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
    int exitCode = -1;
    const QString check =
        runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
    QVERIFY2(exitCode == 0 && check.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(check));
}

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(TestSignedPdf)
#include "tst_signedpdf.moc"
