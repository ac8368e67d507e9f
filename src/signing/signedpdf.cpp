#include "signedpdf.h"

#include "cadessignature.h"
#include "pdfsignaturefield.h"
#include "signingerror.h"
#include "timestampclient.h"

#include <openssl/rand.h>

namespace {

// Tokens of one server differ by a few bytes (serial number, fractions of
// a second, the server's own signature value): room kept beyond the learnt size.
constexpr qsizetype tokenSpare = 64;

QString key(const QUrl& server)
{
    return server.adjusted(QUrl::RemoveUserInfo).toString();
}

// The size of the server's tokens: known from earlier in the run, or learnt
// now from a time stamp of some random digest. The answer is checked as any
// other, so a server that cannot serve fails here, before the signature.
qsizetype tokenSize(const TimeStampClient& client, TimeStampSizes* sizes)
{
    if (sizes)
        if (const std::optional<qsizetype> known = sizes->find(client.server()))
            return *known;
    QByteArray random(32, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), int(random.size()));
    const qsizetype size = client.stamp(random).size();
    if (sizes)
        sizes->remember(client.server(), size);
    return size;
}

} // namespace

std::optional<qsizetype> TimeStampSizes::find(const QUrl& server) const
{
    const auto found = m_sizes.find(key(server));
    if (found == m_sizes.end())
        return std::nullopt;
    return found->second;
}

void TimeStampSizes::remember(const QUrl& server, qsizetype tokenSize)
{
    m_sizes[key(server)] = tokenSize;
}

namespace SignedPdf {

QByteArray sign(const QByteArray& pdf, const SigningIdentity& identity, const Request& request)
{
    CadesSignature::checkCertificate(identity.certificate.get(), request.signingTime);
    qsizetype foreseenToken = 0;
    qsizetype lastToken = 0;
    if (request.timeStampRequired && !request.timeStamps)
        throw SigningError(SigningError::Kind::Failed,
                           QStringLiteral("Tento dokument musí mít časové razítko. Zadejte server "
                                          "časových razítek tlačítkem „Časové razítko…“ v "
                                          "dialogu „Podpis“."));
    CadesSignature::TimeStamper timeStamper;
    if (request.timeStamps) {
        foreseenToken = tokenSize(*request.timeStamps, request.timeStampSizes) + tokenSpare;
        timeStamper = [client = request.timeStamps, &lastToken](const QByteArray& value) {
            QByteArray token = client->stamp(value);
            lastToken = token.size();
            return token;
        };
    }

    qsizetype reserve = CadesSignature::maximumSize(identity, foreseenToken);
    // A token larger than foreseen: the signature is made again with room for
    // it, by the identity already open, so no PIN is asked again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PdfSignatureField::Prepared prepared =
            PdfSignatureField::prepare(pdf, request.reason, request.signingTime, reserve);
        if (!prepared.error.isEmpty())
            throw SigningError(
                SigningError::Kind::Failed,
                QStringLiteral("Do PDF nelze vložit podpis: %1").arg(prepared.error));
        const QByteArray signature =
            CadesSignature::sign(prepared.signedBytes(), identity, timeStamper);
        if (PdfSignatureField::embed(prepared, signature))
            return prepared.pdf;
        if (request.timeStamps && request.timeStampSizes)
            request.timeStampSizes->remember(request.timeStamps->server(), lastToken);
        reserve = std::max(CadesSignature::maximumSize(identity, lastToken + tokenSpare),
                           signature.size() + tokenSpare);
    }
    throw SigningError(SigningError::Kind::Failed, QStringLiteral("Podpis se do PDF nevešel."));
}

} // namespace SignedPdf
