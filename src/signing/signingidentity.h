#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>

struct X509Free
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct X509StackFree
{
    void operator()(STACK_OF(X509) * chain) const { sk_X509_pop_free(chain, X509_free); }
};
struct EvpPkeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using UniqueX509 = std::unique_ptr<X509, X509Free>;
using UniqueX509Stack = std::unique_ptr<STACK_OF(X509), X509StackFree>;
using UniqueEvpPkey = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;

// What the user sees of a certificate when choosing one.
struct CertificateSummary
{
    QString holder;  // the subject's common name (or the whole subject)
    QString issuer;  // the issuer's common name (or organisation)
    QString subject; // the whole subject, one line, for the authorisation number
    QDateTime notBefore;
    QDateTime notAfter;
};

CertificateSummary summarise(X509* certificate);

// A private key ready to sign, its certificate and the rest of the chain
// the file or token holds (the signer's certificate not repeated).
struct SigningIdentity
{
    // Keeps what the key needs alive (a token's session): declared first,
    // so it goes last.
    std::shared_ptr<void> keeper;
    UniqueX509 certificate;
    UniqueX509Stack chain;
    UniqueEvpPkey key;
};
