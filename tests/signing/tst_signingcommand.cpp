// "Podepsat a uložit PDF" from the preview window: the dialog "Podpis", the
// remembered certificate, the authorisation number offered to the
// application, each failure with its Czech message and no file written, and
// no password or PIN left in zr.ini, the log or a temporary file.
#include "applicationsample.h"
#include "keyringfixture.h"
#include "localhttpserver.h"
#include "localtimestampserver.h"
#include "pdfexport.h"
#include "pdfsize.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "signaturecheck.h"
#include "signedpdfcheck.h"
#include "signingcommand.h"
#include "testcertificates.h"
#include "testfolder.h"
#include "tform3.h"
#include "tform5.h"
#include "tokenfixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCodec>
#include <QtTest>

namespace {

const QString errorLead = QStringLiteral("PDF nebylo podepsáno ani uloženo.\n");
// The box after a signing: its first line, and as far as it is the same for the test's signer.
const QString signedLine = QStringLiteral("PDF je podepsáno a uloženo.\n");
const QString signedLead =
    QStringLiteral("PDF je podepsáno a uloženo.\nPodepsal: Ing. Jan Zeměměřič (certifikát není "
                   "kvalifikovaný)\nČíslo autorizace: 2345\n");

// Answers the dialog "Podpis" with a PKCS#12 file and its password.
std::function<int(QDialog&)> answerWithFile(const QString& file, const QString& password,
                                            QString* timeStampLine = nullptr)
{
    return [=](QDialog& dialog) {
        if (dialog.windowTitle() != u"Podpis")
            return int(QDialog::Rejected);
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioSoubor"))->setChecked(true);
        if (!file.isNull())
            dialog.findChild<QLineEdit*>(QStringLiteral("EditSoubor"))->setText(file);
        dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"))->setText(password);
        if (timeStampLine)
            *timeStampLine = dialog.findChild<QLabel*>(QStringLiteral("LabelRazitko"))->text();
        dialog.accept();
        return dialog.result();
    };
}

// Answers the dialog "Podpis" with the listed token certificate whose line
// starts with holder, and the PIN. pullOut runs once the list is shown.
std::function<int(QDialog&)> answerWithToken(const QString& holder, const QString& pin,
                                             std::function<void()> pullOut = {},
                                             QStringList* listed = nullptr)
{
    return [=](QDialog& dialog) {
        // Choosing the token as the source lists its certificates.
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioToken"))->setChecked(true);
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboCertifikat"));
        for (int i = 0; i < combo->count(); ++i) {
            if (listed)
                *listed << combo->itemText(i);
            if (combo->itemText(i).startsWith(holder))
                combo->setCurrentIndex(i);
        }
        dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"))->setText(pin);
        if (pullOut)
            pullOut();
        dialog.accept();
        return dialog.result();
    };
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The application previewed in the preview window, with its own program folder.
struct Previewing
{
    explicit Previewing(const QString& authorisation = QStringLiteral("2456/98"),
                        const std::function<void(ApplicationInputs&)>& change = {})
        : window(dialogs, folder.programFolder()), form(window)
    {
        ApplicationInputs in = sampleApplicationInputs();
        in.Editcislo = authorisation;
        if (change)
            change(in);
        inputs = in;
        form.setAuthorisationFiller([this](const QString& number) {
            filled = number;
            inputs.Editcislo = number;
            form.fill(inputs);
            form.showPreview();
        });
        form.fill(inputs);
        form.showPreview();
    }
    void click() { window.findChild<QPushButton*>(QStringLiteral("Bitpodpis"))->click(); }

    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window;
    TForm5 form;
    ApplicationInputs inputs;
    QString filled;
};

} // namespace

namespace {

const QString tokenLabel = QStringLiteral("Zeměměřič");
const QString tokenPin = QStringLiteral("4321");

bool skipWithoutTokens()
{
    const QString missing = SoftHsmToken::missing();
    if (missing.isEmpty())
        return false;
    if (qgetenv("CI") == "true")
        qFatal("%s", qPrintable(missing));
    return true;
}

} // namespace

class TestSigningCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signsAndRemembersTheFile();
    void authorisationNumberIsOffered_data();
    void authorisationNumberIsOffered();
    void cutValuesAreSignedOnlyWhenConfirmed_data();
    void cutValuesAreSignedOnlyWhenConfirmed();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void mistypedSecretIsTypedAgain_data();
    void mistypedSecretIsTypedAgain();
    void noSecretIsLeftBehind_data();
    void noSecretIsLeftBehind();
    void signsWithATokenAndRemembersIt();
    void tokenFailuresWriteNothing_data();
    void tokenFailuresWriteNothing();
    void informationBoxSumsUpTheSignature_data();
    void informationBoxSumsUpTheSignature();
    void timeStampSizeIsLearnedOncePerRun();
    void doubtfulTimeStampsAreRefused_data();
    void doubtfulTimeStampsAreRefused();
    void fileFailingItsCheckLeavesTheOlderOne_data();
    void fileFailingItsCheckLeavesTheOlderOne();
    void largerTimeStampThanForeseenGetsRoom_data();
    void largerTimeStampThanForeseenGetsRoom();
    void timeStampFailureLeavesTheChoice_data();
    void timeStampFailureLeavesTheChoice();
    void passwordWithoutKeyringIsAskedOnce_data();
    void passwordWithoutKeyringIsAskedOnce();
    void olderAddressWithLoginKeepsWorking();
    void signedPageAboveTheLimitAsksFirst_data();
    void signedPageAboveTheLimitAsksFirst();

private:
    // Runs the command on the preview of p, the file chosen being target.
    SigningCommand::Result run(Previewing& p, SigningCommand& command);
    std::unique_ptr<TestCertificates> m_authority;
    std::unique_ptr<LocalTimeStampServer> m_timeStamps;
    TestCertificates::Signer m_signer;
};

void TestSigningCommand::initTestCase()
{
    // Before anything touches D-Bus: no keyring answers here, and the user's
    // own is never reached.
    withoutKeyring();
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    TestCertificates::Options options;
    options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Jan Zeměměřič")},
                       {QStringLiteral("title"),
                        QStringLiteral("Autorizovaný zeměměřický inženýr, rozsah autorizace: a), "
                                       "číslo autorizace: 2345")}};
    m_signer = m_authority->issue(QStringLiteral("jan"), options);
    QVERIFY2(m_signer.isValid(), qPrintable(m_authority->error()));
    m_timeStamps = std::make_unique<LocalTimeStampServer>(*m_authority);
    QVERIFY2(m_timeStamps->isValid(), qPrintable(m_timeStamps->error()));
}

