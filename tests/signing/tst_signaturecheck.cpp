// The check a signed file passes before the user is told it is signed: a
// good file passes and is summed up (holder, qualified or not, authorisation
// number, times, size per page); each way of spoiling one fails with its
// own reason.
#include "cadessignature.h"
#include "localtimestampserver.h"
#include "pdfexport.h"
#include "pdfsignaturereader.h"
#include "pkcs12source.h"
#include "samplesheet.h"
#include "signaturecheck.h"
#include "signedpdf.h"
#include "signedpdfcheck.h"
#include "signingerror.h"
#include "testcertificates.h"
#include "timestampclient.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <openssl/cms.h>

namespace {

// /Contents of the file's signature replaced by other DER bytes, padded
// with zeros to the same room; empty when they do not fit.
QByteArray withContents(const QByteArray& pdf, const QByteArray& der)
{
    // "/Contents <" is eleven characters long, so start lands on the first hex digit. lastIndexOf
    // takes the last signature dictionary in the file, which is the one an incremental signing
    // appended. When the key is missing, lastIndexOf gives -1 and start becomes 10, which the
    // check below catches.
    const qsizetype start = pdf.lastIndexOf("/Contents <") + 11;
    const qsizetype end = pdf.indexOf('>', start);
    const QByteArray hex = der.toHex().toUpper();
    // The result is empty when the key or the closing '>' is missing, or when the new DER's hex is
    // longer than the room. Callers then fail on QVERIFY(!pdf.isEmpty()). Example: a room of 16
    // hex digits takes a 5-byte DER as 10 digits followed by six '0'.
    if (start < 11 || end < 0 || hex.size() > end - start)
        return {};
    QByteArray changed = pdf;
    // The replacement has exactly the old length, so every offset in the byte range and after it
    // stays right, and only the signature value differs.
    changed.replace(start, end - start, hex.leftJustified(end - start, '0'));
    return changed;
}

// The byte range's numbers changed; each keeps the room the file gives it.
QByteArray withByteRange(const QByteArray& pdf, const std::function<void(QList<qint64>&)>& change)
{
    // "/ByteRange [" is twelve characters long, so start is just past the bracket and end is at
    // the closing bracket.
    const qsizetype start = pdf.lastIndexOf("/ByteRange [") + 12;
    const qsizetype end = pdf.indexOf(']', start);
    QList<qint64> numbers;
    // simplified() collapses the padding spaces, so the split yields only numbers: the first
    // part's offset and length, then the second part's offset and length, as indexed by the spoils
    // below.
    for (const QByteArray& number : pdf.mid(start, end - start).simplified().split(' '))
        numbers << number.toLongLong();
    change(numbers);
    // As the program writes it: the first number as it is, the others in ten places.
    QByteArray range = QByteArray::number(numbers.value(0));
    for (qsizetype i = 1; i < numbers.size(); ++i)
        range += ' ' + QByteArray::number(numbers[i]).leftJustified(10, ' ');
    QByteArray changed = pdf;
    // Padding with spaces to the old room keeps the file's length and every later offset
    // unchanged.
    changed.replace(start, end - start, range.leftJustified(end - start, ' '));
    return changed;
}

// One byte of the file changed, the first of what follows after.
QByteArray withByteAfter(const QByteArray& pdf, const QByteArray& after, char replacement)
{
    QByteArray changed = pdf;
    // The last occurrence is used. When there is none, the copy is returned unchanged, and the
    // caller's pdf != m_good check reports it.
    const qsizetype at = pdf.lastIndexOf(after);
    if (at >= 0)
        changed[at + after.size()] = replacement;
    return changed;
}

// Gives the DER encoding of a CMS. Given a null pointer, i2d allocates the buffer itself, and it
// is released with OPENSSL_free. A negative size on failure becomes an empty array through qMax.
QByteArray der(CMS_ContentInfo* cms)
{
    unsigned char* bytes = nullptr;
    const int size = i2d_CMS_ContentInfo(cms, &bytes);
    const QByteArray result(reinterpret_cast<const char*>(bytes), qMax(size, 0));
    OPENSSL_free(bytes);
    return result;
}

// The signature's CMS with its time-stamp token replaced.
QByteArray withTimeStampToken(const QByteArray& cmsDer, const QByteArray& token)
{
    const auto* cursor = reinterpret_cast<const unsigned char*>(cmsDer.constData());
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &cursor, cmsDer.size());
    // Only the first signer info has its token replaced.
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0);
    // The old token is deleted before the new one is added, so the signer keeps exactly one
    // time-stamp attribute. Unsigned attributes lie outside the CMS signature, so the signer's own
    // signature still verifies, and only the token can fail the check.
    const int at = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    X509_ATTRIBUTE_free(CMS_unsigned_delete_attr(signer, at));
    // The token's DER is added as an attribute value of type SEQUENCE.
    CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE,
                                  token.constData(), int(token.size()));
    const QByteArray result = der(cms);
    CMS_ContentInfo_free(cms);
    return result;
}

