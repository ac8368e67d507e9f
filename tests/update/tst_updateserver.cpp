/*
 * Drives UpdateServer against LocalHttpServer instances on the loopback address. It tests address
 * building, redirect handling, TLS trust, and how a fetch ends under timeouts, size caps,
 * deadlines, refused pieces and aborts. A fetch hands the body to a receiver callback piece by
 * piece and reports progress through a second callback; the fetch helper gathers both with the
 * outcome into a Fetched record. Tests compare that record with the paths each local server
 * logged. One UpdateServer runs one fetch at a time: a second call during a fetch must fail at
 * once, and isBusy must be false when fetch returns.
 */
#include "localhttpserver.h"
#include "peakmemory.h"
#include "updateserver.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Served body for most tests, compared byte for byte with what the receiver collected.
const QByteArray versionFile = "[Programy]\r\nZRS=3.10\r\n";

// Result of one fetch. The body is every piece handed to the receiver, joined in order, and
// progress lists each received/total report in the order it came.
struct Fetched
{
    bool ok = false;
    UpdateServer::Outcome outcome = UpdateServer::Outcome::Failed;
    QByteArray body;
    QList<QPair<qint64, qint64>> progress;
};

// Default limits are a 4 MiB cap and 60000 for the second member, which limitsEndAFetch treats as
// the deadline in milliseconds.
Fetched fetch(UpdateServer& server, const QString& path,
              const UpdateServer::Limits& limits = {4 * 1024 * 1024, 60000})
{
    Fetched result;
    result.outcome = server.fetch(
        path,
        [&result](const QByteArray& piece) {
            // The receiver always returns true, so only UpdateServer's own rules can end the
            // transfer early.
            result.body += piece;
            return true;
        },
        [&result](qint64 received, qint64 total) {
            result.progress.append({received, total});
        },
        limits);
    // ok is true only for the Fetched outcome; every other outcome counts as failure.
    result.ok = result.outcome == UpdateServer::Outcome::Fetched;
    return result;
}

// A self-signed certificate for 127.0.0.1, made by openssl for this run.
struct Certificate
{
    QSslCertificate certificate;
    QSslKey key;

    // Server-side TLS: presents the generated certificate and key and does not ask the client for
    // a certificate.
    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        tls.setPrivateKey(key);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        return tls;
    }
};

Certificate makeCertificate()
{
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                   dir.filePath("cert.pem")});
    openssl.waitForFinished(30000);
    Certificate made;
    QFile cert(dir.filePath("cert.pem"));
    QFile key(dir.filePath("key.pem"));
    // If openssl failed, both members stay null, and https() stops with a message.
    if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        made.certificate = QSslCertificate(&cert, QSsl::Pem);
        made.key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
    }
    return made;
}

} // namespace

class TestUpdateServer : public QObject
{
    Q_OBJECT
private slots:
    void baseAddress_data();
    void baseAddress();
    void address_data();
    void address();
    void fetch_data();
    void fetch();
    void redirects_data();
    void redirects();
    void https_data();
    void https();
    void progressFollowsTheBytes();
    void refusedPieceEndsTheTransfer();
    void fetchKeepsTheEventLoopRunningAndCanBeAborted();
    void hangingServerEndsAtTheTimeout();
    void limitsEndAFetch_data();
    void limitsEndAFetch();
    void endlessBodyIsCutOffAsItStreams_data();
    void endlessBodyIsCutOffAsItStreams();

private:
    // Shared by every test except https(), which builds its own manager after changing the default
    // TLS configuration.
    QNetworkAccessManager m_network;
};

void TestUpdateServer::baseAddress_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("address");

    // Empty or blank-only text falls back to the built-in base. Otherwise the trimmed text is used
    // as given.
    const QString builtIn = QStringLiteral("https://download.example/");
    QTest::newRow("nothing configured") << "" << builtIn;
    QTest::newRow("blanks only") << "   " << builtIn;
    QTest::newRow("configured") << "http://127.0.0.1:8080"
                                << "http://127.0.0.1:8080";
    QTest::newRow("configured with blanks") << " http://127.0.0.1:8080 "
                                            << "http://127.0.0.1:8080";
}

