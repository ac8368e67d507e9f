/*
 * Exercises TokenSource against SoftHSM2 tokens that each test builds on the spot: listing the
 * signing certificates of every token present, opening one with a PIN, and refusing what cannot
 * sign with a typed SigningError. The JanOnToken fixture issues certificates and writes them to a
 * token. listAll and openToken turn a thrown SigningError into a refusal string, so one failure
 * ends one check. signatureProblem and cmsProblem then prove that an opened identity really signs,
 * with a raw signature and with a detached CMS signature checked against the root. initTestCase
 * skips the whole class when the tools are absent.
 */
#include "signingerror.h"
#include "testcertificates.h"
#include "tokenfixture.h"
#include "tokensource.h"

#include <QFile>
#include <QtTest>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <optional>

namespace {

// Label and PIN of the token every fixture makes; the label also appears inside the expected
// refusal messages of refusesWhatCannotSign and aWrongPinCanBeCorrected, so changing it means
// changing those strings too.
const QString label = QStringLiteral("Zkušební token");
const QString pin = QStringLiteral("4821-pin");
// The subject common name listsTheCertificatesOnAToken gives the signer and expects back as
// summary.holder, and the issuer name it expects on the listed certificate.
const QString holder = QStringLiteral("Jan Zeměměřič");
const QString rootName = QStringLiteral("Zkušební kořen");
// Raw CKA_ID bytes matching the hex text "a1" and "c0" that JanOnToken passes when it writes the
// signer and the root; find compares them byte for byte with TokenCertificate::id.
const QByteArray signerId = QByteArray::fromHex("a1");
const QByteArray rootId = QByteArray::fromHex("c0");

// Reads the whole file and parses it from memory as PEM or DER; an unopenable file or a failed
// parse gives an empty UniqueX509, which callers check before use.
UniqueX509 readCertificate(const QString& file, bool pem)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    BIO* bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
    X509* certificate =
        pem ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : d2i_X509_bio(bio, nullptr);
    BIO_free(bio);
    return UniqueX509(certificate);
}

// Matches on both token label and id, because two tokens may carry the same CKA_ID; returns a copy
// of the first match, or nothing.
std::optional<TokenCertificate> find(const QList<TokenCertificate>& all, const QString& token,
                                     const QByteArray& id)
{
    for (const TokenCertificate& certificate : all)
        if (certificate.tokenLabel == token && certificate.id == id)
            return certificate;
    return std::nullopt;
}

// The listing, or the refusal's message: a refusal fails one test instead
// of ending the run.
QList<TokenCertificate> listAll(QString* refusal)
{
    try {
        return TokenSource::certificates();
    } catch (const SigningError& error) {
        *refusal = error.message();
        return {};
    }
}

// Returns a default SigningIdentity on refusal, so callers check refusal before using it; refusal
// is not cleared on success, which is why a caller reusing it clears it between calls.
SigningIdentity openToken(const TokenCertificate& which, const QString& typed, QString* refusal)
{
    try {
        return TokenSource::open(which, typed);
    } catch (const SigningError& error) {
        *refusal = error.message();
        return {};
    }
}

// Drains the OpenSSL error queue oldest first and joins the texts with "; "; empty when the queue
// is empty, and the queue is left empty either way.
QString openSslErrors()
{
    QStringList errors;
    while (const unsigned long error = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(error, text, sizeof text);
        errors << QString::fromLatin1(text);
    }
    return errors.join(u"; ");
}