void TestSigningCommand::signsAndRemembersTheFile()
{
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"),
                         QStringLiteral("CasoveRazitko=") + m_timeStamps->url().toString()});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    QString timeStampLine;
    const int requestsBefore = m_timeStamps->requests();
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password, &timeStampLine));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    QCOMPARE(p.dialogs.fileRequests.first().title, QStringLiteral("Podepsat a uložit PDF"));
    QCOMPARE(p.dialogs.fileRequests.first().fileName,
             p.window.QRPreview1().QRPrinter()->fileName());
    QVERIFY2(timeStampLine.contains(m_timeStamps->url().toString()), qPrintable(timeStampLine));

    const QByteArray signedFile = readAll(target);
    const SignatureParts parts = signatureParts(signedFile);
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(!parts.timeStampToken.isEmpty());
    // The first time stamp of the run tells how large the server's are, the second is the one.
    QCOMPARE(m_timeStamps->requests() - requestsBefore, 2);
    // The reason the application's signature gives.
    QByteArray reason("\xFE\xFF", 2);
    for (const QChar c : QStringLiteral("Žádost o potvrzení GP"))
        reason += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
    QVERIFY(signedFile.contains("/Reason <" + reason.toHex().toUpper() + '>'));
    const QString verdict = runProgram(QStringLiteral("pdfsig"), {target});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Total document signed")), qPrintable(verdict));

    // The file, not the password, is remembered, and offered the next time.
    SettingsFile settings(p.folder.file(QStringLiteral("zr.ini")));
    QCOMPARE(settings.readText(Settings::PodpisZdroj), QStringLiteral("soubor"));
    QCOMPARE(settings.readText(Settings::PodpisSoubor), m_signer.p12);
    QCOMPARE(settings.readText(Settings::SlozkaPDF), p.folder.path().chopped(1));
    settings.close();
    QString offered;
    p.dialogs.expectModal([&offered](QDialog& dialog) {
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("EditSoubor"))->text();
        return int(QDialog::Rejected);
    });
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    QCOMPARE(offered, QDir::toNativeSeparators(m_signer.p12));
}

void TestSigningCommand::authorisationNumberIsOffered_data()
{
    QTest::addColumn<QString>("field");   // the application's number before signing
    QTest::addColumn<bool>("numbered");   // the certificate carries a number
    QTest::addColumn<int>("answer");      // -1: no question expected
    QTest::addColumn<QString>("printed"); // the number the signed page shows
    QTest::newRow("empty field, accepted") << "" << true << int(Dialogs::Button::Yes) << "2345";
    QTest::newRow("empty field, declined") << "" << true << int(Dialogs::Button::No) << "";
    QTest::newRow("field filled") << "2456/98" << true << -1 << "2456/98";
    QTest::newRow("no number in the certificate") << "" << false << -1 << "";
}

void TestSigningCommand::authorisationNumberIsOffered()
{
    QFETCH(QString, field);
    QFETCH(bool, numbered);
    QFETCH(int, answer);
    QFETCH(QString, printed);
    TestCertificates::Signer signer = m_signer;
    if (!numbered) {
        signer = m_authority->issue(QStringLiteral("bez-cisla"));
        QVERIFY(signer.isValid());
    }
    Previewing p(field);
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    p.dialogs.expectModal(answerWithFile(signer.p12, signer.password));
    if (answer >= 0)
        p.dialogs.expect(Dialogs::Kind::Confirmation,
                         QStringLiteral("Certifikát uvádí číslo autorizace 2345.\nDoplnit ho do "
                                        "žádosti jako číslo položky ze seznamu osob s úředním "
                                        "oprávněním?"),
                         Dialogs::Button(answer), {Dialogs::Button::Yes, Dialogs::Button::No});
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLine);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    QCOMPARE(p.filled, answer == int(Dialogs::Button::Yes) ? QStringLiteral("2345") : QString());

    // The signed page shows the number the field held when it was signed.
    const QString text = runProgram(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("číslo položky ze seznamu osob s úředním oprávněním")));
    if (!printed.isEmpty())
        QVERIFY2(text.contains(printed), qPrintable(text));
    for (const QString& other : {QStringLiteral("2345"), QStringLiteral("2456/98")})
        if (other != printed)
            QVERIFY2(!text.contains(other), qPrintable(other));
}

Q_DECLARE_METATYPE(LocalTimeStampServer::Mode)

void TestSigningCommand::cutValuesAreSignedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QStringList>("cut");  // the fields given values too long for their box
    QTest::addColumn<QString>("question"); // empty: none
    QTest::addColumn<int>("answer");
    const QString street = QStringLiteral("ulice, žadatel");
    const QString city = QStringLiteral("obec, žadatel");
    QTest::newRow("nothing cut") << QStringList{} << "" << -1;
    QTest::newRow("one field, signed anyway")
        << QStringList{street} << "Pole „ulice, žadatel“ bylo zkráceno. Přesto podepsat?"
        << int(Dialogs::Button::Yes);
    QTest::newRow("one field, not signed")
        << QStringList{street} << "Pole „ulice, žadatel“ bylo zkráceno. Přesto podepsat?"
        << int(Dialogs::Button::No);
    QTest::newRow("two fields, not signed")
        << QStringList{street, city}
        << "Pole „ulice, žadatel“ a „obec, žadatel“ byla zkrácena. Přesto podepsat?"
        << int(Dialogs::Button::No);
}

void TestSigningCommand::cutValuesAreSignedOnlyWhenConfirmed()
{
    QFETCH(QStringList, cut);
    QFETCH(QString, question);
    QFETCH(int, answer);
    const QString tooLong = QStringLiteral("Velmi dlouhý text, který se do svého rámečku na "
                                           "formuláři nevejde ani nejmenším písmem, ani zdaleka");
    Previewing p(QStringLiteral("2456/98"), [&](ApplicationInputs& in) {
        if (cut.contains(QStringLiteral("ulice, žadatel")))
            in.Editulice = tooLong;
        if (cut.contains(QStringLiteral("obec, žadatel")))
            in.Editobec = tooLong;
    });
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    p.folder.write(QStringLiteral("zadost.pdf"), "older file");
    if (!question.isEmpty())
        p.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button(answer),
                         {Dialogs::Button::Yes, Dialogs::Button::No}, Dialogs::Button::No);
    const bool signs = answer != int(Dialogs::Button::No);
    if (signs) {
        p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
        p.dialogs.expectSaveFile(target);
        p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    }
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    if (signs)
        QVERIFY(signatureParts(readAll(target)).error.isEmpty());
    else
        QCOMPARE(readAll(target), QByteArray("older file"));
}