void TestUpdateServer::baseAddress()
{
    QFETCH(QString, configured);
    QFETCH(QString, address);
    QCOMPARE(UpdateServer::baseAddress(configured, QStringLiteral("https://download.example/")),
             QUrl(address));
}

void TestUpdateServer::address_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("address");

    // The requested path goes after the base's own path with one separator between them, and the
    // base's query and fragment are dropped.
    QTest::newRow("host only") << "https://download.example"
                               << "https://download.example/download/version.txt";
    QTest::newRow("host and separator") << "https://download.example/"
                                        << "https://download.example/download/version.txt";
    QTest::newRow("with port") << "http://127.0.0.1:8080"
                               << "http://127.0.0.1:8080/download/version.txt";
    QTest::newRow("with a folder") << "https://download.example/zemlar/"
                                   << "https://download.example/zemlar/download/version.txt";
    QTest::newRow("query and fragment dropped") << "https://download.example/?a=1#b"
                                                << "https://download.example/download/version.txt";
}

void TestUpdateServer::address()
{
    QFETCH(QString, base);
    QFETCH(QString, address);
    UpdateServer server(m_network, QUrl(base));
    QCOMPARE(server.address(UpdateServer::versionFilePath), QUrl(address));
}

void TestUpdateServer::fetch_data()
{
    QTest::addColumn<QString>("base");     // "local", "local/prefix", "closed" or an address
    QTest::addColumn<QString>("answered"); // path the answer stands at
    QTest::addColumn<LocalHttpServer::Answer>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("requests");

    const QString path = UpdateServer::versionFilePath;
    const QStringList one{path};
    // The requests column lists the paths the local server must have logged, in order.
    QTest::newRow("whole file") << "local" << path << LocalHttpServer::file(versionFile) << true
                                << one;
    QTest::newRow("empty file") << "local" << path << LocalHttpServer::file("") << true << one;
    QTest::newRow("base with a folder") << "local/zemlar"
                                        << "/zemlar" + path << LocalHttpServer::file(versionFile)
                                        << true << QStringList{"/zemlar" + path};
    // The file stands at another path, so the request for the version file finds nothing and must
    // fail.
    QTest::newRow("404") << "local"
                         << "/elsewhere" << LocalHttpServer::file(versionFile) << false << one;
    QTest::newRow("500") << "local" << path << LocalHttpServer::status(500) << false << one;
    // A 204 with no body fails, while a 200 with an empty file in the row above succeeds.
    QTest::newRow("204 no content")
        << "local" << path << LocalHttpServer::status(204, "") << false << one;
    QTest::newRow("broken midway")
        << "local" << path << LocalHttpServer::breakAfter(versionFile, 5) << false << one;
    QTest::newRow("broken before the body")
        << "local" << path << LocalHttpServer::breakAfter(versionFile, 0) << false << one;
    QTest::newRow("silent server") << "local" << path << LocalHttpServer::silent() << false << one;
    QTest::newRow("stalls midway")
        << "local" << path << LocalHttpServer::stallAfter(versionFile, 5) << false << one;
    // These bases must never reach the local server: a port nothing listens on, non-HTTP schemes
    // and an empty address. So no request is logged.
    QTest::newRow("no server") << "closed" << path << LocalHttpServer::file(versionFile) << false
                               << QStringList();
    QTest::newRow("not a web address")
        << "ftp://127.0.0.1/" << path << LocalHttpServer::file(versionFile) << false
        << QStringList();
    QTest::newRow("local file address")
        << "file:///etc/" << path << LocalHttpServer::file(versionFile) << false << QStringList();
    QTest::newRow("no address") << "" << path << LocalHttpServer::file(versionFile) << false
                                << QStringList();
}

