// "Podepsat a uložit PDF" from the preview window: the dialog "Podpis", the
// remembered certificate, the authorisation number offered to the
// application, each failure with its Czech message and no file written, and
// no password or PIN left in zr.ini, the log or a temporary file.
#include "applicationsample.h"
#include "localhttpserver.h"
#include "localtimestampserver.h"
#include "pdfexport.h"
#include "pdfsize.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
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
    explicit Previewing(const QString& authorisation = QStringLiteral("2456/98"))
        : window(dialogs, folder.programFolder()), form(window)
    {
        ApplicationInputs in = sampleApplicationInputs();
        in.Editcislo = authorisation;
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
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void mistypedSecretIsTypedAgain_data();
    void mistypedSecretIsTypedAgain();
    void noSecretIsLeftBehind_data();
    void noSecretIsLeftBehind();
    void signsWithATokenAndRemembersIt();
    void tokenFailuresWriteNothing_data();
    void tokenFailuresWriteNothing();
    void signedPageAboveTheLimitAsksFirst_data();
    void signedPageAboveTheLimitAsksFirst();

private:
    std::unique_ptr<TestCertificates> m_authority;
    std::unique_ptr<LocalTimeStampServer> m_timeStamps;
    TestCertificates::Signer m_signer;
};

void TestSigningCommand::initTestCase()
{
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
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password, &timeStampLine));
    p.dialogs.expectSaveFile(target);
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
    QCOMPARE(m_timeStamps->requests(), 1);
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
    if (server == u"tsa")
        address = m_timeStamps->url().toString();
    else if (server == u"closed")
        address = QStringLiteral("http://127.0.0.1:%1/tsa").arg(LocalHttpServer::closedPort());
    m_timeStamps->setMode(mode);
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"), QStringLiteral("CasoveRazitko=") + address});
    const QByteArray settingsBefore = p.folder.read(QStringLiteral("zr.ini"));

    // An older file under the chosen name stays as it was.
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    p.folder.write(QStringLiteral("zadost.pdf"), "%PDF-1.7 the older file");

    SigningCommand command(p.dialogs, p.folder.programFolder(), &p.window);
    command.setTimeStampTimeout(std::chrono::milliseconds(400));
    const bool addressRefused = server.startsWith(QStringLiteral("ftp:"));
    if (!addressRefused)
        p.dialogs.expectModal(
            answerWithFile(signer.p12, password.isEmpty() ? signer.password : password));
    const bool certificateOpens = signerName == u"jan" && password.isEmpty() && !addressRefused;
    if (certificateOpens)
        p.dialogs.expectSaveFile(target);
    const QString expected =
        errorLead + QString(message)
                        .replace(QStringLiteral("%1"), QDir::toNativeSeparators(signer.p12))
                        .replace(QStringLiteral("%2"),
                                 boundary.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm")))
                        .replace(QStringLiteral("%3"), address);
    p.dialogs.expect(Dialogs::Kind::Error, expected, Dialogs::Button::Ok);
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
    const Dialogs::Box& box = p.dialogs.shown.last();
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