void TestSigningCommand::failuresWriteNothing_data()
{
    QTest::addColumn<QString>("signerName"); // a certificate made for the row
    QTest::addColumn<QString>("password");   // empty: the certificate's own
    QTest::addColumn<QString>("server");     // "tsa": the local time-stamp server
    QTest::addColumn<LocalTimeStampServer::Mode>("mode");
    QTest::addColumn<QString>("message"); // after the lead line; %1: the file's name

    using Mode = LocalTimeStampServer::Mode;
    QTest::newRow("no PKCS#12 file")
        << "text"
        << ""
        << "" << Mode::Stamp << "Soubor „%1“ není soubor s certifikátem PKCS#12 (.p12, .pfx).";
    QTest::newRow("missing file") << "chybi"
                                  << ""
                                  << "" << Mode::Stamp << "Soubor s certifikátem „%1“ neexistuje.";
    QTest::newRow("expired") << "expired"
                             << ""
                             << "" << Mode::Stamp
                             << "Platnost certifikátu „Ing. Petr Prošlý“ skončila %2.";
    QTest::newRow("not yet valid")
        << "future"
        << ""
        << "" << Mode::Stamp << "Certifikát „Ing. Petr Budoucí“ platí až od %2.";
    QTest::newRow("no signing use")
        << "encipher"
        << ""
        << "" << Mode::Stamp
        << "Certifikát „Ing. Petr Šifra“ není určen k podepisování (jeho klíč slouží jen k jiným "
           "účelům).";
    QTest::newRow("no private key")
        << "keyless"
        << ""
        << "" << Mode::Stamp
        << "K certifikátu „Ing. Petr Bezklíčový“ není v souboru soukromý klíč, nelze jím podepsat.";
    QTest::newRow("time-stamp server silent")
        << "jan"
        << ""
        << "tsa" << Mode::Silent << "Server časových razítek „%3“ neodpověděl do 1 sekundy.";
    QTest::newRow("time-stamp server fails")
        << "jan"
        << ""
        << "tsa" << Mode::ServerError
        << "Server časových razítek „%3“ neodpověděl platným časovým razítkem: HTTP 500";
    QTest::newRow("no time stamp in the answer")
        << "jan"
        << ""
        << "tsa" << Mode::NotATimeStamp
        << "Server časových razítek „%3“ neodpověděl platným časovým razítkem: odpověď není "
           "časové razítko RFC 3161";
    QTest::newRow("time stamp refused")
        << "jan"
        << ""
        << "tsa" << Mode::Rejected
        << "Server časových razítek „%3“ neodpověděl platným časovým razítkem: server razítko "
           "odmítl (stav 2)";
    QTest::newRow("time stamp of other data")
        << "jan"
        << ""
        << "tsa" << Mode::OtherImprint
        << "Server časových razítek „%3“ neodpověděl platným časovým razítkem: razítko nepatří "
           "k tomuto podpisu";
    QTest::newRow("time stamp with another nonce")
        << "jan"
        << ""
        << "tsa" << Mode::OtherNonce
        << "Server časových razítek „%3“ neodpověděl platným časovým razítkem: razítko nepatří "
           "k tomuto podpisu";
    QTest::newRow("no time-stamp server there")
        << "jan"
        << ""
        << "closed" << Mode::Stamp
        << "Server časových razítek „%3“ není dostupný: Connection refused";
    QTest::newRow("time-stamp address not http")
        << "jan"
        << ""
        << "ftp://tsa.example.cz/" << Mode::Stamp
        << "Adresa serveru časových razítek „ftp://tsa.example.cz/“ (zr.ini, sekce [Podpis], "
           "klíč CasoveRazitko) není adresa http ani https.";
    // Shown without the password the address carries.
    QTest::newRow("time-stamp address with a login, not http")
        << "jan"
        << ""
        << "ftp://jan:Tajne-77@tsa.example.cz/" << Mode::Stamp
        << "Adresa serveru časových razítek „ftp://tsa.example.cz/“ (zr.ini, sekce [Podpis], "
           "klíč CasoveRazitko) není adresa http ani https.";
    QTest::newRow("time-stamp server with a login not there")
        << "jan"
        << ""
        << "closed with login" << Mode::Stamp
        << "Server časových razítek „%3“ není dostupný: Connection refused";
}

void TestSigningCommand::failuresWriteNothing()
{
    QFETCH(QString, signerName);
    QFETCH(QString, password);
    QFETCH(QString, server);
    QFETCH(LocalTimeStampServer::Mode, mode);
    QFETCH(QString, message);

    // The row's certificate.
    TestCertificates::Signer signer = m_signer;
    TestCertificates::Options options;
    QDateTime boundary;
    if (signerName == u"expired") {
        options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Petr Prošlý")}};
        options.validFromDays = -400;
        options.validToDays = -2;
    } else if (signerName == u"future") {
        options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Petr Budoucí")}};
        options.validFromDays = 3;
    } else if (signerName == u"encipher") {
        options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Petr Šifra")}};
        options.keyUsage = 0x20; // keyEncipherment
    } else if (signerName == u"keyless") {
        options.subject = {{QStringLiteral("CN"), QStringLiteral("Ing. Petr Bezklíčový")}};
        options.withKey = false;
    }
    if (signerName != u"jan") {
        signer = m_authority->issue(signerName, options);
        QVERIFY2(signer.isValid(), qPrintable(m_authority->error()));
    }
    if (signerName == u"text") {
        signer.p12 = m_authority->folder() + QStringLiteral("/certifikat.p12");
        QFile text(signer.p12);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Toto není certifikát.\r\n");
    } else if (signerName == u"chybi") {
        signer.p12 = m_authority->folder() + QStringLiteral("/nenalezen.p12");
    }
    if (signerName == u"expired" || signerName == u"future") {
        QFile pem(signer.certificate);
        QVERIFY(pem.open(QIODevice::ReadOnly));
        const QString dates = runProgram(
            QStringLiteral("openssl"),
            {QStringLiteral("x509"), QStringLiteral("-in"), signer.certificate,
             QStringLiteral("-noout"), QStringLiteral("-dateopt"), QStringLiteral("iso_8601"),
             signerName == u"expired" ? QStringLiteral("-enddate") : QStringLiteral("-startdate")});
        boundary = QDateTime::fromString(dates.section(u'=', 1).trimmed().replace(u' ', u'T'),
                                         Qt::ISODate);
        QVERIFY2(boundary.isValid(), qPrintable(dates));
    }

    Previewing p;
    QString address = server;
    QString stored = server; // as zr.ini holds it
    if (server == u"tsa") {
        address = stored = m_timeStamps->url().toString();
    } else if (server.startsWith(QStringLiteral("closed"))) {
        const quint16 port = LocalHttpServer::closedPort();
        address = QStringLiteral("http://127.0.0.1:%1/tsa").arg(port);
        stored = server == u"closed"
                     ? address
                     : QStringLiteral("http://jan:Tajne-77@127.0.0.1:%1/tsa").arg(port);
    }
    m_timeStamps->setMode(mode);
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"), QStringLiteral("CasoveRazitko=") + stored});
    const QByteArray settingsBefore = p.folder.read(QStringLiteral("zr.ini"));

    // An older file under the chosen name stays as it was.
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    p.folder.write(QStringLiteral("zadost.pdf"), "%PDF-1.7 the older file");

    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    command.setTimeStampTimeout(std::chrono::milliseconds(400));
    const bool addressRefused = server.startsWith(QStringLiteral("ftp:"));
    p.dialogs.expectModal(
        answerWithFile(signer.p12, password.isEmpty() ? signer.password : password));
    const bool certificateOpens = signerName == u"jan" && password.isEmpty() && !addressRefused;
    if (certificateOpens)
        p.dialogs.expectSaveFile(target);
    const QString reason =
        QString(message)
            .replace(QStringLiteral("%1"), QDir::toNativeSeparators(signer.p12))
            .replace(QStringLiteral("%2"),
                     boundary.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm")))
            .replace(QStringLiteral("%3"), address);
    // A time-stamp server that fails leaves the choice to sign without it:
    // "Ne", the safe answer, writes nothing.
    if (certificateOpens)
        p.dialogs.expect(Dialogs::Kind::Confirmation,
                         reason + QStringLiteral("\n\nPodepsat bez časového razítka?"),
                         Dialogs::Button::No, {Dialogs::Button::Yes, Dialogs::Button::No},
                         Dialogs::Button::No);
    else
        p.dialogs.expect(Dialogs::Kind::Error, errorLead + reason, Dialogs::Button::Ok);
    // While it waits for the time-stamp server the window takes no clicks.
    bool enabledWhileWaiting = true;
    if (mode == LocalTimeStampServer::Mode::Silent)
        QTimer::singleShot(200, [&] { enabledWhileWaiting = p.window.isEnabled(); });
    const SigningCommand::Result result =
        command.run([&p] { return p.window.QRPreview1().QRPrinter(); },
                    [&p](const ReportPrinter&) { return p.dialogs.saveFileName({}); });
    VERIFY_DIALOGS(p.dialogs);
    QCOMPARE(enabledWhileWaiting, mode != LocalTimeStampServer::Mode::Silent);
    QVERIFY(p.window.isEnabled());
    QVERIFY(!result.written);
    QCOMPARE(p.folder.read(QStringLiteral("zadost.pdf")), QByteArray("%PDF-1.7 the older file"));
    // Nothing else appeared beside it: no temporary or half-written file.
    QCOMPARE(QDir(p.folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("zadost.pdf"), QStringLiteral("zr.ini")}));
    // The certificate is remembered only once it opened.
    if (!certificateOpens)
        QCOMPARE(p.folder.read(QStringLiteral("zr.ini")), settingsBefore);
}

