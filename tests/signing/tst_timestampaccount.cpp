// The time-stamp account in "Časové razítko": the address and the user name in
// zr.ini, the password in a real desktop keyring (gnome-keyring's Secret
// Service on a D-Bus bus of the test's own) and nowhere else; an address typed
// with its login split into the fields; "Bez časového razítka" forgets it all.
#include "applicationsample.h"
#include "keyringfixture.h"
#include "localtimestampserver.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "signedpdfcheck.h"
#include "testcertificates.h"
#include "testfolder.h"
#include "tform3.h"
#include "tform5.h"
#include "timestampaccount.h"
#include "timestamppasswords.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCodec>
#include <QtTest>

namespace {

// The box that tells the signed file was written and checked.
const QString signedLead = QStringLiteral("PDF je podepsáno a uloženo.\n");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the dialog "Podpis" with a PKCS#12 file and its password, after
// opening "Časové razítko" when asked to; timeStampLine: what it says then.
std::function<int(QDialog&)> answerWithFile(const QString& file, const QString& password,
                                            bool openTimeStamp = false,
                                            QString* timeStampLine = nullptr)
{
    return [=](QDialog& dialog) {
        if (dialog.windowTitle() != u"Podpis")
            return int(QDialog::Rejected);
        if (openTimeStamp)
            dialog.findChild<QPushButton*>(QStringLiteral("BitRazitko"))->click();
        if (timeStampLine)
            *timeStampLine = dialog.findChild<QLabel*>(QStringLiteral("LabelRazitko"))->text();
        if (file.isEmpty())
            return int(QDialog::Rejected);
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioSoubor"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("EditSoubor"))->setText(file);
        dialog.findChild<QLineEdit*>(QStringLiteral("EditHeslo"))->setText(password);
        dialog.accept();
        return dialog.result();
    };
}

QLineEdit* field(QDialog& dialog, const char* accessibleName)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->accessibleName() == QString::fromUtf8(accessibleName))
            return edit;
    return nullptr;
}

// Every text property of every widget there is (text, tool tip, accessible
// name and description, placeholder, title, ...), and the combos' items.
QStringList widgetTexts()
{
    QStringList texts;
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets) {
        const QMetaObject* meta = widget->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.typeId() == QMetaType::QString)
                texts << property.read(widget).toString();
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i) << combo->itemData(i, Qt::ToolTipRole).toString();
    }
    return texts;
}

// The application previewed in the preview window, with its own program folder.
struct Previewing
{
    Previewing() : window(dialogs, folder.programFolder()), form(window)
    {
        form.fill(sampleApplicationInputs());
        form.showPreview();
    }
    void click() { window.findChild<QPushButton*>(QStringLiteral("Bitpodpis"))->click(); }

    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window;
    TForm5 form;
};

} // namespace

class TestTimeStampAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void addressesAreShownWithoutLogin_data();
    void addressesAreShownWithoutLogin();
    void passwordIsTypedOnceAndKeptInTheKeyring();
    void typedAddressIsSplit_data();
    void typedAddressIsSplit();
    void withoutTimeStampForgetsTheAccount();

private:
    bool keyringMissing();
    QString keyringHolds(const QString& address, const QString& user) const;

    std::unique_ptr<PrivateKeyring> m_keyring;
    std::unique_ptr<TestCertificates> m_authority;
    TestCertificates::Signer m_signer;
};

void TestTimeStampAccount::initTestCase()
{
    // Before anything in this process touches D-Bus.
    m_keyring = std::make_unique<PrivateKeyring>();
    if (!m_keyring->problem().isEmpty())
        withoutKeyring();
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    m_signer = m_authority->issue(QStringLiteral("jan"));
    QVERIFY2(m_signer.isValid(), qPrintable(m_authority->error()));
}

void TestTimeStampAccount::cleanupTestCase()
{
    m_keyring.reset();
}

// Without the keyring's programs a developer's run skips; CI fails.
bool TestTimeStampAccount::keyringMissing()
{
    if (m_keyring->problem().isEmpty())
        return false;
    if (!qEnvironmentVariableIsEmpty("CI"))
        qFatal("no keyring for the test: %s", qPrintable(m_keyring->problem()));
    return true;
}

QString TestTimeStampAccount::keyringHolds(const QString& address, const QString& user) const
{
    // QtKeychain's attributes: the service as "server", the key as "user".
    return m_keyring->lookUp({QStringLiteral("server"), TimeStampPasswords::service,
                              QStringLiteral("user"), TimeStampPasswords::keyOf(address, user)});
}