// Drops the milliseconds. A PDF date carries whole seconds at most, so the summary's signing time
// can only equal a whole-second time. The result is in local time.
QDateTime wholeSeconds(const QDateTime& time)
{
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch());
}

} // namespace

// initTestCase builds the certificates, the time-stamp server and both files once. Each
// data-driven slot then runs once per row of its _data slot.
class TestSignatureCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goodFilesPassAndAreSummedUp_data();
    void goodFilesPassAndAreSummedUp();
    void spoiledFilesFailWithTheirReason_data();
    void spoiledFilesFailWithTheirReason();
    void readsPdfDates_data();
    void readsPdfDates();

private:
    // The application page signed by the signer, time-stamped when asked.
    QByteArray signedPage(const TestCertificates::Signer& signer, bool timeStamped,
                          const QDateTime& signingTime);

    // It is declared before m_timeStamps, so the server built from it is destroyed first.
    std::unique_ptr<TestCertificates> m_authority;
    std::unique_ptr<LocalTimeStampServer> m_timeStamps;
    // The application page as makePdf writes it. Every signed file here begins as these bytes, and
    // the "unsigned" case uses them as they are.
    QByteArray m_unsigned;
    TestCertificates::Signer m_numbered;  // names the authorisation number 2345
    TestCertificates::Signer m_qualified; // a qualified certificate without a number
    // Each spoil alters a copy of it, so every row starts from the same good file.
    QByteArray m_good;                    // signed by m_numbered, time-stamped
};

void TestSignatureCheck::initTestCase()
{
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    TestCertificates::Options options;
    options.subject = {
        {QStringLiteral("CN"), QStringLiteral("Ing. Jan Zeměměřič")},
        {QStringLiteral("title"),
         QStringLiteral("Autorizovaný zeměměřický inženýr, číslo autorizace: 2345")}};
    // The options are reused: the second issue replaces the subject, so the qualified signer has
    // no title and no authorisation number, and qualified is set only for it.
    m_numbered = m_authority->issue(QStringLiteral("jan"), options);
    options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Eva Kvalifikovaná")}};
    options.qualified = true;
    m_qualified = m_authority->issue(QStringLiteral("eva"), options);
    QVERIFY2(m_numbered.isValid() && m_qualified.isValid(), qPrintable(m_authority->error()));
    // The server is made from the authority, so the authority has to be built first.
    m_timeStamps = std::make_unique<LocalTimeStampServer>(*m_authority);
    QVERIFY2(m_timeStamps->isValid(), qPrintable(m_timeStamps->error()));
    const SampleSheet sheet = sampleSheet(SampleDocument::Application);
    const PdfFile file = makePdf(sheet.page, sheet.title);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    m_unsigned = file.bytes;
    // It is made last, because signing needs the unsigned page, the numbered signer and the
    // server.
    m_good = signedPage(m_numbered, true, QDateTime::currentDateTime());
    QVERIFY(!m_good.isEmpty());
}