void TestSigningCommand::noSecretIsLeftBehind_data()
{
    QTest::addColumn<bool>("onToken");
    QTest::addColumn<QString>("secret");
    QTest::newRow("password of a PKCS#12 file") << false << "Tajné-heslo-Ř42";
    QTest::newRow("PIN of a token") << true << "Tajný-PIN-2468";
}

void TestSigningCommand::noSecretIsLeftBehind()
{
    QFETCH(bool, onToken);
    QFETCH(QString, secret);
    std::unique_ptr<SoftHsmToken> token;
    TestCertificates::Signer signer;
    if (onToken) {
        if (skipWithoutTokens())
            QSKIP("SoftHSM2 or OpenSC is not installed");
        token = std::make_unique<SoftHsmToken>();
        QVERIFY2(token->addToken(tokenLabel, secret) &&
                     token->addSigner(tokenLabel, secret, m_signer, QStringLiteral("01"),
                                      QStringLiteral("jan")),
                 qPrintable(token->error()));
    } else {
        TestCertificates::Options options;
        options.password = secret;
        signer = m_authority->issue(QStringLiteral("tajny"), options);
        QVERIFY(signer.isValid());
    }

    // Everything the program writes and logs while it signs, and the
    // temporary folder it would use.
    QTemporaryDir temporary;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });

    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"),
                         QStringLiteral("CasoveRazitko=") + m_timeStamps->url().toString()});
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    const auto answer = [&](const QString& typed) {
        return onToken ? answerWithToken(QStringLiteral("Ing. Jan Zeměměřič"), typed)
                       : answerWithFile(signer.p12, typed);
    };
    // Once signed, once with a wrong password or PIN, so the failure's
    // message is checked too.
    p.dialogs.expectModal(answer(secret));
    p.dialogs.expectSaveFile(p.folder.file(QStringLiteral("zadost.pdf")));
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLine);
    p.click();
    p.dialogs.expectModal(answer(secret + QStringLiteral("x")));
    p.dialogs.expect(
        Dialogs::Kind::Error,
        onToken ? QStringLiteral("PIN tokenu „Zeměměřič“ není správný.")
                : QStringLiteral("Heslo k souboru s certifikátem „tajny.p12“ není správné."),
        Dialogs::Button::Ok);
    p.dialogs.expectModal([](QDialog&) { return int(QDialog::Rejected); });
    p.click();
    qInstallMessageHandler(previous);
    qputenv("TMPDIR", oldTemporary);
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(QFile::exists(p.folder.file(QStringLiteral("zadost.pdf"))));

    const QList<QByteArray> forms{
        secret.toUtf8(), QTextCodec::codecForName("windows-1250")->fromUnicode(secret),
        QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)};
    for (const QString& folder : {p.folder.path(), temporary.path()}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QByteArray bytes = readAll(path);
            for (const QByteArray& form : forms)
                QVERIFY2(!bytes.contains(form), qPrintable(path));
        }
    }
    for (const QString& line : logged)
        QVERIFY2(!line.contains(QStringLiteral("Tajné-heslo")), qPrintable(line));
    // The dialog's field is empty once the secret was taken.
    const auto fields = p.window.findChildren<QLineEdit*>(QStringLiteral("EditHeslo"));
    for (const QLineEdit* field : fields)
        QVERIFY(field->text().isEmpty());
}

void TestSigningCommand::signsWithATokenAndRemembersIt()
{
    if (skipWithoutTokens())
        QSKIP("SoftHSM2 or OpenSC is not installed");
    SoftHsmToken token;
    QVERIFY2(token.addToken(tokenLabel, tokenPin) &&
                 token.addSigner(tokenLabel, tokenPin, m_signer, QStringLiteral("01"),
                                 QStringLiteral("jan")),
             qPrintable(token.error()));
    Previewing p;
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    QStringList listed;
    p.dialogs.expectModal(
        answerWithToken(QStringLiteral("Ing. Jan Zeměměřič"), tokenPin, {}, &listed));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    // Holder, issuer, validity and token, as the user chooses among them.
    const QString today = QDate::currentDate().addDays(-1).toString(QStringLiteral("d.M.yyyy"));
    QVERIFY2(listed.contains(QStringLiteral("Ing. Jan Zeměměřič – vydal Zkušební kořen, platí %1 "
                                            "až %2 (Zeměměřič)")
                                 .arg(today, QDate::currentDate().addDays(365).toString(
                                                 QStringLiteral("d.M.yyyy")))),
             qPrintable(listed.join(u'\n')));
    const QString verdict = runProgram(QStringLiteral("pdfsig"), {target});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));

    SettingsFile settings(p.folder.file(QStringLiteral("zr.ini")));
    QCOMPARE(settings.readText(Settings::PodpisZdroj), QStringLiteral("token"));
    QCOMPARE(settings.readText(Settings::PodpisModul), SoftHsmToken::modulePath());
    QCOMPARE(settings.readText(Settings::PodpisCertifikat), QStringLiteral("01"));
    QVERIFY(!settings.readText(Settings::PodpisToken).isEmpty());
    settings.close();

    // Next time the token and its certificate are chosen already.
    bool tokenChosen = false;
    QString chosen;
    p.dialogs.expectModal([&](QDialog& dialog) {
        tokenChosen = dialog.findChild<QRadioButton*>(QStringLiteral("RadioToken"))->isChecked();
        chosen = dialog.findChild<QComboBox*>(QStringLiteral("ComboCertifikat"))->currentText();
        return int(QDialog::Rejected);
    });
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(tokenChosen);
    QVERIFY2(chosen.startsWith(QStringLiteral("Ing. Jan Zeměměřič")), qPrintable(chosen));
}

void TestSigningCommand::tokenFailuresWriteNothing_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message"); // the error box; empty: a warning in the dialog
    QTest::newRow("token pulled out after listing")
        << "pulled out"
        << "Není připojen žádný token ani čipová karta.";
    QTest::newRow("certificate without its key")
        << "keyless"
        << "K certifikátu „Ing. Jan Zeměměřič“ není na tokenu soukromý klíč, nelze jím podepsat.";
    QTest::newRow("no token present") << "no token"
                                      << "";
}

