/*
 * Serves RFC 3161 time stamps over a small HTTP server on localhost for the signing tests. The
 * constructor issues a time-stamp certificate from the test authority, writes an openssl ts
 * configuration into the authority's folder and listens on a free port. Each socket's readyRead
 * calls serve, which collects bytes until a full request is there, checks the Basic login and
 * picks an answer by m_mode. Real replies come from reply(), which runs "openssl ts -reply" on
 * files in that folder. Depending on the mode, the request is first altered, the status is
 * rewritten, a configuration with more certificates is used, or signedBy signs the token anew with
 * another certificate.
 */
#include "localtimestampserver.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ts.h>

#include <memory>

namespace {

QByteArray httpAnswer(int status, const QByteArray& body)
{
    // The 401 reason also carries the WWW-Authenticate header line. Any status other than 200 or
    // 401 is called "Internal Server Error". For example, httpAnswer(500, "failure") gives
    // "HTTP/1.1 500 Internal Server Error" with Content-Length: 7.
    const QByteArray reason = status == 200   ? " OK"
                              : status == 401 ? " Unauthorized\r\nWWW-Authenticate: Basic "
                                                "realm=\"tsa\""
                                              : " Internal Server Error";
    return "HTTP/1.1 " + QByteArray::number(status) + reason +
           "\r\nContent-Type: application/timestamp-reply\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The request with its imprint or nonce changed, for the wrong answers.
QByteArray altered(const QByteArray& query, bool imprint, bool nonce)
{
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(query.constData());
    // A request that does not parse is returned unchanged.
    TS_REQ* request = d2i_TS_REQ(nullptr, &cursor, query.size());
    if (!request)
        return query;
    if (imprint) {
        unsigned char other[32];
        // Random bytes as long as a SHA-256 digest replace the hashed message, so the stamp is of
        // other data.
        RAND_bytes(other, sizeof other);
        TS_MSG_IMPRINT_set_msg(TS_REQ_get_msg_imprint(request), other, sizeof other);
    }
    if (nonce) {
        ASN1_INTEGER* number = ASN1_INTEGER_new();
        // A fixed nonce. TS_REQ_set_nonce keeps its own copy, so number can be freed right after.
        ASN1_INTEGER_set(number, 4242);
        TS_REQ_set_nonce(request, number);
        ASN1_INTEGER_free(number);
    }
    unsigned char* der = nullptr;
    // The changed request is encoded back to DER for openssl.
    const int size = i2d_TS_REQ(request, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    TS_REQ_free(request);
    return bytes;
}

} // namespace

LocalTimeStampServer::LocalTimeStampServer(TestCertificates& authority) : m_authority(authority)
{
    TestCertificates::Options options;
    options.subject = {{QStringLiteral("CN"), QStringLiteral("Zkušební časová razítka")}};
    options.keyUsage = 0x80 | 0x40;
    options.timeStamping = TestCertificates::TimeStamping::Critical;
    // The certificate is issued under the name "tsa", with the critical timeStamping extended key
    // usage that real servers carry.
    m_signer = authority.issue(QStringLiteral("tsa"), options);
    if (!m_signer.isValid()) {
        m_error = authority.error();
        return;
    }
    // The root certificate goes into the configuration's certs line.
    if (!writeConfig(QStringLiteral("tsa.cnf"), authority.rootCertificate())) {
        m_error = QStringLiteral("the server's configuration could not be written");
        return;
    }
    // Every pending connection is handled in the loop. Each socket is parented to the server
    // object, so it is freed with it. readyRead may fire several times for one request, and each
    // time calls serve.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    // LocalHost with no port given takes any free port, and url() reads it back.
    if (!m_server.listen(QHostAddress::LocalHost))
        m_error = m_server.errorString();
}

LocalTimeStampServer::~LocalTimeStampServer() = default;

// Writes an openssl configuration whose [tsa] section names the serial file in the authority's
// folder, the signer's certificate and key, and the extra certificates to include. It is used for
// tsa.cnf with the root certificate and for tsa-more.cnf with a bundle. It returns false if the
// file cannot be opened or written.
bool LocalTimeStampServer::writeConfig(const QString& name, const QString& certificates)
{
    const QString folder = m_authority.folder();
    QFile config(folder + u'/' + name);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("[tsa]\ndefault_tsa = tsa_config\n[tsa_config]\n"
                 "serial = " +
                 folder.toUtf8() +
                 "/tsaserial\n"
                 "signer_cert = " +
                 m_signer.certificate.toUtf8() +
                 "\n"
                 "signer_key = " +
                 m_signer.key.toUtf8() +
                 "\n"
                 "certs = " +
                 certificates.toUtf8() +
                 "\n"
                 "signer_digest = sha256\ndefault_policy = 1.2.3.4.1\ndigests = sha256\n"
                 "accuracy = secs:1\ness_cert_id_chain = no\ness_cert_id_alg = sha256\n");
    return config.error() == QFileDevice::NoError;
}

void LocalTimeStampServer::requireLogin(const QString& user, const QString& password)
{
    // For example, user "a" and password "b" give "Basic YTpi". An empty user leaves the value
    // empty, so only requests without an Authorization header pass.
    m_authorization =
        user.isEmpty() ? QByteArray() : "Basic " + (user + u':' + password).toUtf8().toBase64();
}

QUrl LocalTimeStampServer::url() const
{
    // serverPort() is 0 when listening failed.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/tsa").arg(m_server.serverPort()));
}

void LocalTimeStampServer::serve(QTcpSocket* socket)
{
    // The whole request: headers, then Content-Length bytes of body.
    QByteArray data = socket->property("data").toByteArray() + socket->readAll();
    socket->setProperty("data", data);
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    qsizetype length = 0;
    QByteArray authorization;
    // Header names are matched in any case. mid(15) and mid(14) skip exactly "content-length:" and
    // "authorization:", and trimmed() drops the '\r' left by splitting on '\n'.
    for (const QByteArray& line : data.left(headerEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
        if (line.toLower().startsWith("authorization:"))
            authorization = line.mid(14).trimmed();
    }
    if (data.size() < headerEnd + 4 + length)
        return;
    const QByteArray query = data.mid(headerEnd + 4, length);
    // Every complete request is counted, including those refused or left unanswered.
    ++m_requests;
    // When no login is wanted, a request that does send an Authorization header is refused too,
    // because the values differ.
    if (authorization != m_authorization) {
        ++m_refusedLogins;
        socket->write(httpAnswer(401, "login required"));
        socket->disconnectFromHost();
        return;
    }
    switch (m_mode) {
    case Mode::Silent:
        // The socket stays open without an answer, so the client has to time out.
        return;
    case Mode::ServerError:
        socket->write(httpAnswer(500, "failure"));
        break;
    case Mode::NotATimeStamp:
        socket->write(httpAnswer(200, "<html>Time stamps are down</html>"));
        break;
    case Mode::Endless:
    case Mode::EndlessWithLength: {
        // Headers first, then 64 KiB pieces of '0'. A piece is queued only while less than one
        // piece is waiting, and bytesWritten refills it until the client disconnects.
        // m_endlessSent counts the queued bytes.
        socket->write(
            QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/timestamp-reply\r\n") +
            (m_mode == Mode::EndlessWithLength ? "Content-Length: 10000000000\r\n" : "") +
            "Connection: close\r\n\r\n");
        // More whenever the last piece has gone, until the client hangs up.
        const QByteArray piece(64 * 1024, '0');
        const auto more = [this, socket, piece] {
            if (socket->state() == QAbstractSocket::ConnectedState &&
                socket->bytesToWrite() < piece.size()) {
                socket->write(piece);
                m_endlessSent += piece.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
        return;
    }
    case Mode::Stall:
        // It announces 5000 bytes, sends 100 and keeps the connection open.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/timestamp-reply\r\n"
                      "Content-Length: 5000\r\nConnection: close\r\n\r\n" +
                      QByteArray(100, '0'));
        return;
    default: {
        QString error;
        // This path covers Stamp, Rejected, both Other modes, the certificate modes and
        // GrowingTokens. An empty answer becomes a 500 whose body is the error text.
        const QByteArray answer = reply(m_mode == Mode::OtherImprint ? altered(query, true, false)
                                        : m_mode == Mode::OtherNonce ? altered(query, false, true)
                                                                     : query,
                                        &error);
        socket->write(answer.isEmpty() ? httpAnswer(500, error.toUtf8()) : httpAnswer(200, answer));
        break;
    }
    }
    // disconnectFromHost closes only after the written answer has gone out.
    socket->disconnectFromHost();
}

QByteArray LocalTimeStampServer::reply(const QByteArray& query, QString* error)
{
    const QString folder = m_authority.folder();
    QFile queryFile(folder + QStringLiteral("/query.tsq"));
    queryFile.open(QIODevice::WriteOnly);
    queryFile.write(query);
    queryFile.close();
    // The old reply is removed first, so a failed openssl run cannot leave an earlier reply to be
    // read.
    QFile::remove(folder + QStringLiteral("/reply.tsr"));
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    // Growing tokens: from the second answer on, two more certificates.
    QString config = QStringLiteral("tsa.cnf");
    // setMode resets the counter. After setMode(GrowingTokens), the first answer uses tsa.cnf (0 >
    // 0 is false), and the second and later use tsa-more.cnf.
    if (m_mode == Mode::GrowingTokens && m_answersInMode++ > 0) {
        // The bundle of the root and two newly issued certificates is built once and cached in
        // m_moreCertificates.
        if (m_moreCertificates.isEmpty()) {
            QByteArray bundle;
            for (const QString& path : {m_authority.rootCertificate(),
                                        m_authority.issue(QStringLiteral("extra1")).certificate,
                                        m_authority.issue(QStringLiteral("extra2")).certificate}) {
                QFile pem(path);
                if (!pem.open(QIODevice::ReadOnly)) {
                    *error = QStringLiteral("no extra certificates");
                    return {};
                }
                bundle += pem.readAll();
            }
            QFile bundleFile(folder + QStringLiteral("/more.pem"));
            if (!bundleFile.open(QIODevice::WriteOnly) ||
                bundleFile.write(bundle) != bundle.size() ||
                !writeConfig(QStringLiteral("tsa-more.cnf"), bundleFile.fileName())) {
                *error = QStringLiteral("no configuration with more certificates");
                return {};
            }
            m_moreCertificates = QStringLiteral("tsa-more.cnf");
        }
        config = m_moreCertificates;
    }
    QStringList arguments{QStringLiteral("ts"),         QStringLiteral("-reply"),
                          QStringLiteral("-config"),    config,
                          QStringLiteral("-queryfile"), QStringLiteral("query.tsq"),
                          QStringLiteral("-out"),       QStringLiteral("reply.tsr")};
    openssl.start(QStringLiteral("openssl"), arguments);
    openssl.waitForFinished(30000);
    // A nonzero exit gives openssl's standard error as the error, and an empty answer.
    if (openssl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(openssl.readAllStandardError());
        return {};
    }
    QFile replyFile(folder + QStringLiteral("/reply.tsr"));
    replyFile.open(QIODevice::ReadOnly);
    QByteArray answer = replyFile.readAll();
    // The good reply is rewritten with status "rejection" and without token or TSTInfo. The status
    // object is copied in, so it is freed here.
    if (m_mode == Mode::Rejected) {
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(answer.constData());
        TS_RESP* response = d2i_TS_RESP(nullptr, &cursor, answer.size());
        TS_STATUS_INFO* status = TS_STATUS_INFO_new();
        TS_STATUS_INFO_set_status(status, TS_STATUS_REJECTION);
        TS_RESP_set_status_info(response, status);
        TS_RESP_set_tst_info(response, nullptr, nullptr);
        TS_STATUS_INFO_free(status);
        unsigned char* der = nullptr;
        const int size = i2d_TS_RESP(response, &der);
        answer = QByteArray(reinterpret_cast<const char*>(der), size);
        OPENSSL_free(der);
        TS_RESP_free(response);
    }
    using Use = TestCertificates::TimeStamping;
    // These three modes keep openssl's TSTInfo but sign it again with a certificate of the given
    // kind.
    switch (m_mode) {
    case Mode::NotCriticalCertificate:
        return signedBy(answer, Use::NotCritical, error);
    case Mode::NoExtendedKeyUsage:
        return signedBy(answer, Use::None, error);
    case Mode::OtherPurposeCertificate:
        return signedBy(answer, Use::OtherPurpose, error);
    default:
        return answer;
    }
}

QByteArray LocalTimeStampServer::signedBy(const QByteArray& answer,
                                          TestCertificates::TimeStamping use, QString* error)
{
    // openssl ts -reply refuses a certificate RFC 3161 does not allow, so
    // the reply's TSTInfo is signed here, as a careless server would.
    TestCertificates::Options options;
    options.subject = {{QStringLiteral("CN"), QStringLiteral("Nepatřičná časová razítka")}};
    options.timeStamping = use;
    const TestCertificates::Signer signer =
        m_authority.issue(QStringLiteral("tsa-%1").arg(int(use)), options);
    const auto fail = [&](const char* why) {
        *error = QString::fromLatin1(why);
        return QByteArray();
    };
    if (!signer.isValid())
        return fail("no certificate for the time stamps");

    // The reply's PKCS7 token is encoded and read again as CMS to reach the encapsulated TSTInfo
    // bytes.
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(answer.constData());
    std::unique_ptr<TS_RESP, decltype(&TS_RESP_free)> response(
        d2i_TS_RESP(nullptr, &cursor, answer.size()), &TS_RESP_free);
    if (!response)
        return fail("no reply to sign anew");
    unsigned char* der = nullptr;
    const int tokenSize = i2d_PKCS7(TS_RESP_get_token(response.get()), &der);
    const QByteArray tokenBytes(reinterpret_cast<const char*>(der), tokenSize);
    OPENSSL_free(der);
    cursor = reinterpret_cast<const unsigned char*>(tokenBytes.constData());
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> token(
        d2i_CMS_ContentInfo(nullptr, &cursor, tokenBytes.size()), &CMS_ContentInfo_free);
    ASN1_OCTET_STRING** content = token ? CMS_get0_content(token.get()) : nullptr;
    if (!content || !*content)
        return fail("no TSTInfo in the reply");
    const QByteArray info(reinterpret_cast<const char*>(ASN1_STRING_get0_data(*content)),
                          ASN1_STRING_length(*content));

    // The new signer's key and certificate are read from their PEM files.
    BIO* keyFile = BIO_new_file(signer.key.toLocal8Bit().constData(), "r");
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyFile, nullptr, nullptr, nullptr);
    BIO_free(keyFile);
    BIO* certificateFile = BIO_new_file(signer.certificate.toLocal8Bit().constData(), "r");
    X509* certificate = PEM_read_bio_X509(certificateFile, nullptr, nullptr, nullptr);
    BIO_free(certificateFile);
    BIO* data = BIO_new_mem_buf(info.constData(), int(info.size()));
    // CMS_PARTIAL lets the content type and signer be set before CMS_final. CMS_BINARY keeps the
    // TSTInfo bytes exactly as they are, and CMS_CADES adds the signing-certificate attribute.
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_PARTIAL | CMS_BINARY);
    const bool signedAnew =
        key && certificate && cms &&
        CMS_set1_eContentType(cms, OBJ_nid2obj(NID_id_smime_ct_TSTInfo)) == 1 &&
        CMS_add1_signer(cms, certificate, key, EVP_sha256(),
                        CMS_BINARY | CMS_CADES | CMS_NOSMIMECAP | CMS_PARTIAL) &&
        CMS_final(cms, data, nullptr, CMS_BINARY) == 1;
    unsigned char* signedDer = nullptr;
    // It is encoded only if every step succeeded, while the objects are freed either way.
    const int signedSize = signedAnew ? i2d_CMS_ContentInfo(cms, &signedDer) : 0;
    CMS_ContentInfo_free(cms);
    BIO_free(data);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (signedSize <= 0)
        return fail("the time stamp could not be signed anew");
    const unsigned char* signedCursor = signedDer;
    // The CMS encoding is read back as PKCS7, the form the response's token takes.
    PKCS7* newToken = d2i_PKCS7(nullptr, &signedCursor, signedSize);
    OPENSSL_free(signedDer);
    cursor = reinterpret_cast<const unsigned char*>(info.constData());
    TS_TST_INFO* newInfo = d2i_TS_TST_INFO(nullptr, &cursor, info.size());
    if (!newToken || !newInfo) {
        PKCS7_free(newToken);
        TS_TST_INFO_free(newInfo);
        return fail("the new time stamp does not read");
    }
    // The response keeps its status and gets the new token and TSTInfo in place of the old ones.
    TS_RESP_set_tst_info(response.get(), newToken, newInfo);
    unsigned char* replyDer = nullptr;
    const int replySize = i2d_TS_RESP(response.get(), &replyDer);
    QByteArray reply(reinterpret_cast<const char*>(replyDer), replySize);
    OPENSSL_free(replyDer);
    return reply;
}