QByteArray TestSignatureCheck::signedPage(const TestCertificates::Signer& signer, bool timeStamped,
                                          const QDateTime& signingTime)
{
    // The client lives until sign returns, so the request's pointer to it stays valid throughout
    // the signing.
    const TimeStampClient client(m_timeStamps->url());
    SignedPdf::Request request;
    request.reason = QStringLiteral("Žádost o potvrzení GP");
    request.signingTime = signingTime;
    // A null client means the file is signed without a time stamp.
    request.timeStamps = timeStamped ? &client : nullptr;
    try {
        return SignedPdf::sign(m_unsigned, Pkcs12Source::open(signer.p12, signer.password),
                               request);
    } catch (const SigningError& error) {
        // An empty result stands for failure, and each caller checks for it with QVERIFY.
        qWarning("%s", qPrintable(error.message()));
        return {};
    }
}

void TestSignatureCheck::goodFilesPassAndAreSummedUp_data()
{
    QTest::addColumn<bool>("qualified");
    QTest::addColumn<bool>("timeStamped");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("number");
    QTest::newRow("numbered, time-stamped")
        << false << true << QStringLiteral("Ing. Jan Zeměměřič") << QStringLiteral("2345");
    QTest::newRow("numbered, no time stamp")
        << false << false << QStringLiteral("Ing. Jan Zeměměřič") << QStringLiteral("2345");
    // The number is empty for the qualified holder because her certificate's subject names none.
    QTest::newRow("qualified, time-stamped")
        << true << true << QStringLiteral("Ing. Eva Kvalifikovaná") << QString();
    QTest::newRow("qualified, no time stamp")
        << true << false << QStringLiteral("Ing. Eva Kvalifikovaná") << QString();
}

void TestSignatureCheck::goodFilesPassAndAreSummedUp()
{
    QFETCH(bool, qualified);
    QFETCH(bool, timeStamped);
    QFETCH(QString, holder);
    QFETCH(QString, number);
    // Another zone than the computer's: the summary's times are the same moments.
    const QDateTime signingTime =
        wholeSeconds(QDateTime::currentDateTime()).toTimeZone(QTimeZone(-5 * 3600));
    const QByteArray pdf =
        signedPage(qualified ? m_qualified : m_numbered, timeStamped, signingTime);
    QVERIFY(!pdf.isEmpty());

    const SignatureCheck::Result result = SignatureCheck::checkLast(pdf);
    QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
    const SignatureCheck::Summary& summary = result.summary;
    QCOMPARE(summary.holder, holder);
    QCOMPARE(summary.qualified, qualified);
    QCOMPARE(summary.authorisationNumber, number);
    QCOMPARE(summary.signingTime, signingTime);
    // fileSize counts the whole signed file. The application sample is a single page.
    QCOMPARE(summary.fileSize, pdf.size());
    QCOMPARE(summary.pageCount, 1);
    if (timeStamped) {
        QTemporaryDir dir;
        // The time read from the token itself is what the summary must report. The temporary
        // folder holds the helper's working files.
        const QDateTime stamped = timeStampTime(signatureParts(pdf).timeStampToken, dir.path());
        QVERIFY(stamped.isValid());
        QCOMPARE(summary.timeStampTime, stamped);
        QCOMPARE(summary.timeStampAuthority, QStringLiteral("Zkušební časová razítka"));
    } else {
        // Without a stamp, both the time and the authority stay empty.
        QVERIFY(!summary.timeStampTime.isValid());
        QVERIFY(summary.timeStampAuthority.isEmpty());
    }
}