void TestTimeStampAccount::addressesAreShownWithoutLogin_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user and password") << "https://jan:heslo@tsa.example.cz/tsa"
                                       << "https://tsa.example.cz/tsa";
    QTest::newRow("user only") << "http://jan@127.0.0.1:8080/tsa"
                               << "http://127.0.0.1:8080/tsa";
    QTest::newRow("no login") << "https://tsa.example.cz/tsa?a=1"
                              << "https://tsa.example.cz/tsa?a=1";
    // QUrl refuses the port; the password goes all the same.
    QTest::newRow("an address QUrl refuses") << "http://jan:heslo@tsa.example.cz:99999/tsa"
                                             << "http://tsa.example.cz:99999/tsa";
    QTest::newRow("not a web address") << "ftp://jan:heslo@tsa.example.cz/"
                                       << "ftp://tsa.example.cz/";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestTimeStampAccount::addressesAreShownWithoutLogin()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QCOMPARE(displayAddress(address), shown);
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        QCOMPARE(displayAddress(url), shown);
}

// Typed once in "Časové razítko", the password signs twice in one run, and
// afterwards it is in the keyring and nowhere else: no file of the program
// folder or the temporary folder, no widget, no log line.
void TestTimeStampAccount::passwordIsTypedOnceAndKeptInTheKeyring()
{
    if (keyringMissing())
        QSKIP(qPrintable(m_keyring->problem()));
    const QString secret = QStringLiteral("Tajné-heslo-Ř42");
    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    server.requireLogin(QStringLiteral("jan"), secret);
    const QString address = server.url().toString();

    QTemporaryDir temporary;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });

    Previewing p;
    const QString first = p.folder.file(QStringLiteral("prvni.pdf"));
    const QString second = p.folder.file(QStringLiteral("druhy.pdf"));
    bool masked = false;
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password, true));
    p.dialogs.expectModal([&](QDialog& dialog) {
        if (dialog.windowTitle() != u"Časové razítko")
            return int(QDialog::Rejected);
        field(dialog, "adresa serveru")->setText(address);
        field(dialog, "uživatelské jméno")->setText(QStringLiteral("jan"));
        field(dialog, "heslo")->setText(secret);
        masked = field(dialog, "heslo")->echoMode() == QLineEdit::Password;
        dialog.accept();
        return dialog.result();
    });
    p.dialogs.expectSaveFile(first);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password));
    p.dialogs.expectSaveFile(second);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    qInstallMessageHandler(previous);
    qputenv("TMPDIR", oldTemporary);
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(masked);

    // Both signed with a time stamp, the login sent each time at once.
    for (const QString& path : {first, second}) {
        const SignatureParts parts = signatureParts(readAll(path));
        QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
        QVERIFY(!parts.timeStampToken.isEmpty());
    }
    // Two time stamps, and the run's first signing learnt the size of the
    // server's time stamps from one more.
    QCOMPARE(server.requests(), 3);
    QCOMPARE(server.refusedLogins(), 0);

    SettingsFile settings(p.folder.file(QStringLiteral("zr.ini")));
    QCOMPARE(settings.readText(Settings::CasoveRazitko), address);
    QCOMPARE(settings.readText(Settings::CasoveRazitkoUzivatel), QStringLiteral("jan"));
    settings.close();
    QCOMPARE(keyringHolds(address, QStringLiteral("jan")), secret);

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
    for (const QString& text : widgetTexts())
        QVERIFY2(!text.contains(secret), qPrintable(text));
    for (const QString& line : std::as_const(logged))
        QVERIFY2(!line.contains(secret), qPrintable(line));
}

void TestTimeStampAccount::typedAddressIsSplit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("user and password") << "https://jan:heslo@tsa.example.cz/tsa"
                                       << "https://tsa.example.cz/tsa"
                                       << "jan"
                                       << "heslo";
    QTest::newRow("encoded letters") << " https://jan%40firma.cz:h%C5%99eslo%3A1@tsa.example.cz:"
                                        "8443/tsa?x=1 "
                                     << "https://tsa.example.cz:8443/tsa?x=1"
                                     << "jan@firma.cz"
                                     << "hřeslo:1";
    QTest::newRow("user only") << "http://jan@127.0.0.1:8080/tsa"
                               << "http://127.0.0.1:8080/tsa"
                               << "jan"
                               << "";
    QTest::newRow("no login") << "https://tsa.example.cz/tsa"
                              << "https://tsa.example.cz/tsa"
                              << ""
                              << "";
}

