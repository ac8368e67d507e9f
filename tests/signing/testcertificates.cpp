/*
 * Builds a throwaway certificate authority with OpenSSL for the signing tests. The constructor
 * makes a self-signed RSA root with CA extensions and writes its PEM into the temporary folder;
 * Root holds the root's key and certificate and frees them when the object goes. issue() then
 * makes a fresh key and a certificate signed by that root, shaped by Options, and writes the key,
 * certificate and PKCS#12 files named after the signer. A failure is kept in m_error; once it is
 * set, isValid() is false and every later issue() returns an empty Signer.
 */
#include "testcertificates.h"

#include <QFile>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// Owns the root's OpenSSL key and certificate and frees both together; the free functions accept
// the null pointers a failed constructor leaves.
struct TestCertificates::Root
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    ~Root()
    {
        EVP_PKEY_free(key);
        X509_free(certificate);
    }
};

namespace {

EVP_PKEY* newKey(bool ellipticCurve)
{
    // Either a P-256 EC key or a 2048-bit RSA key, generated with OpenSSL's defaults.
    return ellipticCurve ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")
                         : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    // The context names both issuer and subject, so that "hash" and "keyid" values read the right
    // certificate's key.
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    // A value OpenSSL cannot parse yields no extension, and nothing is added.
    if (X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value)) {
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
}

X509* makeCertificate(EVP_PKEY* key, const QList<QPair<QString, QString>>& subject, X509* issuer,
                      EVP_PKEY* issuerKey, int fromDays, int toDays)
{
    X509* certificate = X509_new();
    // Version field 2 means X.509 v3, which extensions need.
    X509_set_version(certificate, 2);
    unsigned char serial[8];
    // The serial is 8 random bytes; clearing the top bit of the first keeps the DER integer
    // positive.
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // Validity is relative to now: fromDays -1 and toDays 365 give a certificate valid since
    // yesterday for a year.
    X509_time_adj_ex(X509_getm_notBefore(certificate), fromDays, 0, nullptr);
    X509_time_adj_ex(X509_getm_notAfter(certificate), toDays, 0, nullptr);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    for (const auto& [field, value] : subject) {
        const QByteArray utf8 = value.toUtf8();
        // Entries are appended in the list's order; length -1 reads the value up to its
        // terminating NUL.
        X509_NAME_add_entry_by_txt(name, field.toLatin1().constData(), MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(utf8.constData()), -1, -1,
                                   0);
    }
    // With no issuer the certificate is self-signed, with its own subject as issuer and its own
    // key for the signature.
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
    X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256());
    return certificate;
}

// qcStatements (1.3.6.1.5.5.7.1.3) with the one statement QcCompliance
// (0.4.0.1862.1.1), as qualified certificates carry it.
void addQcCompliance(X509* certificate)
{
    static const unsigned char statements[] = {0x30, 0x0a, 0x30, 0x08, 0x06, 0x06,
                                               0x04, 0x00, 0x8e, 0x46, 0x01, 0x01};
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(value, statements, sizeof statements);
    if (X509_EXTENSION* extension =
            X509_EXTENSION_create_by_NID(nullptr, NID_qcStatements, 0, value)) {
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    ASN1_OCTET_STRING_free(value);
}

// True only when the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Copies a memory BIO's contents and frees the BIO, so callers hand over ownership.
QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray bytes(data, int(size));
    BIO_free(bio);
    return bytes;
}

QByteArray pem(X509* certificate)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    return bioBytes(bio);
}

} // namespace

TestCertificates::TestCertificates() : m_root(new Root)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_root->key = newKey(false);
    m_root->certificate =
        makeCertificate(m_root->key,
                        {{QStringLiteral("C"), QStringLiteral("CZ")},
                         {QStringLiteral("O"), QStringLiteral("Zkušební autorita")},
                         {QStringLiteral("CN"), QStringLiteral("Zkušební kořen")}},
                        nullptr, nullptr, -1, 3650);
    // The extensions go before the signature: sign again after adding them.
    addExtension(m_root->certificate, m_root->certificate, NID_basic_constraints,
                 "critical,CA:TRUE");
    addExtension(m_root->certificate, m_root->certificate, NID_key_usage,
                 "critical,keyCertSign,cRLSign");
    // The root's subject key identifier is what "keyid" in issue() copies into each signer's
    // authority key identifier.
    addExtension(m_root->certificate, m_root->certificate, NID_subject_key_identifier, "hash");
    X509_sign(m_root->certificate, m_root->key, EVP_sha256());
    if (!writeFile(rootCertificate(), pem(m_root->certificate)))
        m_error = QStringLiteral("the root certificate could not be written");
}

TestCertificates::~TestCertificates()
{
    delete m_root;
}