void TestSignatureCheck::spoiledFilesFailWithTheirReason_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("problem"); // "…" at its end: the reason starts so
    // Three different spoils share this reason. Each one leaves a signature whose digest differs
    // from the bytes the range covers.
    const QString changed =
        QStringLiteral("otisk podepsaných dat neodpovídá obsahu souboru (soubor byl po podpisu "
                       "změněn)");
    QTest::newRow("a byte changed before the signature") << "header" << changed;
    QTest::newRow("a byte changed after the signature") << "reason" << changed;
    QTest::newRow("a CMS for other data") << "other data" << changed;
    // The short-range spoil lowers the second part's length by 10, leaving 10 unsigned bytes at
    // the end.
    QTest::newRow("the byte range not covering the end")
        << "short range"
        << "podpis nepokrývá celý soubor: za podepsanou částí je ještě 10 bajtů";
    // "% appended\n" is 11 bytes long.
    QTest::newRow("bytes appended after the signature")
        << "appended"
        << "podpis nepokrývá celý soubor: za podepsanou částí je ještě 11 bajtů";
    // One byte takes the singular form of the word.
    QTest::newRow("one byte appended") << "one byte"
                                       << "podpis nepokrývá celý soubor: za podepsanou částí je "
                                          "ještě 1 bajt";
    QTest::newRow("the byte range not from the start")
        << "late start"
        << "rozsah podpisu (/ByteRange) nezačíná na začátku souboru";
    // Adding 2 to the first part's length makes that part end two bytes inside the hex string.
    QTest::newRow("the gap not the signature's hex string")
        << "shifted gap"
        << "rozsah podpisu (/ByteRange) nevynechává přesně hodnotu podpisu (/Contents)";
    QTest::newRow("the signature value changed")
        << "signature value"
        << "podpis nelze ověřit certifikátem podepisujícího";
    QTest::newRow("a time stamp of another value") << "other time stamp"
                                                   << "časové razítko nepatří k tomuto podpisu";
    QTest::newRow("the time stamp changed")
        << "changed time stamp"
        << "časové razítko: podpis razítka neodpovídá jeho certifikátu";
    QTest::newRow("no signature") << "unsigned"
                                  << "v souboru není žádný podpis";
    // Only the start of the reason is fixed; the rest comes from the PDF reader's own message.
    QTest::newRow("no PDF") << "no PDF"
                            << "soubor nelze přečíst jako PDF (…";
}