// An address typed with its login: the fields get them, zr.ini the address
// without them, the keyring the password.
void TestTimeStampAccount::typedAddressIsSplit()
{
    if (keyringMissing())
        QSKIP(qPrintable(m_keyring->problem()));
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, password);

    Previewing p;
    QString timeStampLine;
    QStringList fields;
    p.dialogs.expectModal(answerWithFile({}, {}, true, &timeStampLine));
    p.dialogs.expectModal([&](QDialog& dialog) {
        QLineEdit* edit = field(dialog, "adresa serveru");
        edit->setText(typed);
        emit edit->editingFinished();
        for (const char* name : {"adresa serveru", "uživatelské jméno", "heslo"})
            fields << field(dialog, name)->text();
        dialog.accept();
        return dialog.result();
    });
    p.click();
    VERIFY_DIALOGS(p.dialogs);

    QCOMPARE(fields, QStringList({address, user, password}));
    QCOMPARE(timeStampLine,
             QStringLiteral("Podpis dostane časové razítko ze serveru %1.").arg(address));
    const QByteArray stored = p.folder.read(QStringLiteral("zr.ini"));
    SettingsFile settings(p.folder.file(QStringLiteral("zr.ini")));
    QCOMPARE(settings.readText(Settings::CasoveRazitko), address);
    QCOMPARE(settings.readText(Settings::CasoveRazitkoUzivatel), user);
    settings.close();
    if (!password.isEmpty()) {
        QVERIFY(!stored.contains(password.toUtf8()));
        QCOMPARE(keyringHolds(address, user), password);
    }
}

// "Bez časového razítka": the address and user leave zr.ini, the password
// the keyring, and the page is signed without a time stamp.
void TestTimeStampAccount::withoutTimeStampForgetsTheAccount()
{
    if (keyringMissing())
        QSKIP(qPrintable(m_keyring->problem()));
    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    const QString address = server.url().toString();
    {
        TimeStampPasswords passwords;
        QVERIFY(passwords.store(address, QStringLiteral("jan"), QStringLiteral("Heslo-42")));
    }
    QCOMPARE(keyringHolds(address, QStringLiteral("jan")), QStringLiteral("Heslo-42"));
    Previewing p;
    p.folder.writeLines(QStringLiteral("zr.ini"),
                        {QStringLiteral("[Podpis]"), QStringLiteral("CasoveRazitko=") + address,
                         QStringLiteral("CasoveRazitkoUzivatel=jan")});
    const QString target = p.folder.file(QStringLiteral("zadost.pdf"));
    QString timeStampLine;
    QStringList fields;
    p.dialogs.expectModal(answerWithFile(m_signer.p12, m_signer.password, true, &timeStampLine));
    p.dialogs.expectModal([&](QDialog& dialog) {
        for (const char* name : {"adresa serveru", "uživatelské jméno", "heslo"})
            fields << field(dialog, name)->text();
        dialog.findChild<QPushButton*>(QStringLiteral("BitBezRazitka"))->click();
        return dialog.result();
    });
    p.dialogs.expectSaveFile(target);
    p.dialogs.expectPrefix(Dialogs::Kind::Information, signedLead);
    p.click();
    VERIFY_DIALOGS(p.dialogs);

    QCOMPARE(fields, QStringList({address, QStringLiteral("jan"), QString()}));
    QCOMPARE(timeStampLine, QStringLiteral("Bez časového razítka (server časových razítek lze "
                                           "zadat tlačítkem „Časové razítko…“)."));
    const SignatureParts parts = signatureParts(readAll(target));
    QVERIFY2(parts.error.isEmpty(), qPrintable(parts.error));
    QVERIFY(parts.timeStampToken.isEmpty());
    QCOMPARE(server.requests(), 0);
    SettingsFile settings(p.folder.file(QStringLiteral("zr.ini")));
    QCOMPARE(settings.readText(Settings::CasoveRazitko), QString());
    QCOMPARE(settings.readText(Settings::CasoveRazitkoUzivatel), QString());
    settings.close();
    QCOMPARE(keyringHolds(address, QStringLiteral("jan")), QString());
}

QTEST_MAIN(TestTimeStampAccount)
#include "tst_timestampaccount.moc"
