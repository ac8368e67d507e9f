#include "timestampclient.h"

#include "boundedfetch.h"
#include "signingerror.h"
#include "timestampaccount.h"
#include "timestamptoken.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ts.h>

#include <memory>

namespace {

// A time-stamp reply is a few kilobytes; anything far larger is not one.
constexpr qint64 maxReplySize = 1 << 20;

template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)> using Unique = std::unique_ptr<T, Deleter<T, Free>>;

// Overwrites the password where it is held, then lets it go.
void wipe(QString& secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

QByteArray sha256(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(size));
}

// A time stamp is only worth its time: one far from the computer's clock
// means a wrong server or a wrong clock, and either makes a signature whose
// times disagree.
void checkTime(const QDateTime& stamped, const QDateTime& now)
{
    constexpr qint64 allowedSeconds = 5 * 60;
    if (qAbs(stamped.secsTo(now)) <= allowedSeconds)
        return;
    const auto shown = [](const QDateTime& time) {
        return time.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    };
    throw SigningError(SigningError::Kind::TimeStampWrongAnswer,
                       QStringLiteral("Čas časového razítka (%1) se liší od času počítače (%2) o "
                                      "více než 5 minut. Zkontrolujte nastavení hodin.")
                           .arg(shown(stamped), shown(now)));
}

} // namespace

TimeStampClient::TimeStampClient(QUrl server, std::chrono::milliseconds timeout)
    : m_server(std::move(server)), m_timeout(timeout)
{
}

TimeStampClient::~TimeStampClient()
{
    wipe(m_password);
}

void TimeStampClient::setLogin(const QString& user, const QString& password)
{
    wipe(m_password);
    m_user = user;
    m_password = password;
}

QByteArray TimeStampClient::exchange(const QByteArray& query, const QString& host) const
{
    QNetworkAccessManager network;
    BoundedFetch fetch(network);
    // The account never travels in the address: Qt would keep it in its
    // credential cache.
    QNetworkRequest post(m_server.adjusted(QUrl::RemoveUserInfo));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("application/timestamp-query"));
    // The login goes with the first request, so there is no round trip
    // through 401, and nothing asks Qt to remember it.
    if (!m_user.isEmpty()) {
        QByteArray credentials = (m_user + u':' + m_password).toUtf8();
        post.setRawHeader("Authorization", "Basic " + credentials.toBase64());
        credentials.fill('\0');
    }
    const int timeoutMs = int(m_timeout.count());
    const int stallMs = m_stall < m_timeout ? int(m_stall.count()) : 0;
    QByteArray answer;
    const BoundedFetch::Result result = fetch.post(post, query,
                                                   [&answer](const QByteArray& piece) {
                                                       answer += piece;
                                                       return true;
                                                   },
                                                   {maxReplySize, timeoutMs, stallMs});

    const auto noAnswer = [](const QString& message) {
        return SigningError(SigningError::Kind::TimeStampNoAnswer, message);
    };
    const auto wrongAnswer = [](const QString& message) {
        return SigningError(SigningError::Kind::TimeStampWrongAnswer, message);
    };
    switch (result.outcome) {
    case BoundedFetch::Outcome::Fetched:
        return answer;
    case BoundedFetch::Outcome::TooSlow: {
        const long long seconds = (m_timeout.count() + 999) / 1000;
        throw noAnswer(
            QStringLiteral("Server časových razítek „%1“ neodpověděl do %2 %3.")
                .arg(host)
                .arg(seconds)
                .arg(seconds == 1 ? QStringLiteral("sekundy") : QStringLiteral("sekund")));
    }
    case BoundedFetch::Outcome::Stalled:
        throw noAnswer(QStringLiteral("Server časových razítek „%1“ přestal odpovídat: déle než "
                                      "%2 s neposlal žádná data.")
                           .arg(host)
                           .arg((m_stall.count() + 999) / 1000));
    case BoundedFetch::Outcome::TooLarge:
        throw wrongAnswer(QStringLiteral("Server časových razítek „%1“ poslal odpověď větší než "
                                         "1 MB; nejde o časové razítko.")
                              .arg(host));
    case BoundedFetch::Outcome::Redirected:
        throw wrongAnswer(
            QStringLiteral("Server časových razítek „%1“ přesměroval dotaz na jiný server.")
                .arg(host));
    case BoundedFetch::Outcome::Failed:
    case BoundedFetch::Outcome::Aborted:
        break;
    }
    if (result.status == 401 || result.status == 403)
        throw SigningError(
            SigningError::Kind::TimeStampLoginRefused,
            m_user.isEmpty()
                ? QStringLiteral("Server časových razítek vyžaduje přihlášení. Zadejte jméno a "
                                 "heslo v nastavení časového razítka.")
                : QStringLiteral("Server časových razítek odmítl přihlášení (uživatel „%1“). "
                                 "Zkontrolujte jméno a heslo v nastavení časového razítka.")
                      .arg(m_user));
    if (result.status == 0)
        throw noAnswer(QStringLiteral("Server časových razítek „%1“ není dostupný: %2")
                           .arg(host, result.errorString));
    if (result.status != 200)
        throw wrongAnswer(
            QStringLiteral("Server časových razítek „%1“ neodpověděl platným časovým razítkem: "
                           "HTTP %2")
                .arg(host)
                .arg(result.status));
    throw noAnswer(QStringLiteral("Server časových razítek „%1“ přerušil odpověď: %2")
                       .arg(host, result.errorString));
}