void TestSignatureCheck::spoiledFilesFailWithTheirReason()
{
    QFETCH(QString, spoil);
    QFETCH(QString, problem);
    // The two time-stamp spoils need a token in m_good, hence the second condition.
    const SignatureParts parts = signatureParts(m_good);
    QVERIFY2(parts.error.isEmpty() && !parts.timeStampToken.isEmpty(), qPrintable(parts.error));
    QByteArray pdf = m_good;
    if (spoil == u"header") {
        // The digit after "%PDF-1." in the header becomes '6'.
        pdf = withByteAfter(m_good, "%PDF-1.", '6');
    } else if (spoil == u"reason") {
        // The reason's first letter, "Ž" (017D), becomes "Ŭ" (016D).
        pdf = withByteAfter(m_good, "/Reason <FEFF01", '6');
    } else if (spoil == u"other data") {
        // This is a valid CMS by the same holder over other bytes, so only the digest disagrees
        // with the file.
        const QByteArray other = CadesSignature::sign(
            "jiná data", Pkcs12Source::open(m_numbered.p12, m_numbered.password));
        pdf = withContents(m_good, other);
    } else if (spoil == u"short range") {
        // range[3] is the second part's length.
        pdf = withByteRange(m_good, [](QList<qint64>& range) { range[3] -= 10; });
    } else if (spoil == u"appended") {
        pdf += "% appended\n";
    } else if (spoil == u"one byte") {
        pdf += '\n';
    } else if (spoil == u"late start") {
        // range[0] is the first part's offset; setting it to 1 skips the file's first byte.
        pdf = withByteRange(m_good, [](QList<qint64>& range) { range[0] = 1; });
    } else if (spoil == u"shifted gap") {
        pdf = withByteRange(m_good, [](QList<qint64>& range) { range[1] += 2; });
    } else if (spoil == u"signature value") {
        QByteArray cms = parts.cms;
        // The value sits inside the DER rather than at its start, so at is positive. Flipping one
        // bit of its eleventh byte keeps every length the same, so the digest still matches and
        // only the signature check fails.
        const qsizetype at = cms.indexOf(parts.signatureValue);
        QVERIFY(at > 0);
        cms[at + 10] = char(cms[at + 10] ^ 0x01);
        pdf = withContents(m_good, cms);
    } else if (spoil == u"other time stamp") {
        // This is a genuine token from the same server, but its imprint is over bytes other than
        // this signature's value.
        const QByteArray token =
            TimeStampClient(m_timeStamps->url()).stamp(QByteArrayLiteral("another value"));
        pdf = withContents(m_good, withTimeStampToken(parts.cms, token));
    } else if (spoil == u"changed time stamp") {
        // Its time (GeneralizedTime, four-digit year) moves a thousand years back.
        QByteArray token = parts.timeStampToken;
        // The token's time is UTC, so today's UTC date is searched for. '1' replaces the year's
        // first digit, so 20261213 becomes 10261213, and the token's own signature no longer
        // covers its content.
        const qsizetype at = token.indexOf(
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")).toLatin1());
        QVERIFY(at > 0);
        token[at] = '1';
        pdf = withContents(m_good, withTimeStampToken(parts.cms, token));
    } else if (spoil == u"unsigned") {
        pdf = m_unsigned;
    } else if (spoil == u"no PDF") {
        // Plain text with no PDF structure at all.
        pdf = "Toto není PDF.\r\n";
    }
    // These two checks confirm each spoil took effect; an empty helper result or an unchanged file
    // would otherwise test nothing.
    QVERIFY(!pdf.isEmpty());
    QVERIFY(pdf != m_good);

    const SignatureCheck::Result result = SignatureCheck::checkLast(pdf);
    // A trailing ellipsis in the expected reason means only a prefix match is required.
    if (problem.endsWith(u'…'))
        QVERIFY2(result.problem.startsWith(problem.chopped(1)), qPrintable(result.problem));
    else
        QCOMPARE(result.problem, problem);
}

void TestSignatureCheck::readsPdfDates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("time"); // UTC; invalid: no date
    // Each of the first four rows reaches this moment by a different notation.
    const QDateTime moment(QDate(2026, 12, 13), QTime(9, 15, 3), Qt::UTC);
    // 10:15:03 at +01:00 is 09:15:03 UTC.
    QTest::newRow("with an offset") << QByteArray("D:20261213101503+01'00'") << moment;
    // 03:45:03 at -05:30 is 09:15:03 UTC.
    QTest::newRow("a negative offset with minutes")
        << QByteArray("D:20261213034503-05'30'") << moment;
    QTest::newRow("UTC") << QByteArray("D:20261213091503Z") << moment;
    // The reader still accepts the offset when its closing apostrophe is missing.
    QTest::newRow("no closing apostrophe") << QByteArray("D:20261213101503+01'00") << moment;
    // A date with no time reads as midnight UTC.
    QTest::newRow("only the day") << QByteArray("D:20261213")
                                  << QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC);
    // An impossible month yields an invalid time rather than a rolled-over date.
    QTest::newRow("no month 13") << QByteArray("D:20261313101503Z") << QDateTime();
    QTest::newRow("no date") << QByteArray("dnes") << QDateTime();
}

void TestSignatureCheck::readsPdfDates()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, time);
    const QDateTime read = PdfSignatureReader::pdfDate(text);
    // Validity is compared first, and the values only when the expected time is valid.
    QCOMPARE(read.isValid(), time.isValid());
    if (time.isValid())
        QCOMPARE(read, time);
}

// QTEST_MAIN supplies main(). The .moc include gives the Q_OBJECT class, which is declared in this
// .cpp, its meta-object.
QTEST_MAIN(TestSignatureCheck)
#include "tst_signaturecheck.moc"