void TestUpdateServer::fetch()
{
    QFETCH(QString, base);
    QFETCH(QString, answered);
    QFETCH(LocalHttpServer::Answer, answer);
    QFETCH(bool, ok);
    QFETCH(QStringList, requests);

    LocalHttpServer http;
    http.answer(answered, answer);
    QUrl url(base);
    // Turns the keywords of the base column into addresses on this run's server: its base, its
    // /zemlar/ folder, or a closed port.
    if (base == u"local")
        url = http.base();
    else if (base == u"local/zemlar")
        url = http.url(QStringLiteral("/zemlar/"));
    else if (base == u"closed")
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));

    // The third argument is the timeout in milliseconds. At 1000, the silent and stalling rows
    // fail within about a second.
    UpdateServer server(m_network, url, 1000);
    const Fetched fetched = ::fetch(server, UpdateServer::versionFilePath);
    QCOMPARE(fetched.ok, ok);
    // On failure the receiver may already hold a prefix of the served body, as when the connection
    // breaks midway, but never anything else.
    if (ok)
        QCOMPARE(fetched.body, answer.body);
    else
        // An error page never reaches the receiver as the file.
        QVERIFY(fetched.body.isEmpty() || answer.body.startsWith(fetched.body));
    QCOMPARE(http.requests, requests);
    // Whatever the outcome, the server must be free again once fetch returns.
    QVERIFY(!server.isBusy());
}

void TestUpdateServer::https_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("from"); // where the version file is asked for
    QTest::addColumn<QString>("to");   // where it is sent on to; empty: served there
    QTest::addColumn<bool>("ok");

    QTest::newRow("trusted certificate") << true << "https"
                                         << "" << true;
    QTest::newRow("unknown certificate") << false << "https"
                                         << "" << false;
    QTest::newRow("HTTPS to HTTPS") << true << "https"
                                    << "https" << true;
    // Only the same scheme, host and port: never another server.
    QTest::newRow("HTTP to HTTPS refused") << true << "http"
                                           << "https" << false;
    QTest::newRow("HTTPS to HTTP refused") << true << "https"
                                           << "http" << false;
}

void TestUpdateServer::https()
{
    QFETCH(bool, trusted);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, ok);

    const Certificate certificate = makeCertificate();
    QVERIFY2(!certificate.certificate.isNull() && !certificate.key.isNull(),
             "openssl made no certificate");
    // Trusted like a certificate authority of the system.
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    // The default TLS configuration is global. Trusted rows add the certificate to it, and the
    // guard restores the saved one even if a check returns early.
    if (trusted) {
        QSslConfiguration withOurs = systemDefault;
        withOurs.addCaCertificate(certificate.certificate);
        QSslConfiguration::setDefaultConfiguration(withOurs);
    }
    const auto restore =
        qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemDefault); });

    LocalHttpServer secure(certificate.serverConfiguration());
    LocalHttpServer plain;
    // from picks the server asked first. When to is set, that server redirects to
    // /files/version.txt on the secure or plain server.
    LocalHttpServer& first = from == u"https" ? secure : plain;
    const QString target = QStringLiteral("/files/version.txt");
    if (to.isEmpty()) {
        first.answer(UpdateServer::versionFilePath, LocalHttpServer::file(versionFile));
    } else {
        LocalHttpServer& second = to == u"https" ? secure : plain;
        first.answer(UpdateServer::versionFilePath, LocalHttpServer::redirect(second.url(target)));
        second.answer(target, LocalHttpServer::file(versionFile));
    }

    QNetworkAccessManager network;
    UpdateServer server(network, first.base(), 5000);
    const Fetched fetched = ::fetch(server, UpdateServer::versionFilePath);
    QCOMPARE(fetched.ok, ok);
    QCOMPARE(fetched.body, ok ? versionFile : QByteArray());
    // A redirect to plain HTTP must be refused before any request reaches the plain server. An
    // untrusted certificate must stop the fetch before the secure server logs a request.
    if (to == u"http")
        QVERIFY(plain.requests.isEmpty());
    if (!trusted)
        QVERIFY(secure.requests.isEmpty());
}