// Signs some bytes with the key and checks the signature with the
// certificate's public key; empty when it holds, the failure otherwise.
QString signatureProblem(const SigningIdentity& identity)
{
    // Called on a refused open too, where both members are empty; that case is reported instead of
    // being passed to OpenSSL.
    if (!identity.key || !identity.certificate)
        return QStringLiteral("no key or certificate");
    const QByteArray data = QByteArrayLiteral("Geometrický plán č. 1234-56/2024");
    const auto bytes = reinterpret_cast<const unsigned char*>(data.constData());
    using MdContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    const MdContext signing(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Two-call pattern: with a null buffer EVP_DigestSign only reports the largest signature size
    // in size; the second call writes the signature and sets size to its real length.
    size_t size = 0;
    if (EVP_DigestSignInit(signing.get(), nullptr, EVP_sha256(), nullptr, identity.key.get()) !=
            1 ||
        EVP_DigestSign(signing.get(), nullptr, &size, bytes, size_t(data.size())) != 1)
        return QStringLiteral("cannot sign: ") + openSslErrors();
    QByteArray signature(qsizetype(size), '\0');
    const auto signatureBytes = reinterpret_cast<unsigned char*>(signature.data());
    // For an EC key the DER signature can be shorter than the first size, so the buffer is not
    // shrunk but verification below uses the updated size.
    if (EVP_DigestSign(signing.get(), signatureBytes, &size, bytes, size_t(data.size())) != 1)
        return QStringLiteral("signing failed: ") + openSslErrors();
    // Verifies with the certificate's public key rather than the key object itself, so the check
    // holds only if the key opened from the token belongs to that certificate.
    const MdContext checking(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (EVP_DigestVerifyInit(checking.get(), nullptr, EVP_sha256(), nullptr,
                             X509_get0_pubkey(identity.certificate.get())) != 1 ||
        EVP_DigestVerify(checking.get(), signatureBytes, size, bytes, size_t(data.size())) != 1)
        return QStringLiteral("the signature does not verify: ") + openSslErrors();
    return {};
}

// Makes a detached CAdES signature of some bytes, as the program signs a
// page, and verifies it against the root; empty when it holds.
QString cmsProblem(const SigningIdentity& identity, X509* root)
{
    const QByteArray data = QByteArrayLiteral("%PDF-1.7 bytes of a signed page");
    BIO* content = BIO_new_mem_buf(data.constData(), int(data.size()));
    // No extra certificates are passed, so the CMS carries only the signer's certificate;
    // CMS_DETACHED leaves the content out, so verification must be given the same bytes again.
    CMS_ContentInfo* cms = CMS_sign(identity.certificate.get(), identity.key.get(), nullptr,
                                    content, CMS_DETACHED | CMS_BINARY | CMS_CADES);
    BIO_free(content);
    if (!cms)
        return QStringLiteral("CMS_sign failed: ") + openSslErrors();
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, root);
    // A fresh memory BIO over the same bytes, since the first one was freed after signing.
    content = BIO_new_mem_buf(data.constData(), int(data.size()));
    // No untrusted intermediates are given, so verification succeeds only if the store's root
    // issued the signer's certificate directly.
    const int verified = CMS_verify(cms, nullptr, store, content, nullptr, CMS_BINARY);
    BIO_free(content);
    X509_STORE_free(store);
    CMS_ContentInfo_free(cms);
    return verified == 1 ? QString() : QStringLiteral("CMS_verify failed: ") + openSslErrors();
}

// Jan's certificate under CKA_ID a1 on a token of its own, with the root
// under c0, as a surveyor's token arrives from the authority.
struct JanOnToken
{
    // Declared before signer on purpose: members are initialised in declaration order, and the
    // initialiser of signer calls certificates.issue.
    TestCertificates certificates;
    TestCertificates::Signer signer;
    SoftHsmToken token;

    explicit JanOnToken(const TestCertificates::Options& options = {}, bool withKey = true,
                        bool alwaysAuthenticate = false)
        : signer(certificates.issue(QStringLiteral("jan"), options))
    {
        // Each step runs only after the one before succeeded, and the root goes on only after the
        // signer; a failure leaves its message in certificates or token, where problem() finds it.
        // withKey false writes the certificate without its private key.
        if (signer.isValid() && token.addToken(label, pin) &&
            token.addSigner(label, pin, signer, QStringLiteral("a1"), QStringLiteral("jan"),
                            withKey, alwaysAuthenticate))
            token.addCaCertificate(label, pin, certificates.rootCertificate(), QStringLiteral("c0"),
                                   QStringLiteral("koren"));
    }
    // Certificate errors first, then token errors; empty when both are valid.
    QString problem() const
    {
        return !certificates.isValid() ? certificates.error()
               : !token.isValid()      ? token.error()
                                       : QString();
    }
};

} // namespace

class TestTokenSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTheCertificatesOnAToken_data();
    void listsTheCertificatesOnAToken();
    void listsAndOpensEveryTokenPresent();
    void noTokenPresent();
    void theRightPinGivesAKeyThatSigns_data();
    void theRightPinGivesAKeyThatSigns();
    void refusesWhatCannotSign_data();
    void refusesWhatCannotSign();
    void aWrongPinCanBeCorrected();
    void listingAgainKeepsAnOpenKeyUsable();
    void nothingStaysLoaded();
};

// A skip here skips every test of the class; when the environment variable CI is exactly "true",
// the missing tools fail the run instead.
void TestTokenSource::initTestCase()
{
    if (const QString missing = SoftHsmToken::missing(); !missing.isEmpty()) {
        const QString reason = QStringLiteral("token tests need SoftHSM2 and OpenSC, ") + missing;
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(reason));
        QSKIP(qPrintable(reason));
    }
}

