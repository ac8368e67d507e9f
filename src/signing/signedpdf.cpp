#include "signedpdf.h"

#include "cadessignature.h"
#include "pdfsignaturefield.h"
#include "signingerror.h"
#include "timestampclient.h"

namespace {

// Room for the signature beyond its certificates: the signed attributes and
// the signature value (a 4096-bit key at most), with some to spare.
constexpr qsizetype signatureRoom = 4096;
// Room for a time-stamp token with its server's certificates.
constexpr qsizetype timeStampRoom = 12288;

qsizetype derSize(X509* certificate)
{
    return i2d_X509(certificate, nullptr);
}

qsizetype room(const SigningIdentity& identity, bool timeStamped)
{
    qsizetype size = signatureRoom + derSize(identity.certificate.get());
    for (int i = 0; i < sk_X509_num(identity.chain.get()); ++i)
        size += derSize(sk_X509_value(identity.chain.get(), i));
    return timeStamped ? size + timeStampRoom : size;
}

} // namespace

namespace SignedPdf {

QByteArray sign(const QByteArray& pdf, const SigningIdentity& identity, const Request& request)
{
    CadesSignature::checkCertificate(identity.certificate.get(), request.signingTime);
    if (request.timeStampRequired && !request.timeStamps)
        throw SigningError(SigningError::Kind::Failed,
                           QStringLiteral("Tento dokument musí mít časové razítko. Zadejte server "
                                          "časových razítek tlačítkem „Časové razítko…“ v "
                                          "dialogu „Podpis“."));
    CadesSignature::TimeStamper timeStamper;
    if (request.timeStamps)
        timeStamper = [client = request.timeStamps](const QByteArray& value) {
            return client->stamp(value);
        };

    qsizetype reserve = room(identity, request.timeStamps != nullptr);
    // A time stamp larger than foreseen is asked for once more, with room for it.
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
        reserve = signature.size() + signatureRoom;
    }
    throw SigningError(SigningError::Kind::Failed, QStringLiteral("Podpis se do PDF nevešel."));
}

} // namespace SignedPdf