void TestUpdateServer::progressFollowsTheBytes()
{
    LocalHttpServer http;
    // A 3 MiB body, large enough to produce several progress reports.
    const QByteArray body(3 * 1024 * 1024, 'z');
    http.answer(UpdateServer::installerPath, LocalHttpServer::file(body));
    UpdateServer server(m_network, http.base(), 1000);
    const Fetched fetched = ::fetch(server, UpdateServer::installerPath);
    QVERIFY(fetched.ok);
    QCOMPARE(fetched.body.size(), body.size());
    QVERIFY(!fetched.progress.isEmpty());
    // The last report must be (size, size). Earlier counts may repeat but never go back, and every
    // total is the full size.
    QCOMPARE(fetched.progress.last(), qMakePair(qint64(body.size()), qint64(body.size())));
    for (qsizetype i = 1; i < fetched.progress.size(); ++i) {
        QVERIFY(fetched.progress.at(i).first >= fetched.progress.at(i - 1).first);
        QCOMPARE(fetched.progress.at(i).second, qint64(body.size()));
    }
}

void TestUpdateServer::redirects_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("target"); // a path on the same server, or an address
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("requests");

    const QString path = UpdateServer::versionFilePath;
    QTest::newRow("302 on the same server")
        << 302 << "/files/version.txt" << true << QStringList{path, "/files/version.txt"};
    QTest::newRow("301 on the same server")
        << 301 << "/files/version.txt" << true << QStringList{path, "/files/version.txt"};
    QTest::newRow("307 on the same server")
        << 307 << "/files/version.txt" << true << QStringList{path, "/files/version.txt"};
    // Given up after a few rounds, however quick the server is.
    QTest::newRow("to itself, for ever") << 302 << path << false << QStringList{"loop"};
    QTest::newRow("to a missing file") << 302 << "/gone" << false << QStringList{path, "/gone"};
    // A redirect to a file address must be refused, so only the first request is ever logged.
    QTest::newRow("to a local file") << 302 << "file:///etc/hostname" << false << QStringList{path};
}

void TestUpdateServer::redirects()
{
    QFETCH(int, code);
    QFETCH(QString, target);
    QFETCH(bool, ok);
    QFETCH(QStringList, requests);

    LocalHttpServer http;
    // Targets starting with '/' are placed on this server; others are used as written.
    const QUrl to = target.startsWith(u'/') ? http.url(target) : QUrl(target);
    http.answer(UpdateServer::versionFilePath, LocalHttpServer::redirect(to, code));
    http.answer(QStringLiteral("/files/version.txt"), LocalHttpServer::file(versionFile));

    UpdateServer server(m_network, http.base(), 1000);
    const Fetched fetched = ::fetch(server, UpdateServer::versionFilePath);
    QCOMPARE(fetched.ok, ok);
    QCOMPARE(fetched.body, ok ? versionFile : QByteArray());
    if (requests == QStringList{"loop"}) {
        // The server may read the last request after the client gave up, and
        // Qt sends a request again when the server has closed the kept-alive
        // connection it was meant for: a few more requests than rounds.
        QTRY_VERIFY_WITH_TIMEOUT(http.requests.size() >= 2, 5000);
        // Bounds the loop row at 12 logged requests, each of them the version file path.
        QVERIFY2(http.requests.size() <= 12,
                 qPrintable(QStringLiteral("%1 requests").arg(http.requests.size())));
        QCOMPARE(http.requests, QStringList(http.requests.size(), UpdateServer::versionFilePath));
    } else {
        QCOMPARE(http.requests, requests);
    }
}

void TestUpdateServer::refusedPieceEndsTheTransfer()
{
    LocalHttpServer http;
    // A 2 MiB body, so more than one piece would arrive if the first were accepted.
    http.answer(UpdateServer::installerPath,
                LocalHttpServer::file(QByteArray(2 * 1024 * 1024, 'z')));
    UpdateServer server(m_network, http.base(), 1000);
    qint64 taken = 0;
    const UpdateServer::Outcome outcome = server.fetch(UpdateServer::installerPath,
                                                       [&taken](const QByteArray& piece) {
                                                           taken += piece.size();
                                                           // The receiver refuses the first piece it gets. The
                                                           // fetch must end as Failed after at least one piece
                                                           // was delivered.
                                                           return false;
                                                       },
                                                       {}, {4 * 1024 * 1024, 60000});
    QCOMPARE(outcome, UpdateServer::Outcome::Failed);
    QVERIFY(taken > 0);
}