void TestSigningCommand::tokenFailuresWriteNothing()
{
    QFETCH(QString, row);
    QFETCH(QString, message);
    if (skipWithoutTokens())
        QSKIP("SoftHSM2 or OpenSC is not installed");
    SoftHsmToken token;
    if (row != u"no token")
        QVERIFY2(token.addToken(tokenLabel, tokenPin) &&
                     token.addSigner(tokenLabel, tokenPin, m_signer, QStringLiteral("01"),
                                     QStringLiteral("jan"), row != u"keyless"),
                 qPrintable(token.error()));
    Previewing p;
    p.folder.write(QStringLiteral("zadost.pdf"), "%PDF-1.7 the older file");
    const QByteArray settingsBefore = p.folder.read(QStringLiteral("zr.ini"));
    std::function<void()> pullOut;
    if (row == u"pulled out")
        pullOut = [&token] { token.removeToken(tokenLabel); };
    QString tokenLine;
    p.dialogs.expectModal([&](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioToken"))->setChecked(true);
        tokenLine = dialog.findChild<QLabel*>(QStringLiteral("LabelToken"))->text();
        return answerWithToken(QStringLiteral("Ing. Jan Zeměměřič"), tokenPin, pullOut)(dialog);
    });
    if (message.isEmpty())
        p.dialogs.expect(Dialogs::Kind::Warning,
                         QStringLiteral("Není připojen žádný token ani čipová karta."),
                         Dialogs::Button::Ok);
    else
        p.dialogs.expect(Dialogs::Kind::Error, errorLead + message, Dialogs::Button::Ok);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    if (message.isEmpty())
        QCOMPARE(tokenLine, QStringLiteral("Není připojen žádný token ani čipová karta."));
    QCOMPARE(p.folder.read(QStringLiteral("zadost.pdf")), QByteArray("%PDF-1.7 the older file"));
    QCOMPARE(p.folder.read(QStringLiteral("zr.ini")), settingsBefore);
}

void TestSigningCommand::mistypedSecretIsTypedAgain_data()
{
    QTest::addColumn<bool>("onToken");
    QTest::addColumn<QString>("message");
    QTest::newRow("password of a file")
        << false << "Heslo k souboru s certifikátem „jan.p12“ není správné.";
    QTest::newRow("PIN of a token") << true << "PIN tokenu „Zeměměřič“ není správný.";
}

void TestSigningCommand::mistypedSecretIsTypedAgain()
{
    QFETCH(bool, onToken);
    QFETCH(QString, message);
    std::unique_ptr<SoftHsmToken> token;
    if (onToken) {
        if (skipWithoutTokens())
            QSKIP("SoftHSM2 or OpenSC is not installed");
        token = std::make_unique<SoftHsmToken>();
        QVERIFY2(token->addToken(tokenLabel, tokenPin) &&
                     token->addSigner(tokenLabel, tokenPin, m_signer, QStringLiteral("01"),
                                      QStringLiteral("jan")),
                 qPrintable(token->error()));
    }
    Previewing p;
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    const QString right = onToken ? tokenPin : m_signer.password;
    const auto answer = [&](const QString& typed) {
        return onToken ? answerWithToken(QStringLiteral("Ing. Jan Zeměměřič"), typed)
                       : answerWithFile(m_signer.p12, typed);
    };
    p.dialogs.expectModal(answer(QStringLiteral("9999")));
    p.dialogs.expect(Dialogs::Kind::Error, message, Dialogs::Button::Ok);
    // The dialog comes back with the certificate still chosen: only the
    // password or PIN is typed again.
    QString file;
    QString certificate;
    bool tokenChosen = false;
    p.dialogs.expectModal([&](QDialog& dialog) {
        file = dialog.findChild<QLineEdit*>(QStringLiteral("EditSoubor"))->text();
        certificate =
            dialog.findChild<QComboBox*>(QStringLiteral("ComboCertifikat"))->currentText();
        tokenChosen = dialog.findChild<QRadioButton*>(QStringLiteral("RadioToken"))->isChecked();
        auto* secret = dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"));
        if (!secret->text().isEmpty())
            return int(QDialog::Rejected);
        secret->setText(right);
        dialog.accept();
        return dialog.result();
    });
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    QCOMPARE(tokenChosen, onToken);
    if (onToken)
        QVERIFY2(certificate.startsWith(QStringLiteral("Ing. Jan Zeměměřič")),
                 qPrintable(certificate));
    else
        QCOMPARE(file, QDir::toNativeSeparators(m_signer.p12));
    const QString verdict = runProgram(QStringLiteral("pdfsig"), {target});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
}

SigningCommand::Result TestSigningCommand::run(Previewing& p, SigningCommand& command)
{
    return command.run([&p] { return p.window.QRPreview1().QRPrinter(); },
                       [&p](const ReportPrinter&) { return p.dialogs.saveFileName({}); });
}

void TestSigningCommand::informationBoxSumsUpTheSignature_data()
{
    QTest::addColumn<QString>("signerName");
    QTest::addColumn<QString>("server"); // "tsa", "account" (the same with user and password), ""
    // %1 signing time, %2 the time stamp's time, %3 the server shown, %4 kB per page
    QTest::addColumn<QString>("text");
    QTest::newRow("qualified, with a number and a time stamp")
        << "qualified"
        << "tsa"
        << "PDF je podepsáno a uloženo.\nPodepsal: Ing. Jan Zeměměřič (kvalifikovaný "
           "certifikát)\nČíslo autorizace: 2345\nČas podpisu: %1\nČasové razítko: %2, server "
           "%3\nVelikost: %4 kB na stránku";
    QTest::newRow("not qualified, no number, no time stamp")
        << "plain"
        << ""
        << "PDF je podepsáno a uloženo.\nPodepsal: Ing. Petr Novák (certifikát není "
           "kvalifikovaný)\nČas podpisu: %1\nBez časového razítka\nVelikost: %4 kB na stránku";
    QTest::newRow("a time-stamp account in the address")
        << "jan"
        << "account"
        << "PDF je podepsáno a uloženo.\nPodepsal: Ing. Jan Zeměměřič (certifikát není "
           "kvalifikovaný)\nČíslo autorizace: 2345\nČas podpisu: %1\nČasové razítko: %2, server "
           "%3\nVelikost: %4 kB na stránku";
}

void TestSigningCommand::informationBoxSumsUpTheSignature()
{
    QFETCH(QString, signerName);
    QFETCH(QString, server);
    QFETCH(QString, text);
    TestCertificates::Signer signer = m_signer;
    if (signerName != u"jan") {
        TestCertificates::Options options;
        options.qualified = signerName == u"qualified";
        options.subject = {{QStringLiteral("CN"), options.qualified
                                                      ? QStringLiteral("Ing. Jan Zeměměřič")
                                                      : QStringLiteral("Ing. Petr Novák")}};
        if (options.qualified)
            options.subject << qMakePair(QStringLiteral("title"),
                                         QStringLiteral("Autorizovaný zeměměřický inženýr, číslo "
                                                        "autorizace: 2345"));
        signer = m_authority->issue(signerName, options);
        QVERIFY2(signer.isValid(), qPrintable(m_authority->error()));
    }
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    QUrl address = m_timeStamps->url();
    if (server == u"account") {
        address.setUserName(QStringLiteral("jan"));
        address.setPassword(QStringLiteral("tajne-heslo"));
    }
    // The server wants exactly the login the address carries.
    m_timeStamps->requireLogin(address.userName(), address.password());
    const auto noLogin = qScopeGuard([this] { m_timeStamps->requireLogin({}, {}); });
    Previewing p;
    if (!server.isEmpty())
        p.folder.writeLines(
            QStringLiteral("zr.ini"),
            {QStringLiteral("[Podpis]"), QStringLiteral("CasoveRazitko=") + address.toString()});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    command.setClock([now] { return now; });
    p.dialogs.expectModal(answerWithFile(signer.p12, signer.password));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLine);
    const SigningCommand::Result result = run(p, command);
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(result.written);

    QTemporaryDir dir;
    const QByteArray signedFile = readAll(target);
    const QDateTime stamped = timeStampTime(signatureParts(signedFile).timeStampToken, dir.path());
    QCOMPARE(stamped.isValid(), !server.isEmpty());
    const QString expected =
        QString(text)
            .replace(QStringLiteral("%1"), now.toString(QStringLiteral("d.M.yyyy H:mm")))
            .replace(QStringLiteral("%2"),
                     stamped.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm:ss")))
            .replace(QStringLiteral("%3"), m_timeStamps->url().toString())
            .replace(QStringLiteral("%4"), QString::number((signedFile.size() + 999) / 1000));
    QCOMPARE(p.dialogs.shown.last().text, expected);
}