void TestTokenSource::listsTheCertificatesOnAToken_data()
{
    QTest::addColumn<bool>("ellipticCurve");
    QTest::newRow("RSA") << false;
    QTest::newRow("EC P-256") << true;
}

void TestTokenSource::listsTheCertificatesOnAToken()
{
    QFETCH(bool, ellipticCurve);
    TestCertificates::Options options;
    options.subject = {{QStringLiteral("CN"), holder},
                       {QStringLiteral("O"), QStringLiteral("Geodezie Brno")}};
    options.ellipticCurve = ellipticCurve;
    // With 400 days of validity the checks below expect notBefore about one day before now and
    // notAfter 400 days after it, each within 3600 seconds, to allow for the time taken between
    // issuing and listing.
    options.validToDays = 400;
    const JanOnToken jan(options);
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    const QDateTime now = QDateTime::currentDateTimeUtc();

    QString refusal;
    const QList<TokenCertificate> all = listAll(&refusal);

    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const auto listed = find(all, label, signerId);
    QVERIFY(listed);
    // The listing must name the module it found the token in, since open() is given only this
    // listed entry to find the token again.
    QCOMPARE(listed->module, SoftHsmToken::modulePath());
    QVERIFY(!listed->tokenSerial.isEmpty());
    QCOMPARE(listed->summary.holder, holder);
    QCOMPARE(listed->summary.issuer, rootName);
    QVERIFY2(qAbs(listed->summary.notBefore.secsTo(now.addDays(-1))) < 3600,
             qPrintable(listed->summary.notBefore.toString(Qt::ISODate)));
    QVERIFY2(qAbs(listed->summary.notAfter.secsTo(now.addDays(400))) < 3600,
             qPrintable(listed->summary.notAfter.toString(Qt::ISODate)));
    // The root lies on the token too, but an authority's certificate signs
    // no document: it is not offered.
    QVERIFY(!find(all, label, rootId));
}