void TestUpdateServer::fetchKeepsTheEventLoopRunningAndCanBeAborted()
{
    LocalHttpServer http;
    const QByteArray body(10000, 'z');
    // The server sends 4000 of the 10000 bytes and then stalls, which emits stalled.
    http.answer(UpdateServer::installerPath, LocalHttpServer::stallAfter(body, 4000));
    // A long timeout: only the abort may end this transfer.
    UpdateServer server(m_network, http.base(), 60000);
    bool busyMeanwhile = false;
    bool secondFetch = true;
    // Fifty milliseconds after the stall, while fetch is still running, this handler checks
    // isBusy, tries a second fetch and aborts. Aborted arriving well under 30 s with a 60 s
    // timeout shows fetch kept processing events while it waited.
    connect(&http, &LocalHttpServer::stalled, this, [&] {
        QTimer::singleShot(50, this, [&] {
            busyMeanwhile = server.isBusy();
            // A second fetch while one runs is refused at once.
            secondFetch =
                server.fetch(UpdateServer::versionFilePath, {}) == UpdateServer::Outcome::Fetched;
            server.abort();
        });
    });
    QElapsedTimer clock;
    clock.start();
    const Fetched fetched = ::fetch(server, UpdateServer::installerPath);
    QCOMPARE(fetched.outcome, UpdateServer::Outcome::Aborted);
    QVERIFY(busyMeanwhile);
    QVERIFY(!secondFetch);
    QVERIFY(clock.elapsed() < 30000);
    QCOMPARE(http.requests, QStringList{UpdateServer::installerPath});
    QVERIFY(!fetched.progress.isEmpty());
    // Progress totals must carry the full 10000 bytes even though the transfer was aborted.
    QCOMPARE(fetched.progress.last().second, qint64(body.size()));
}

void TestUpdateServer::hangingServerEndsAtTheTimeout()
{
    LocalHttpServer http;
    http.answer(UpdateServer::versionFilePath, LocalHttpServer::silent());
    // The program waits 20 s; the test a fraction of that, on the same timer.
    QCOMPARE(UpdateServer::defaultTimeoutMs, 20000);
    // A 400 ms timeout against a server that never answers: the fetch must fail no earlier than
    // 350 ms.
    UpdateServer server(m_network, http.base(), 400);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!::fetch(server, UpdateServer::versionFilePath).ok);
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 350 && clock.elapsed() < 15000,
             qPrintable(QString::number(clock.elapsed())));
}

void TestUpdateServer::limitsEndAFetch_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<UpdateServer::Outcome>("outcome");
    QTest::newRow("within the limits") << "small" << UpdateServer::Outcome::Fetched;
    QTest::newRow("a length announced over the cap") << "large" << UpdateServer::Outcome::TooLarge;
    QTest::newRow("no length, no end") << "endless" << UpdateServer::Outcome::TooLarge;
    QTest::newRow("a byte at a time, past the deadline")
        << "drip" << UpdateServer::Outcome::TooSlow;
    // The redirect row points to another local server on a different port, and the fetch must end
    // as Redirected.
    QTest::newRow("sent to another port") << "redirect" << UpdateServer::Outcome::Redirected;
}

// However the server answers, a fetch ends within its deadline and size.
void TestUpdateServer::limitsEndAFetch()
{
    QFETCH(QString, answer);
    QFETCH(UpdateServer::Outcome, outcome);
    LocalHttpServer http;
    LocalHttpServer elsewhere;
    // The 1000-byte body fits the 2000-byte cap; the large row's 5000 bytes exceed it.
    const QByteArray body(1000, 'v');
    elsewhere.answer(UpdateServer::versionFilePath, LocalHttpServer::file(body));
    if (answer == u"small")
        http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(body));
    else if (answer == u"large")
        http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(QByteArray(5000, 'v')));
    else if (answer == u"endless")
        http.answer(UpdateServer::versionFilePath, LocalHttpServer::endless());
    else if (answer == u"drip")
        http.answer(UpdateServer::versionFilePath, LocalHttpServer::drip(body, 100));
    else
        http.answer(UpdateServer::versionFilePath,
                    LocalHttpServer::redirect(elsewhere.url(UpdateServer::versionFilePath)));
    // A stall of 2 s would end it too: the drip sends far more often than that.
    UpdateServer server(m_network, http.base(), 2000);
    QElapsedTimer clock;
    clock.start();
    // Cap of 2000 bytes and a deadline of 1500 ms, so every row ends within a few seconds.
    const Fetched fetched = ::fetch(server, UpdateServer::versionFilePath, {2000, 1500});
    QCOMPARE(fetched.outcome, outcome);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // The check allows the collected body to pass the 2000-byte cap by at most 64 KiB.
    QVERIFY(fetched.body.size() <= 2000 + 64 * 1024);
    if (outcome == UpdateServer::Outcome::Fetched)
        QCOMPARE(fetched.body, body);
    // No row, the redirect one included, may cause a request to the other server.
    QVERIFY(elsewhere.requests.isEmpty());
}

