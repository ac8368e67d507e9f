#pragma once

#include <QString>

// Why a page could not be signed, with the Czech message the user sees. No
// file is written when signing fails.
class SigningError
{
public:
    enum class Kind
    {
        WrongPassword,         // the PKCS#12 file's password
        WrongPin,              // the token's PIN
        TokenLocked,           // the PIN was entered wrongly too often
        Expired,               // the certificate's validity has ended
        NotYetValid,           // the certificate's validity has not begun
        NoPrivateKey,          // a certificate without its private key
        NoSigningUse,          // the certificate's key usage does not allow signing
        NotPkcs12,             // the chosen file is no PKCS#12 file (or cannot be read)
        NoModule,              // the system knows no PKCS#11 module
        NoToken,               // no token or smart card is present
        NoCertificate,         // the remembered or chosen certificate is not there
        TimeStampNoAnswer,     // the time-stamp server did not answer in time
        TimeStampWrongAnswer,  // it answered, but not with a valid time stamp for this signature
        TimeStampLoginRefused, // it refused the account's user name and password (HTTP 401, 403)
        Failed                 // anything else: the library's own reason follows
    };

    SigningError(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}

    Kind kind() const { return m_kind; }
    // The time-stamp server failed, for whatever reason: the signature itself
    // can still be made, without its time stamp.
    bool isTimeStampFailure() const
    {
        return m_kind == Kind::TimeStampNoAnswer || m_kind == Kind::TimeStampWrongAnswer ||
               m_kind == Kind::TimeStampLoginRefused;
    }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
