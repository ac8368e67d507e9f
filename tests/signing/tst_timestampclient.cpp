// The time stamp's exchange with its server: the account's login sent with the
// first request, a refused login in Czech, and answers that never end or stop
// midway cut off within their limits without the memory growing.
#include "localhttpserver.h"
#include "localtimestampserver.h"
#include "peakmemory.h"
#include "signingerror.h"
#include "testcertificates.h"
#include "timestampclient.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

struct Stamped
{
    QByteArray token;
    bool failed = false;
    SigningError::Kind kind = SigningError::Kind::Failed;
    QString message;
};

Stamped stamp(const TimeStampClient& client)
{
    Stamped result;
    try {
        result.token = client.stamp(QByteArrayLiteral("the signature value"));
    } catch (const SigningError& error) {
        result.failed = true;
        result.kind = error.kind();
        result.message = error.message();
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(LocalTimeStampServer::Mode)
Q_DECLARE_METATYPE(SigningError::Kind)

class TestTimeStampClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void login_data();
    void login();
    void endlessAnswerIsCutOff_data();
    void endlessAnswerIsCutOff();
    void stalledAnswerEnds();
    void redirectElsewhereIsRefused();

private:
    std::unique_ptr<TestCertificates> m_authority;
    std::unique_ptr<LocalTimeStampServer> m_server;
};

void TestTimeStampClient::initTestCase()
{
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    m_server = std::make_unique<LocalTimeStampServer>(*m_authority);
    QVERIFY2(m_server->isValid(), qPrintable(m_server->error()));
}

void TestTimeStampClient::login_data()
{
    QTest::addColumn<QString>("wantedUser"); // what the server wants; empty: no login
    QTest::addColumn<QString>("wantedPassword");
    QTest::addColumn<QString>("user"); // what the client sends
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address"); // "%1": the server's host and port
    QTest::addColumn<QString>("message"); // empty: a time stamp
    QTest::addColumn<int>("refused");     // requests the server answered with 401

    const QString plain = QStringLiteral("http://%1/tsa");
    const QString refusedJan =
        QStringLiteral("Server časových razítek odmítl přihlášení (uživatel „jan“). Zkontrolujte "
                       "jméno a heslo v nastavení časového razítka.");
    const QString loginWanted =
        QStringLiteral("Server časových razítek vyžaduje přihlášení. Zadejte jméno a heslo v "
                       "nastavení časového razítka.");
    QTest::newRow("no login wanted, none sent") << ""
                                                << ""
                                                << ""
                                                << "" << plain << "" << 0;
    // Sent with the first request: the server never has to ask for it.
    QTest::newRow("the right login") << "jan"
                                     << "Heslo-42"
                                     << "jan"
                                     << "Heslo-42" << plain << "" << 0;
    QTest::newRow("Czech letters and a colon, in UTF-8") << "Jiří Šťastný"
                                                         << "žluťoučký:kůň"
                                                         << "Jiří Šťastný"
                                                         << "žluťoučký:kůň" << plain << "" << 0;
    QTest::newRow("a wrong password") << "jan"
                                      << "Heslo-42"
                                      << "jan"
                                      << "heslo-42" << plain << refusedJan << 1;
    QTest::newRow("another user")
        << "jan"
        << "Heslo-42"
        << "petr"
        << "Heslo-42" << plain
        << QString(refusedJan).replace(QStringLiteral("„jan“"), QStringLiteral("„petr“")) << 1;
    QTest::newRow("no login sent") << "jan"
                                   << "Heslo-42"
                                   << ""
                                   << "" << plain << loginWanted << 1;
    // The account travels only in the header: what an address carries is not sent.
    QTest::newRow("a login in the address only")
        << "jan"
        << "Heslo-42"
        << ""
        << ""
        << "http://jan:Heslo-42@%1/tsa" << loginWanted << 1;
}

void TestTimeStampClient::login()
{
    QFETCH(QString, wantedUser);
    QFETCH(QString, wantedPassword);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(int, refused);

    LocalTimeStampServer server(*m_authority);
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    server.requireLogin(wantedUser, wantedPassword);
    TimeStampClient client(QUrl(address.arg(server.url().authority())), std::chrono::seconds(20));
    if (!user.isEmpty())
        client.setLogin(user, password);
    const Stamped stamped = stamp(client);
    QCOMPARE(stamped.message, message);
    QCOMPARE(stamped.failed, !message.isEmpty());
    if (stamped.failed)
        QCOMPARE(stamped.kind, SigningError::Kind::TimeStampLoginRefused);
    else
        QVERIFY(!stamped.token.isEmpty());
    QCOMPARE(server.requests(), 1);
    QCOMPARE(server.refusedLogins(), refused);
}

void TestTimeStampClient::endlessAnswerIsCutOff_data()
{
    QTest::addColumn<LocalTimeStampServer::Mode>("mode");
    QTest::newRow("no length") << LocalTimeStampServer::Mode::Endless;
    QTest::newRow("10 GB announced") << LocalTimeStampServer::Mode::EndlessWithLength;
}

// A server that keeps sending is cut off at 1 MiB as the answer streams in,
// long before the time limit, and the process's memory barely moves.
void TestTimeStampClient::endlessAnswerIsCutOff()
{
    QFETCH(LocalTimeStampServer::Mode, mode);
    m_server->setMode(mode);
    const auto deadline = std::chrono::seconds(20);
    TimeStampClient client(m_server->url(), deadline);

    const PeakMemory memory;
    QVERIFY2(memory.problem().isEmpty(), qPrintable(memory.problem()));
    QElapsedTimer clock;
    clock.start();
    const Stamped stamped = stamp(client);
    const qint64 elapsed = clock.elapsed();
    const qint64 growth = memory.growthKiB();
    qInfo("%s: ended after %lld ms, %lld KiB sent by the server; peak %lld KiB above the idle "
          "%lld KiB",
          QTest::currentDataTag(), elapsed, m_server->endlessBytesSent() / 1024, growth,
          memory.idleKiB());

    QCOMPARE(stamped.message,
             QStringLiteral("Server časových razítek „%1“ poslal odpověď větší než 1 MB; nejde o "
                            "časové razítko.")
                 .arg(m_server->url().toString()));
    QCOMPARE(stamped.kind, SigningError::Kind::TimeStampWrongAnswer);
    QVERIFY2(elapsed < std::chrono::milliseconds(deadline).count(),
             qPrintable(QString::number(elapsed)));
    QVERIFY2(growth < 50 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(growth)));
}