void TestUpdateServer::endlessBodyIsCutOffAsItStreams_data()
{
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("announced"); // a length of 10 GB announced
    // A 64 KiB cap and a 64 MiB cap. The larger one lets far more pass than the memory bound below
    // allows to be held.
    QTest::newRow("the version file's cap") << qint64(64 * 1024) << false;
    QTest::newRow("a cap of 64 MiB") << qint64(64 * 1024 * 1024) << false;
    QTest::newRow("10 GB announced") << qint64(64 * 1024 * 1024) << true;
}

// Whatever the cap, the body passes through in pieces and the transfer ends
// as soon as it passes the cap: memory stays near where it was, far below the
// amount received, which Qt never holds whole.
void TestUpdateServer::endlessBodyIsCutOffAsItStreams()
{
    QFETCH(qint64, cap);
    QFETCH(bool, announced);
    LocalHttpServer http;
    LocalHttpServer::Answer endless = LocalHttpServer::endless();
    // Announces 10 GB up front, so that row must be refused from the header alone, with nothing
    // taken.
    if (announced)
        endless.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("10000000000")));
    http.answer(UpdateServer::installerPath, endless);
    UpdateServer server(m_network, http.base(), 20000);
    qint64 taken = 0;
    qint64 largestPiece = 0;

    // Created before the fetch so that growthKiB reports the peak above this point. A non-empty
    // problem means memory cannot be measured here.
    const PeakMemory memory;
    QVERIFY2(memory.problem().isEmpty(), qPrintable(memory.problem()));
    QElapsedTimer clock;
    clock.start();
    const UpdateServer::Outcome outcome =
        server.fetch(UpdateServer::installerPath,
                     [&](const QByteArray& piece) {
                         taken += piece.size();
                         largestPiece = std::max(largestPiece, qint64(piece.size()));
                         return true;
                     },
                     {}, {cap, 60000});
    const qint64 elapsed = clock.elapsed();
    const qint64 growth = memory.growthKiB();
    qInfo("%s: %lld KiB taken in %lld ms, pieces up to %lld KiB; peak %lld KiB above the idle "
          "%lld KiB",
          QTest::currentDataTag(), taken / 1024, elapsed, largestPiece / 1024, growth,
          memory.idleKiB());

    QCOMPARE(outcome, UpdateServer::Outcome::TooLarge);
    QVERIFY(taken <= cap);
    if (announced)
        QCOMPARE(taken, 0);
    // No piece may exceed BoundedFetch::readBufferSize, so the body passes through in bounded
    // chunks.
    QVERIFY2(largestPiece <= BoundedFetch::readBufferSize,
             qPrintable(QString::number(largestPiece)));
    QVERIFY2(elapsed < 60000, qPrintable(QString::number(elapsed)));
    // A sanitizer that holds freed memory back inflates the peak once more than 16 MiB has passed,
    // so the memory check is skipped then.
    if (PeakMemory::heldBackKiB() > 0 && taken > 16 * 1024 * 1024)
        QSKIP("the sanitizer's quarantine keeps the freed pieces: the peak says nothing here");
    // Growth must stay under 50 MiB even when the 64 MiB cap lets more than that pass through.
    QVERIFY2(growth < 50 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(growth)));
}

QTEST_GUILESS_MAIN(TestUpdateServer)
#include "tst_updateserver.moc"