// The first signing of a run asks the time-stamp server once more, to learn
// how large its time stamps are; later ones in the run ask once.
void TestSigningCommand::timeStampSizeIsLearnedOncePerRun()
{
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    const int start = m_timeStamps->requests();
    const QStringList settings{QStringLiteral("[Podpis]"),
                               QStringLiteral("CasoveRazitko=") + m_timeStamps->url().toString()};
    const auto sign = [&](Previewing& p) {
        p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
        p.dialogs.expectSaveFile(p.folder.file(QStringLiteral("zadost.pdf")));
        p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
        p.click();
        return m_timeStamps->requests() - start;
    };
    {
        Previewing run;
        run.folder.writeLines(QStringLiteral("zr.ini"), settings);
        QCOMPARE(sign(run), 2);
        QCOMPARE(sign(run), 3);
        QCOMPARE(sign(run), 4);
        VERIFY_DIALOGS(run.dialogs);
    }
    // The next run learns it again.
    Previewing next;
    next.folder.writeLines(QStringLiteral("zr.ini"), settings);
    QCOMPARE(sign(next), 6);
    VERIFY_DIALOGS(next.dialogs);
}

void TestSigningCommand::doubtfulTimeStampsAreRefused_data()
{
    using Mode = LocalTimeStampServer::Mode;
    QTest::addColumn<LocalTimeStampServer::Mode>("mode");
    QTest::addColumn<int>("clockMinutes"); // the computer's clock against the true time
    // After the lead line; %1 the server's address. "clock": the clocks'
    // message; empty: the time stamp is taken.
    QTest::addColumn<QString>("message");
    const QString notForTimeStamps =
        QStringLiteral("Server časových razítek „%1“ neodpověděl platným časovým razítkem: "
                       "certifikát serveru není určen k vydávání časových razítek");
    QTest::newRow("extended key usage not critical")
        << Mode::NotCriticalCertificate << 0
        << notForTimeStamps + QStringLiteral(" (jeho rozšířené použití klíče není označeno jako "
                                             "kritické)");
    QTest::newRow("no extended key usage") << Mode::NoExtendedKeyUsage << 0 << notForTimeStamps;
    QTest::newRow("for code signing only")
        << Mode::OtherPurposeCertificate << 0 << notForTimeStamps;
    QTest::newRow("the clock 10 minutes ahead") << Mode::Stamp << 10 << "clock";
    QTest::newRow("the clock 10 minutes behind") << Mode::Stamp << -10 << "clock";
    QTest::newRow("the clock 4 minutes ahead") << Mode::Stamp << 4 << "";
}

void TestSigningCommand::doubtfulTimeStampsAreRefused()
{
    QFETCH(LocalTimeStampServer::Mode, mode);
    QFETCH(int, clockMinutes);
    QFETCH(QString, message);
    m_timeStamps->setMode(mode);
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"),
                         QStringLiteral("CasoveRazitko=") + m_timeStamps->url().toString()});
    p.folder.write(QStringLiteral("zadost.pdf"), "%PDF-1.7 the older file");
    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    const QDateTime clock = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())
                                .addSecs(clockMinutes * 60);
    command.setClock([clock] { return clock; });
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(p.folder.file(QStringLiteral("zadost.pdf")));
    // A doubtful time stamp is a failed one: the reason, and the choice to sign
    // without one, here declined.
    const QString withoutTimeStamp = QStringLiteral("\n\nPodepsat bez časového razítka?");
    if (message.isEmpty())
        p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    else if (message == u"clock")
        p.dialogs.expectPrefix(Dialogs::Kind::Confirmation,
                               QStringLiteral("Čas časového razítka ("), Dialogs::Button::No);
    else
        p.dialogs.expect(Dialogs::Kind::Confirmation,
                         message.arg(m_timeStamps->url().toString()) + withoutTimeStamp,
                         Dialogs::Button::No, {Dialogs::Button::Yes, Dialogs::Button::No},
                         Dialogs::Button::No);
    const SigningCommand::Result result = run(p, command);
    VERIFY_DIALOGS(p.dialogs);
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    QCOMPARE(result.written, message.isEmpty());
    if (message.isEmpty())
        return;

    if (message == u"clock") {
        // Both times, the time stamp's a few seconds from the true one.
        static const QRegularExpression clocks(QStringLiteral(
            "^Čas časového razítka "
            "\\((\\d+\\.\\d+\\.\\d{4} \\d+:\\d\\d:\\d\\d)\\) se liší od času počítače "
            "\\((.*)\\) o více než 5 minut\\. Zkontrolujte nastavení hodin\\.\n\nPodepsat bez "
            "časového razítka\\?$"));
        const QRegularExpressionMatch match = clocks.match(p.dialogs.shown.last().text);
        QVERIFY2(match.hasMatch(), qPrintable(p.dialogs.shown.last().text));
        QCOMPARE(match.captured(2), clock.toString(QStringLiteral("d.M.yyyy H:mm:ss")));
        const QDateTime stamped =
            QDateTime::fromString(match.captured(1), QStringLiteral("d.M.yyyy H:mm:ss"));
        const QDateTime trueTime = clock.addSecs(-clockMinutes * 60);
        QVERIFY2(qAbs(stamped.secsTo(trueTime)) < 30, qPrintable(match.captured(1)));
    }
    QCOMPARE(p.folder.read(QStringLiteral("zadost.pdf")), QByteArray("%PDF-1.7 the older file"));
    QCOMPARE(QDir(p.folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("zadost.pdf"), QStringLiteral("zr.ini")}));
}

// A written file whose signature does not hold never takes the chosen
// name: the older file stays byte for byte, and nothing else is left.
void TestSigningCommand::fileFailingItsCheckLeavesTheOlderOne_data()
{
    QTest::addColumn<bool>("older");
    QTest::newRow("an older file of that name") << true;
    QTest::newRow("no file of that name") << false;
}

void TestSigningCommand::fileFailingItsCheckLeavesTheOlderOne()
{
    QFETCH(bool, older);
    Previewing p;
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    if (older)
        p.folder.write(QStringLiteral("zadost.pdf"), "%PDF-1.7 the older file");
    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    // The bytes as a faulty disk would give them back: one changed.
    QStringList beside;
    command.setWrittenFileCheck([&](const QByteArray& written) {
        beside = QDir(p.folder.path()).entryList(QDir::Files | QDir::Hidden);
        QByteArray spoiled = written;
        spoiled[7] = '6'; // %PDF-1.6
        return SignatureCheck::checkLast(spoiled);
    });
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expect(Dialogs::Kind::Error,
                     errorLead +
                         QStringLiteral("Podpis zapsaného souboru neprošel kontrolou: otisk "
                                        "podepsaných dat neodpovídá obsahu souboru (soubor "
                                        "byl po podpisu změněn)."),
                     Dialogs::Button::Ok);
    const SigningCommand::Result result = run(p, command);
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(!result.written);
    // It was checked as a file of its own beside the target.
    QCOMPARE(beside.filter(QRegularExpression(QStringLiteral("^zadost\\.pdf\\..+"))).size(), 1);
    QStringList expected{QStringLiteral("zr.ini")};
    if (older) {
        QCOMPARE(p.folder.read(QStringLiteral("zadost.pdf")),
                 QByteArray("%PDF-1.7 the older file"));
        expected.prepend(QStringLiteral("zadost.pdf"));
    }
    QCOMPARE(QDir(p.folder.path()).entryList(QDir::Files | QDir::Hidden), expected);
}