void TestTimeStampClient::stalledAnswerEnds()
{
    m_server->setMode(LocalTimeStampServer::Mode::Stall);
    TimeStampClient client(m_server->url(), std::chrono::seconds(20));
    client.setStallLimit(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    const Stamped stamped = stamp(client);
    QCOMPARE(stamped.message, QStringLiteral("Server časových razítek „%1“ přestal odpovídat: "
                                             "déle než 1 s neposlal žádná data.")
                                  .arg(m_server->url().toString()));
    QCOMPARE(stamped.kind, SigningError::Kind::TimeStampNoAnswer);
    // The stall ends it, not the time limit.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void TestTimeStampClient::redirectElsewhereIsRefused()
{
    m_server->setMode(LocalTimeStampServer::Mode::Stamp);
    const int before = m_server->requests();
    LocalHttpServer http;
    for (const int code : {302, 307})
        http.answer(QStringLiteral("/tsa%1").arg(code),
                    LocalHttpServer::redirect(m_server->url(), code));
    for (const int code : {302, 307}) {
        const QUrl address = http.url(QStringLiteral("/tsa%1").arg(code));
        const Stamped stamped = stamp(TimeStampClient(address, std::chrono::seconds(20)));
        QCOMPARE(stamped.message, QStringLiteral("Server časových razítek „%1“ přesměroval dotaz "
                                                 "na jiný server.")
                                      .arg(address.toString()));
    }
    QCOMPARE(m_server->requests(), before);
}

QTEST_MAIN(TestTimeStampClient)
#include "tst_timestampclient.moc"