void TestTokenSource::listsAndOpensEveryTokenPresent()
{
    JanOnToken jan;
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    // A second token in the same module: SoftHSM2 puts it in a slot of its own.
    TestCertificates others;
    TestCertificates::Options evaOptions;
    evaOptions.subject = {{QStringLiteral("CN"), QStringLiteral("Eva Katastrální")}};
    const TestCertificates::Signer eva = others.issue(QStringLiteral("eva"), evaOptions);
    const QString cardLabel = QStringLiteral("Čipová karta");
    QVERIFY2(
        eva.isValid() && jan.token.addToken(cardLabel, pin) &&
            jan.token.addSigner(cardLabel, pin, eva, QStringLiteral("a1"), QStringLiteral("eva")),
        qPrintable(others.error() + jan.token.error()));

    QString refusal;
    const QList<TokenCertificate> all = listAll(&refusal);

    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const auto onToken = find(all, label, signerId);
    const auto onCard = find(all, cardLabel, signerId);
    QVERIFY(onToken && onCard);
    QCOMPARE(onToken->summary.holder, holder);
    QCOMPARE(onCard->summary.holder, QStringLiteral("Eva Katastrální"));
    // Labels differ, but the serial is what tells the two tokens apart when opening.
    QVERIFY(onToken->tokenSerial != onCard->tokenSerial);
    // Both certificates have the same CKA_ID: the token decides which is opened.
    for (const TokenCertificate& which : {*onToken, *onCard}) {
        // The same typed PIN is used for both, since both tokens were made with it.
        const SigningIdentity identity = openToken(which, pin, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        // Comparing holders proves the identity came from the token named in the listing, not the
        // first token that has CKA_ID a1.
        QCOMPARE(summarise(identity.certificate.get()).holder, which.summary.holder);
        const QString problem = signatureProblem(identity);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

void TestTokenSource::noTokenPresent()
{
    // SoftHSM2 still shows a slot for a token yet to be made: that is no token.
    const SoftHsmToken empty;
    // A SoftHsmToken with no addToken call: the module has a slot but no initialised token.
    QVERIFY2(empty.isValid(), qPrintable(empty.error()));

    try {
        const QList<TokenCertificate> all = TokenSource::certificates();
        // Reached only if certificates() returns instead of throwing; an empty list is not
        // accepted as the answer for no token.
        QFAIL("listed certificates without a token");
    } catch (const SigningError& error) {
        QCOMPARE(error.kind(), SigningError::Kind::NoToken);
        QCOMPARE(error.message(), QStringLiteral("Není připojen žádný token ani čipová karta."));
    }
}

void TestTokenSource::theRightPinGivesAKeyThatSigns_data()
{
    QTest::addColumn<bool>("ellipticCurve");
    // When false, the signer's certificate is written without its key, and the key is added later
    // under another ID.
    QTest::addColumn<bool>("pairedById");
    QTest::addColumn<bool>("alwaysAuthenticate");
    QTest::newRow("RSA") << false << true << false;
    QTest::newRow("EC P-256") << true << true << false;
    // Some tokens were filled without pairing IDs: the public key pairs them.
    QTest::newRow("RSA key under another ID") << false << false << false;
    // Qualified signature cards often want the PIN again at every signature:
    // the program answers with the PIN typed, never with a console prompt.
    QTest::newRow("RSA, PIN at every signature") << false << true << true;
    QTest::newRow("EC P-256, PIN at every signature") << true << true << true;
}

void TestTokenSource::theRightPinGivesAKeyThatSigns()
{
    QFETCH(bool, ellipticCurve);
    QFETCH(bool, pairedById);
    QFETCH(bool, alwaysAuthenticate);
    TestCertificates::Options options;
    options.ellipticCurve = ellipticCurve;
    // pairedById doubles as withKey: unpaired rows write the certificate alone and add its key at
    // b2 below.
    JanOnToken jan(options, pairedById, alwaysAuthenticate);
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    // Cards often hold a second, ordinary certificate of the holder with its
    // key: no CA, so not part of the chain, and not the key to sign with.
    // Without paired IDs, Jan's key lies between two others, so that neither
    // the first nor the last key found is the right one by chance.
    const TestCertificates::Signer second = jan.certificates.issue(QStringLiteral("jan-druhy"));
    const TestCertificates::Signer third = jan.certificates.issue(QStringLiteral("jan-treti"));
    // The || short-circuits: in the paired rows no addKey runs, and only the second certificate
    // with its own key at a3 is added.
    QVERIFY2(second.isValid() && third.isValid() &&
                 jan.token.addSigner(label, pin, second, QStringLiteral("a3"),
                                     QStringLiteral("jan-druhy")) &&
                 (pairedById || (jan.token.addKey(label, pin, jan.signer, QStringLiteral("b2"),
                                                  QStringLiteral("klic")) &&
                                 jan.token.addKey(label, pin, third, QStringLiteral("b4"),
                                                  QStringLiteral("klic-treti")))),
             qPrintable(jan.certificates.error() + jan.token.error()));
    QString refusal;
    const auto listed = find(listAll(&refusal), label, signerId);
    QVERIFY2(listed, qPrintable(refusal));
    // The signer's certificate is read as DER, the root as PEM, to compare them with what the
    // token gives back.
    const UniqueX509 expected = readCertificate(jan.signer.certificateDer, false);
    const UniqueX509 root = readCertificate(jan.certificates.rootCertificate(), true);
    QVERIFY(expected && root);

    const SigningIdentity identity = openToken(*listed, pin, &refusal);

    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY(identity.keeper);
    QVERIFY(identity.certificate);
    QCOMPARE(X509_cmp(identity.certificate.get(), expected.get()), 0);
    QVERIFY(identity.chain);
    // Exactly one chain entry, the root: the second certificate on the token is left out, and the
    // root is included although the listing does not offer it.
    QCOMPARE(sk_X509_num(identity.chain.get()), 1);
    QCOMPARE(X509_cmp(sk_X509_value(identity.chain.get(), 0), root.get()), 0);
    const QString problem = signatureProblem(identity);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString cms = cmsProblem(identity, root.get());
    QVERIFY2(cms.isEmpty(), qPrintable(cms));
}

void TestTokenSource::refusesWhatCannotSign_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<SigningError::Kind>("kind");
    QTest::addColumn<QString>("message");

    const QString wrongPin = QStringLiteral("PIN tokenu „Zkušební token“ není správný.");
    const QString noToken = QStringLiteral("Není připojen žádný token ani čipová karta.");
    // An empty PIN is expected to be refused with the same kind and message as a wrong one.
    QTest::newRow("wrong PIN") << QStringLiteral("wrong PIN") << SigningError::Kind::WrongPin
                               << wrongPin;
    QTest::newRow("no PIN") << QStringLiteral("no PIN") << SigningError::Kind::WrongPin << wrongPin;
    QTest::newRow("certificate without its key")
        << QStringLiteral("no key") << SigningError::Kind::NoPrivateKey
        << QStringLiteral("K certifikátu „Jan Zeměměřič“ není na tokenu soukromý klíč, nelze "
                          "jím podepsat.");
    QTest::newRow("certificate no longer there")
        << QStringLiteral("other certificate") << SigningError::Kind::NoCertificate
        << QStringLiteral("Certifikát „Jan Zeměměřič“ na tokenu „Zkušební token“ nebyl nalezen.");
    QTest::newRow("token pulled out")
        << QStringLiteral("token removed") << SigningError::Kind::NoToken << noToken;
    QTest::newRow("module uninstalled")
        << QStringLiteral("module removed") << SigningError::Kind::NoToken << noToken;
}

void TestTokenSource::refusesWhatCannotSign()
{
    QFETCH(QString, situation);
    QFETCH(SigningError::Kind, kind);
    QFETCH(QString, message);
    // Only the "no key" row writes the certificate without its private key; every other row
    // changes something after listing, below.
    JanOnToken jan({}, situation != QLatin1String("no key"));
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    QString refusal;
    auto listed = find(listAll(&refusal), label, signerId);
    QVERIFY2(listed, qPrintable(refusal));
    QString typed = pin;
    // Each row spoils one thing between listing and opening: the typed PIN, the listed id (a2 is
    // not on the token), the token itself, or the module path, here pointed at another file in the
    // token folder.
    if (situation == QLatin1String("wrong PIN"))
        typed = QStringLiteral("4821-pim");
    else if (situation == QLatin1String("no PIN"))
        typed.clear();
    else if (situation == QLatin1String("other certificate"))
        listed->id = QByteArray::fromHex("a2");
    else if (situation == QLatin1String("token removed"))
        QVERIFY2(jan.token.removeToken(label), qPrintable(jan.token.error()));
    else if (situation == QLatin1String("module removed"))
        listed->module = jan.token.tokenFolder() + QStringLiteral("/libzmizely.so");

    try {
        // Called directly rather than through openToken, so the kind of the error can be checked
        // too.
        const SigningIdentity identity = TokenSource::open(*listed, typed);
        QFAIL("opened the token");
    } catch (const SigningError& error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.message(), message);
    }
    // Nothing left in OpenSSL's error queue for the next signature to trip on.
    QCOMPARE(ERR_peek_error(), 0ul);
}

void TestTokenSource::aWrongPinCanBeCorrected()
{
    const JanOnToken jan;
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    QString refusal;
    const auto listed = find(listAll(&refusal), label, signerId);
    QVERIFY2(listed, qPrintable(refusal));

    // The refused identity is never used; the point is that a failed login leaves the same listed
    // entry openable with the right PIN.
    const SigningIdentity refused = openToken(*listed, QStringLiteral("0000"), &refusal);
    QCOMPARE(refusal, QStringLiteral("PIN tokenu „Zkušební token“ není správný."));
    refusal.clear();
    const SigningIdentity identity = openToken(*listed, pin, &refusal);

    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    const QString problem = signatureProblem(identity);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestTokenSource::listingAgainKeepsAnOpenKeyUsable()
{
    const JanOnToken jan;
    QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
    QString refusal;
    const auto listed = find(listAll(&refusal), label, signerId);
    QVERIFY2(listed, qPrintable(refusal));
    // The first identity stays alive while the tokens are listed and opened again.
    const SigningIdentity first = openToken(*listed, pin, &refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    // The dialog may list the tokens again, and open the same one again,
    // while a page is being signed.
    QVERIFY(find(listAll(&refusal), label, signerId));
    {
        // second is destroyed at the end of this block, so the check below shows that closing it
        // does not take the first key with it.
        const SigningIdentity second = openToken(*listed, pin, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        const QString problem = signatureProblem(second);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    const QString problem = signatureProblem(first);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestTokenSource::nothingStaysLoaded()
{
    // SoftHSM2 reads its configuration when the module starts: a module kept
    // loaded after listing or signing would still show the first token.
    QString refusal;
    {
        // The fixture and the opened identity are destroyed at the end of this block, before the
        // second token is made.
        const JanOnToken jan;
        QVERIFY2(jan.problem().isEmpty(), qPrintable(jan.problem()));
        const auto listed = find(listAll(&refusal), label, signerId);
        QVERIFY2(listed, qPrintable(refusal));
        const SigningIdentity identity = openToken(*listed, pin, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    }
    SoftHsmToken second;
    // A token with a different label and no certificates, so the first token's certificate can
    // appear only from a module still loaded with the old configuration.
    QVERIFY2(second.addToken(QStringLiteral("Druhý token"), pin), qPrintable(second.error()));

    const QList<TokenCertificate> all = listAll(&refusal);

    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY(!find(all, label, signerId));
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestTokenSource)
#include "tst_tokensource.moc"