// A time stamp larger than the first one of the run foretold: the signature
// is made again with room for it, and the password or PIN is typed once.
void TestSigningCommand::largerTimeStampThanForeseenGetsRoom_data()
{
    QTest::addColumn<bool>("onToken");
    QTest::newRow("PKCS#12 file") << false;
    QTest::newRow("token wanting the PIN at every signature") << true;
}

void TestSigningCommand::largerTimeStampThanForeseenGetsRoom()
{
    QFETCH(bool, onToken);
    std::unique_ptr<SoftHsmToken> token;
    if (onToken) {
        if (skipWithoutTokens())
            QSKIP("SoftHSM2 or OpenSC is not installed");
        token = std::make_unique<SoftHsmToken>();
        QVERIFY2(token->addToken(tokenLabel, tokenPin) &&
                     token->addSigner(tokenLabel, tokenPin, m_signer, QStringLiteral("01"),
                                      QStringLiteral("jan"), true, true),
                 qPrintable(token->error()));
    }
    m_timeStamps->setMode(LocalTimeStampServer::Mode::GrowingTokens);
    const int start = m_timeStamps->requests();
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"),
                         QStringLiteral("CasoveRazitko=") + m_timeStamps->url().toString()});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    p.dialogs.expectModal(onToken ? answerWithToken(QStringLiteral("Ing. Jan Zeměměřič"), tokenPin)
                                  : answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    m_timeStamps->setMode(LocalTimeStampServer::Mode::Stamp);
    // The first, the one too large, and the one made again.
    QCOMPARE(m_timeStamps->requests() - start, 3);

    const QByteArray signedFile = readAll(target);
    const SignatureParts parts = signatureParts(signedFile);
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    const qsizetype unused = parts.contentsSize - parts.cms.size();
    QVERIFY2(unused >= 0 && unused <= 2048, qPrintable(QString::number(unused)));
    const QString verdict = runProgram(QStringLiteral("pdfsig"), {target});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
}

void TestSigningCommand::timeStampFailureLeavesTheChoice_data()
{
    QTest::addColumn<LocalTimeStampServer::Mode>("mode");
    QTest::addColumn<bool>("login");     // the server wants a login, and a wrong one is typed
    QTest::addColumn<bool>("required");  // the page needs a time stamp
    QTest::addColumn<bool>("serverSet"); // zr.ini names the server
    QTest::addColumn<int>("answer");     // to "Podepsat bez časového razítka?"
    QTest::addColumn<QString>("reason"); // %1: the server's address

    using Mode = LocalTimeStampServer::Mode;
    const QString httpError = QStringLiteral(
        "Server časových razítek „%1“ neodpověděl platným časovým razítkem: HTTP 500");
    const QString refused =
        QStringLiteral("Server časových razítek odmítl přihlášení (uživatel „jan“). Zkontrolujte "
                       "jméno a heslo v nastavení časového razítka.");
    const int yes = int(Dialogs::Button::Yes);
    const int no = int(Dialogs::Button::No);
    QTest::newRow("server error, signed without")
        << Mode::ServerError << false << false << true << yes << httpError;
    QTest::newRow("silent server, not signed")
        << Mode::Silent << false << false << true << no
        << "Server časových razítek „%1“ neodpověděl do 1 sekundy.";
    QTest::newRow("endless answer, signed without")
        << Mode::Endless << false << false << true << yes
        << "Server časových razítek „%1“ poslal odpověď větší než 1 MB; nejde o časové "
           "razítko.";
    QTest::newRow("refused login, signed without")
        << Mode::Stamp << true << false << true << yes << refused;
    QTest::newRow("refused login, not signed")
        << Mode::Stamp << true << false << true << no << refused;
    // No question where the page is worth nothing without its time stamp.
    QTest::newRow("a page that needs a time stamp")
        << Mode::ServerError << false << true << true << -1 << httpError;
    QTest::newRow("a page that needs a time stamp, no server set")
        << Mode::Stamp << false << true << false << -1
        << "Tento dokument musí mít časové razítko. Zadejte server časových razítek tlačítkem "
           "„Časové razítko…“ v dialogu „Podpis“.";
}

void TestSigningCommand::timeStampFailureLeavesTheChoice()
{
    QFETCH(LocalTimeStampServer::Mode, mode);
    QFETCH(bool, login);
    QFETCH(bool, required);
    QFETCH(bool, serverSet);
    QFETCH(int, answer);
    QFETCH(QString, reason);

    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    server.setMode(mode);
    QStringList settings{QStringLiteral("[Podpis]")};
    if (serverSet)
        settings << QStringLiteral("CasoveRazitko=") + server.url().toString();
    if (login) {
        server.requireLogin(QStringLiteral("jan"), QStringLiteral("Heslo-42"));
        settings << QStringLiteral("CasoveRazitkoUzivatel=jan");
    }
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"), settings);
    const QByteArray older = "%PDF-1.7 the older file";
    p.folder.write(QStringLiteral("zadost.pdf"), older);
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));

    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    command.setTimeStampTimeout(std::chrono::milliseconds(1000));
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    if (login)
        p.dialogs.expectModal([](QDialog& dialog) {
            if (dialog.windowTitle() != u"Heslo k časovému razítku")
                return int(QDialog::Rejected);
            dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"))->setText("heslo-42");
            dialog.accept();
            return dialog.result();
        });
    p.dialogs.expectSaveFile(target);
    const QString why = QString(reason).arg(server.url().toString());
    if (required)
        p.dialogs.expect(Dialogs::Kind::Error, errorLead + why, Dialogs::Button::Ok);
    else
        p.dialogs.expect(Dialogs::Kind::Confirmation,
                         why + QStringLiteral("\n\nPodepsat bez časového razítka?"),
                         Dialogs::Button(answer), {Dialogs::Button::Yes, Dialogs::Button::No},
                         Dialogs::Button::No);
    if (!required && answer == int(Dialogs::Button::Yes))
        p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    const SigningCommand::Result result = command.run(
        [&p, required] {
            std::shared_ptr<ReportPrinter> printer = p.window.QRPreview1().QRPrinter();
            SigningPurpose purpose = printer->signingPurpose();
            purpose.timeStampRequired = required;
            printer->setSigningPurpose(purpose);
            return printer;
        },
        [&p](const ReportPrinter&) { return p.dialogs.saveFileName({}); });
    VERIFY_DIALOGS(p.dialogs);

    const bool signedWithout = answer == int(Dialogs::Button::Yes);
    QCOMPARE(result.written, signedWithout);
    if (!signedWithout) {
        QCOMPARE(p.folder.read(QStringLiteral("zadost.pdf")), older);
        QCOMPARE(QDir(p.folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("zadost.pdf"), QStringLiteral("zr.ini")}));
        return;
    }
    // A valid signature, without a time stamp.
    const QByteArray signedFile = readAll(target);
    const SignatureParts parts = signatureParts(signedFile);
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(parts.timeStampToken.isEmpty());
    const QString verdict = runProgram(QStringLiteral("pdfsig"), {target});
    QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
             qPrintable(verdict));
}