QByteArray TimeStampClient::stamp(const QByteArray& signatureValue) const
{
    const QString host = displayAddress(m_server);
    const auto wrongAnswer = [&](const QString& why) {
        ERR_clear_error();
        return SigningError(SigningError::Kind::TimeStampWrongAnswer,
                            QStringLiteral("Server časových razítek „%1“ neodpověděl platným "
                                           "časovým razítkem: %2")
                                .arg(host, why));
    };

    // The request: SHA-256 of the signature value, a random nonce, and the
    // server's certificate in the answer, so the token can be checked.
    const QByteArray digest = sha256(signatureValue);
    Unique<TS_REQ, TS_REQ_free> request(TS_REQ_new());
    Unique<TS_MSG_IMPRINT, TS_MSG_IMPRINT_free> imprint(TS_MSG_IMPRINT_new());
    Unique<X509_ALGOR, X509_ALGOR_free> algorithm(X509_ALGOR_new());
    X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr);
    TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get());
    TS_MSG_IMPRINT_set_msg(imprint.get(),
                           reinterpret_cast<unsigned char*>(const_cast<char*>(digest.constData())),
                           int(digest.size()));
    TS_REQ_set_version(request.get(), 1);
    TS_REQ_set_msg_imprint(request.get(), imprint.get());
    TS_REQ_set_cert_req(request.get(), 1);
    unsigned char nonceBytes[8];
    RAND_bytes(nonceBytes, sizeof nonceBytes);
    nonceBytes[0] &= 0x7f;
    Unique<BIGNUM, BN_free> nonceNumber(BN_bin2bn(nonceBytes, sizeof nonceBytes, nullptr));
    Unique<ASN1_INTEGER, ASN1_INTEGER_free> nonce(BN_to_ASN1_INTEGER(nonceNumber.get(), nullptr));
    TS_REQ_set_nonce(request.get(), nonce.get());
    unsigned char* requestDer = nullptr;
    const int requestSize = i2d_TS_REQ(request.get(), &requestDer);
    const QByteArray query(reinterpret_cast<const char*>(requestDer), requestSize);
    OPENSSL_free(requestDer);

    // The exchange, within the time limit, the stall limit and the size cap.
    const QByteArray answer = exchange(query, host);

    // The answer: granted, for our imprint and nonce.
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(answer.constData());
    Unique<TS_RESP, TS_RESP_free> response(d2i_TS_RESP(nullptr, &cursor, answer.size()));
    if (!response)
        throw wrongAnswer(QStringLiteral("odpověď není časové razítko RFC 3161"));
    const long granted =
        ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(TS_RESP_get_status_info(response.get())));
    if (granted != TS_STATUS_GRANTED && granted != TS_STATUS_GRANTED_WITH_MODS)
        throw wrongAnswer(QStringLiteral("server razítko odmítl (stav %1)").arg(granted));
    // The request's imprint, version and nonce are what the answer must repeat.
    Unique<TS_VERIFY_CTX, TS_VERIFY_CTX_free> fromRequest(
        TS_REQ_to_TS_VERIFY_CTX(request.get(), nullptr));
    TS_VERIFY_CTX_set_flags(fromRequest.get(), TS_VFY_VERSION | TS_VFY_IMPRINT | TS_VFY_NONCE);
    if (TS_RESP_verify_response(fromRequest.get(), response.get()) != 1)
        throw wrongAnswer(QStringLiteral("razítko nepatří k tomuto podpisu"));

    // The token itself: a CMS signature by the certificate it carries, a
    // certificate made for time stamps, and a time near the computer's.
    PKCS7* token = TS_RESP_get_token(response.get());
    unsigned char* tokenDer = nullptr;
    const int tokenSize = i2d_PKCS7(token, &tokenDer);
    if (tokenSize <= 0)
        throw wrongAnswer(QStringLiteral("razítko nelze přečíst"));
    QByteArray tokenBytes(reinterpret_cast<const char*>(tokenDer), tokenSize);
    OPENSSL_free(tokenDer);
    const TimeStampToken::Contents contents = TimeStampToken::read(tokenBytes);
    if (!contents.problem.isEmpty())
        throw wrongAnswer(contents.problem);
    if (const QString problem = TimeStampToken::authorityProblem(contents.authority.get());
        !problem.isEmpty())
        throw wrongAnswer(problem);
    checkTime(contents.time, m_clock ? m_clock() : QDateTime::currentDateTime());
    ERR_clear_error();
    return tokenBytes;
}