TestCertificates::Signer TestCertificates::issue(const QString& name, const Options& options)
{
    // Once an earlier failure has set m_error, nothing more is made.
    if (!isValid())
        return {};
    EVP_PKEY* key = newKey(options.ellipticCurve);
    // Signed by the root here, and signed again below once the extensions are in.
    X509* certificate = makeCertificate(key, options.subject, m_root->certificate, m_root->key,
                                        options.validFromDays, options.validToDays);
    addExtension(certificate, m_root->certificate, NID_basic_constraints, "CA:FALSE");
    addExtension(certificate, m_root->certificate, NID_subject_key_identifier, "hash");
    addExtension(certificate, m_root->certificate, NID_authority_key_identifier, "keyid");
    if (options.keyUsage) {
        QStringList bits;
        const char* names[] = {"digitalSignature", "nonRepudiation", "keyEncipherment",
                               "dataEncipherment", "keyAgreement",   "keyCertSign",
                               "cRLSign"};
        // Bit 0 maps to 0x80 (digitalSignature) and bit 6 to 0x02 (cRLSign), so the default 0xC0
        // gives "critical,digitalSignature,nonRepudiation". Bits below 0x02 are not read.
        for (int bit = 0; bit < 7; ++bit)
            if (options.keyUsage & (0x80 >> bit))
                bits << QLatin1String(names[bit]);
        addExtension(certificate, m_root->certificate, NID_key_usage,
                     ("critical," + bits.join(u',').toLatin1()).constData());
    }
    // Each choice but None adds one extended key usage extension.
    switch (options.timeStamping) {
    case TimeStamping::None:
        break;
    case TimeStamping::Critical:
        addExtension(certificate, m_root->certificate, NID_ext_key_usage, "critical,timeStamping");
        break;
    case TimeStamping::NotCritical:
        addExtension(certificate, m_root->certificate, NID_ext_key_usage, "timeStamping");
        break;
    case TimeStamping::OtherPurpose:
        addExtension(certificate, m_root->certificate, NID_ext_key_usage, "critical,codeSigning");
        break;
    }
    if (options.qualified)
        addQcCompliance(certificate);
    // The final signature, covering every extension added above.
    X509_sign(certificate, m_root->key, EVP_sha256());

    Signer signer;
    const auto path = [&](const char* suffix) {
        return m_dir.filePath(name + QLatin1String(suffix));
    };
    // The paths are fixed here; the files are written only below.
    signer.key = path(".key");
    signer.keyDer = path(".key.der");
    signer.certificate = path(".pem");
    signer.certificateDer = path(".der");
    signer.p12 = path(".p12");
    signer.password = options.password;

    BIO* keyPem = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(keyPem, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO* keyDer = BIO_new(BIO_s_mem());
    // The DER key is unencrypted PKCS#8, since no cipher or password is passed.
    i2d_PKCS8PrivateKey_bio(keyDer, key, nullptr, nullptr, 0, nullptr, nullptr);
    unsigned char* der = nullptr;
    const int derSize = i2d_X509(certificate, &der);
    const QByteArray certificateDer(reinterpret_cast<const char*>(der), derSize);
    OPENSSL_free(der);

    // The stack only borrows the root certificate; sk_X509_free frees the stack, not the
    // certificate.
    STACK_OF(X509)* chain = sk_X509_new_null();
    sk_X509_push(chain, m_root->certificate);
    const QByteArray password = options.password.toUtf8();
    // Zero algorithm and iteration arguments leave OpenSSL's defaults, and name becomes the
    // friendly name. Without withKey the file holds certificates only.
    PKCS12* p12 = PKCS12_create(password.constData(), name.toUtf8().constData(),
                                options.withKey ? key : nullptr, certificate, chain, 0, 0, 0, 0, 0);
    sk_X509_free(chain);
    BIO* p12Bio = BIO_new(BIO_s_mem());
    const bool encoded = p12 && i2d_PKCS12_bio(p12Bio, p12) == 1;
    PKCS12_free(p12);

    // Writing stops at the first failure, and nothing is written when the PKCS#12 could not be
    // encoded.
    const bool written = encoded && writeFile(signer.key, bioBytes(keyPem)) &&
                         writeFile(signer.keyDer, bioBytes(keyDer)) &&
                         writeFile(signer.certificate, pem(certificate)) &&
                         writeFile(signer.certificateDer, certificateDer) &&
                         writeFile(signer.p12, bioBytes(p12Bio));
    // The key and certificate are freed on success and failure alike; the written files are what
    // the signer keeps.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!written) {
        // Setting m_error also makes the whole object invalid for later calls.
        m_error = QStringLiteral("the signer %1 could not be made").arg(name);
        return {};
    }
    return signer;
}