void TestSigningCommand::passwordWithoutKeyringIsAskedOnce_data()
{
    QTest::addColumn<QStringList>("typed"); // in "Heslo k časovému razítku", in turn
    QTest::newRow("typed right") << QStringList{QStringLiteral("Heslo-42")};
    // A password the server refused is asked for again at the next signing.
    QTest::newRow("typed wrong, then right")
        << QStringList{QStringLiteral("heslo-42"), QStringLiteral("Heslo-42")};
}

// Where no keyring answers, the account's password is asked once and kept in
// memory for the run: the next signing asks nothing.
void TestSigningCommand::passwordWithoutKeyringIsAskedOnce()
{
    QFETCH(QStringList, typed);
    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    server.requireLogin(QStringLiteral("jan"), QStringLiteral("Heslo-42"));
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"),
                         QStringLiteral("CasoveRazitko=") + server.url().toString(),
                         QStringLiteral("CasoveRazitkoUzivatel=jan")});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    QStringList asked;
    const auto askPassword = [&](const QString& password) {
        return [&asked, password](QDialog& dialog) {
            asked << dialog.findChild<QLabel*>(QStringLiteral("LabelUcet"))->text() + u'|' +
                         dialog.findChild<QLabel*>(QStringLiteral("LabelKlicenka"))->text();
            dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"))->setText(password);
            dialog.accept();
            return dialog.result();
        };
    };
    const QString refused =
        QStringLiteral("Server časových razítek odmítl přihlášení (uživatel „jan“). Zkontrolujte "
                       "jméno a heslo v nastavení časového razítka.\n\nPodepsat bez časového "
                       "razítka?");
    for (const QString& password : typed) {
        p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
        p.dialogs.expectModal(askPassword(password));
        p.dialogs.expectSaveFile(target);
        if (password != typed.last())
            p.dialogs.expect(Dialogs::Kind::Confirmation, refused, Dialogs::Button::No);
        else
            p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
        p.click();
        VERIFY_DIALOGS(p.dialogs);
    }
    QVERIFY(signatureParts(readAll(target)).timeStampToken.size() > 0);
    QFile::remove(target);
    // The second signing: no question at all.
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    const SignatureParts parts = signatureParts(readAll(target));
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(!parts.timeStampToken.isEmpty());
    QCOMPARE(server.refusedLogins(), typed.size() - 1);

    const QString account = QStringLiteral("Heslo uživatele „jan“ na serveru časových razítek "
                                           "%1:|Klíčenka systému není dostupná: Zemlar si heslo "
                                           "pamatuje, jen dokud neskončí.")
                                .arg(server.url().toString());
    QCOMPARE(asked, QStringList(typed.size(), account));
    QVERIFY(!p.folder.read(QStringLiteral("zr.ini")).contains("eslo-42"));
}

// An address with "user:password@" in zr.ini, from before the account had
// fields of its own: it signs with them, and no window or box shows them.
void TestSigningCommand::olderAddressWithLoginKeepsWorking()
{
    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    const QString password = QStringLiteral("Tajne-heslo-77");
    server.requireLogin(QStringLiteral("jan"), password);
    QUrl stored = server.url();
    stored.setUserName(QStringLiteral("jan"));
    stored.setPassword(password);
    Previewing p;
    p.folder.writeLines(
        QStringLiteral("zr.ini"),
        {QStringLiteral("[Podpis]"), QStringLiteral("CasoveRazitko=") + stored.toString()});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));

    // What "Podpis" and "Časové razítko" show.
    QString timeStampLine;
    QStringList fields;
    p.dialogs.expectModal([&](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("BitRazitko"))->click();
        return answerWithFile(m_signer.p12, m_signer.password, &timeStampLine)(dialog);
    });
    p.dialogs.expectModal([&](QDialog& dialog) {
        for (const char* name : {"EditAdresa", "EditUzivatel", "EditHeslo"})
            fields << dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        return int(QDialog::Rejected);
    });
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);

    QCOMPARE(timeStampLine, QStringLiteral("Podpis dostane časové razítko ze serveru %1.")
                                .arg(server.url().toString()));
    QCOMPARE(fields, QStringList({server.url().toString(), QStringLiteral("jan"), QString()}));
    const SignatureParts parts = signatureParts(readAll(target));
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(!parts.timeStampToken.isEmpty());
    QCOMPARE(server.refusedLogins(), 0);
    for (const Dialogs::Box& box : std::as_const(p.dialogs.shown))
        QVERIFY2(!box.text.contains(password), qPrintable(box.text));
}

void TestSigningCommand::signedPageAboveTheLimitAsksFirst_data()
{
    QTest::addColumn<qint64>("limit"); // bytes a page
    QTest::addColumn<int>("answer");   // -1: no question expected
    QTest::addColumn<bool>("written");
    QTest::newRow("within the filing's limit") << PdfSize::filingLimit << -1 << true;
    QTest::newRow("over the limit, no") << qint64(10'000) << int(Dialogs::Button::No) << false;
    QTest::newRow("over the limit, yes") << qint64(10'000) << int(Dialogs::Button::Yes) << true;
}

// The signed page's size is what counts: larger than the limit, the command
// asks before it writes; "Ne", the default, leaves an older file as it was.
void TestSigningCommand::signedPageAboveTheLimitAsksFirst()
{
    QFETCH(qint64, limit);
    QFETCH(int, answer);
    QFETCH(bool, written);
    Previewing p;
    p.window.setFilingLimit(limit);
    const QByteArray older = "%PDF-1.7 the older file";
    p.folder.write(QStringLiteral("zadost.pdf"), older);
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(p.folder.file(QStringLiteral("zadost.pdf")));
    const QString lead = QStringLiteral("Soubor bude mít ");
    if (answer >= 0)
        p.dialogs.expectPrefix(Dialogs::Kind::Confirmation, lead, Dialogs::Button(answer));
    if (answer != int(Dialogs::Button::No))
        p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);
    const QByteArray saved = p.folder.read(QStringLiteral("zadost.pdf"));
    QCOMPARE(saved == older, !written);
    if (written) {
        const QString verdict =
            runProgram(QStringLiteral("pdfsig"), {p.folder.file(QStringLiteral("zadost.pdf"))});
        QVERIFY2(verdict.contains(QStringLiteral("Signature Validation: Signature is Valid.")),
                 qPrintable(verdict));
    }
    if (answer < 0)
        return;
    // The question, before the box that tells the file was written.
    const Dialogs::Box& box = p.dialogs.shown.at(p.dialogs.shown.size() - (written ? 2 : 1));
    QCOMPARE(box.buttons, (QList<Dialogs::Button>{Dialogs::Button::Yes, Dialogs::Button::No}));
    QCOMPARE(box.defaultButton, Dialogs::Button::No);
    static const QRegularExpression form(
        QStringLiteral("^Soubor bude mít (\\d+) kB na stránku; podatelna přijímá nejvýše 10 kB na "
                       "stránku\\. Přesto uložit\\?$"));
    const QRegularExpressionMatch m = form.match(box.text);
    QVERIFY2(m.hasMatch(), qPrintable(box.text));
    // The size named is the signed file's, rounded up to whole kB, larger
    // than the unsigned page's.
    const qint64 named = m.captured(1).toLongLong();
    if (written)
        QCOMPARE(named, (saved.size() + 999) / 1000);
    const qsizetype unsignedSize = p.window.QRPreview1().QRPrinter()->makePdf().bytes.size();
    QVERIFY2(named > (unsignedSize + 999) / 1000, qPrintable(QString::number(unsignedSize)));
}

QTEST_MAIN(TestSigningCommand)
#include "tst_signingcommand.moc"
