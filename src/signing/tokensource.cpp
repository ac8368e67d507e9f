#include "tokensource.h"

#include "signingerror.h"

#include <QFile>
#include <QSet>

#include <libp11.h>
#include <p11-kit/p11-kit.h>
#include <p11-kit/pkcs11.h>

#include <openssl/err.h>
#include <openssl/ui.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>

namespace {

// p11-kit's own module: trust anchors for TLS, never a signer's key.
constexpr const char* trustModule = "p11-kit-trust";

// What libp11 left in OpenSSL's error queue after a failed call: the
// PKCS#11 return value (0 when the failure was not the module's) and the
// library's own words. The queue is emptied, so nothing stale is reported
// by whoever looks next.
struct Failure
{
    unsigned long ckr = 0;
    QString reason;
};

Failure takeFailure()
{
    Failure failure;
    // libp11 registers its error library lazily, so ask for the number now.
    const int pkcs11Library = ERR_LIB_PKCS11;
    while (const unsigned long error = ERR_get_error()) {
        if (ERR_GET_LIB(error) == pkcs11Library)
            failure.ckr = ERR_GET_REASON(error);
        char text[256];
        ERR_error_string_n(error, text, sizeof text);
        failure.reason = QString::fromUtf8(text);
    }
    return failure;
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// The longest PIN kept for keys that ask for it at every signature.
constexpr size_t maxPinLength = 256;

// Answers libp11's question for the PIN of a key that wants it at every
// signature (common on qualified signature cards) with the PIN the user
// typed, instead of a prompt on a console the program does not have.
int answerWithPin(UI* ui, UI_STRING* question)
{
    const UI_string_types type = UI_get_string_type(question);
    if (type != UIT_PROMPT && type != UIT_VERIFY)
        return 1;
    const auto* pin = static_cast<const char*>(UI_get0_user_data(ui));
    return pin && *pin && UI_set_result(ui, question, pin) == 0 ? 1 : 0;
}

QByteArray idOf(const unsigned char* id, size_t length)
{
    return QByteArray(reinterpret_cast<const char*>(id), qsizetype(length));
}

// One loaded module and its slots. While an identity holds it, listing and
// opening reuse it: a second context on the same module would close the
// slot's sessions and finalise the module under the first one's key.
class Module
{
public:
    // The module in use, or a newly loaded one; null when it cannot be loaded.
    static std::shared_ptr<Module> use(const QString& path)
    {
        static std::mutex mutex;
        static std::map<QString, std::weak_ptr<Module>> inUse;
        const std::lock_guard lock(mutex);
        // The slots stay as they were when it was loaded: PKCS11_update_slots
        // of libp11 0.4.12 crashes on a list it has filled before.
        if (std::shared_ptr<Module> module = inUse[path].lock())
            return module;
        auto module = std::make_shared<Module>();
        if (!module->m_context ||
            PKCS11_CTX_load(module->m_context, QFile::encodeName(path).constData()) != 0) {
            ERR_clear_error();
            return {};
        }
        module->m_loaded = true;
        if (PKCS11_enumerate_slots(module->m_context, &module->m_slots, &module->m_count) != 0) {
            ERR_clear_error();
            return {};
        }
        inUse[path] = module;
        return module;
    }

    Module() : m_context(PKCS11_CTX_new()), m_pin(new char[maxPinLength + 1]())
    {
        m_pinAnswer = UI_create_method("Zemlar PIN");
        UI_method_set_reader(m_pinAnswer, answerWithPin);
        if (m_context)
            PKCS11_set_ui_method(m_context, m_pinAnswer, m_pin.get());
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module()
    {
        for (PKCS11_SLOT& slot : tokenSlots())
            if (m_loggedIn.contains(PKCS11_get_slotid_from_slot(&slot)))
                PKCS11_logout(&slot);
        if (m_slots)
            PKCS11_release_all_slots(m_context, m_slots, m_count);
        if (m_loaded)
            PKCS11_CTX_unload(m_context);
        if (m_context)
            PKCS11_CTX_free(m_context);
        UI_destroy_method(m_pinAnswer);
        OPENSSL_cleanse(m_pin.get(), maxPinLength);
        ERR_clear_error();
    }

    std::span<PKCS11_SLOT> tokenSlots() const { return {m_slots, m_count}; }
    // Logged in for an identity: stays so until the last identity is gone.
    void keepLoggedIn(PKCS11_SLOT* slot) { m_loggedIn.insert(PKCS11_get_slotid_from_slot(slot)); }
    bool isLoggedIn(PKCS11_SLOT* slot) const
    {
        return m_loggedIn.contains(PKCS11_get_slotid_from_slot(slot));
    }
    // Kept, like libp11's own copy, while an identity lives, for keys that
    // ask for the PIN at every signature; wiped when the module goes.
    void keepPinForSignatures(const QByteArray& pin)
    {
        OPENSSL_cleanse(m_pin.get(), maxPinLength);
        if (size_t(pin.size()) <= maxPinLength)
            memcpy(m_pin.get(), pin.constData(), size_t(pin.size()));
    }

private:
    PKCS11_CTX* m_context = nullptr;
    bool m_loaded = false;
    PKCS11_SLOT* m_slots = nullptr;
    unsigned int m_count = 0;
    QSet<unsigned long> m_loggedIn;
    std::unique_ptr<char[]> m_pin;
    UI_METHOD* m_pinAnswer = nullptr;
};

// A token the user can use: a slot can hold an empty, never initialised one
// (SoftHSM always offers such a slot for a new token).
bool hasToken(const PKCS11_SLOT& slot)
{
    return slot.token && slot.token->initialized;
}

std::span<PKCS11_CERT> certificatesOn(PKCS11_TOKEN* token)
{
    PKCS11_CERT* certificates = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_certs(token, &certificates, &count) != 0) {
        ERR_clear_error();
        return {};
    }
    return {certificates, count};
}

std::span<PKCS11_KEY> privateKeysOn(PKCS11_TOKEN* token)
{
    PKCS11_KEY* keys = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_keys(token, &keys, &count) != 0) {
        ERR_clear_error();
        return {};
    }
    return {keys, count};
}

SigningError noToken()
{
    return {SigningError::Kind::NoToken,
            QStringLiteral("Není připojen žádný token ani čipová karta.")};
}

SigningError failed(const QString& tokenLabel, const QString& reason)
{
    return {SigningError::Kind::Failed,
            QStringLiteral("Token „%1“ nelze použít: %2").arg(tokenLabel, reason)};
}

void logIn(Module& module, PKCS11_SLOT* slot, const QString& pin)
{
    const QString label = text(slot->token->label);
    const auto locked = [&] {
        return SigningError(SigningError::Kind::TokenLocked,
                            QStringLiteral("Token „%1“ je zablokovaný: PIN byl zadán příliš "
                                           "mnohokrát chybně. Odblokujte ho nástrojem jeho "
                                           "vydavatele.")
                                .arg(label));
    };
    // Another identity from this token is alive, so the token is logged in
    // already: PKCS#11 knows one login per token and program, and a module
    // answers a second one without looking at the PIN.
    if (module.isLoggedIn(slot))
        return;
    if (slot->token->userPinLocked)
        throw locked();

    // A reader with its own keypad asks for the PIN itself. libp11 keeps a
    // copy of its own to log in again after a fork, wiped when the slots
    // are released with the last identity.
    QByteArray secret = slot->token->secureLogin ? QByteArray() : pin.toUtf8();
    const int result =
        PKCS11_login(slot, 0, slot->token->secureLogin ? nullptr : secret.constData());
    if (result == 0)
        module.keepPinForSignatures(secret);
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    if (result == 0) {
        module.keepLoggedIn(slot);
        return;
    }
    const Failure failure = takeFailure();
    switch (failure.ckr) {
    case CKR_PIN_INCORRECT:
    case CKR_PIN_INVALID:
    case CKR_PIN_LEN_RANGE:
        throw SigningError(SigningError::Kind::WrongPin,
                           QStringLiteral("PIN tokenu „%1“ není správný.").arg(label));
    case CKR_PIN_LOCKED:
        throw locked();
    case CKR_TOKEN_NOT_PRESENT:
    case CKR_DEVICE_REMOVED:
        throw noToken();
    default:
        throw failed(label, failure.reason);
    }
}

// The private key of the certificate: the one with the certificate's CKA_ID,
// as tokens pair them, or else the one whose public half is the certificate's.
UniqueEvpPkey privateKeyOf(PKCS11_TOKEN* token, X509* certificate, const QByteArray& id)
{
    const std::span<PKCS11_KEY> keys = privateKeysOn(token);
    for (PKCS11_KEY& key : keys)
        if (!id.isEmpty() && idOf(key.id, key.id_len) == id)
            return UniqueEvpPkey(PKCS11_get_private_key(&key));
    for (PKCS11_KEY& key : keys) {
        UniqueEvpPkey candidate(PKCS11_get_private_key(&key));
        if (candidate && EVP_PKEY_eq(X509_get0_pubkey(certificate), candidate.get()) == 1)
            return candidate;
    }
    ERR_clear_error();
    return {};
}

} // namespace

namespace TokenSource {

QStringList modules()
{
    QStringList paths;
    CK_FUNCTION_LIST** modules = p11_kit_modules_load(nullptr, 0);
    if (!modules)
        return paths;
    for (CK_FUNCTION_LIST** module = modules; *module; ++module) {
        char* name = p11_kit_module_get_name(*module);
        char* file = p11_kit_module_get_filename(*module);
        if (file && !(name && qstrcmp(name, trustModule) == 0))
            paths << QString::fromLocal8Bit(file);
        std::free(name);
        std::free(file);
    }
    p11_kit_modules_release(modules);
    return paths;
}

QList<TokenCertificate> certificates()
{
    const QStringList paths = modules();
    if (paths.isEmpty())
        throw SigningError(SigningError::Kind::NoModule,
                           QStringLiteral("V systému není zaregistrován žádný modul PKCS#11 "
                                          "pro tokeny a čipové karty (p11-kit)."));
    QList<TokenCertificate> found;
    bool anyToken = false;
    for (const QString& path : paths) {
        // A module that does not load (a reader's driver without its
        // service, say) must not hide the others.
        const std::shared_ptr<Module> module = Module::use(path);
        if (!module)
            continue;
        for (PKCS11_SLOT& slot : module->tokenSlots()) {
            if (!hasToken(slot))
                continue;
            anyToken = true;
            for (const PKCS11_CERT& certificate : certificatesOn(slot.token)) {
                // An authority's certificate on the card (the chain) signs
                // no document: only the holder's own are offered.
                if (!certificate.x509 || X509_check_ca(certificate.x509) > 0)
                    continue;
                found << TokenCertificate{path, text(slot.token->label), text(slot.token->serialnr),
                                          idOf(certificate.id, certificate.id_len),
                                          summarise(certificate.x509)};
            }
        }
    }
    if (!anyToken)
        throw noToken();
    return found;
}

SigningIdentity open(const TokenCertificate& which, const QString& pin)
{
    const std::shared_ptr<Module> module = Module::use(which.module);
    if (!module)
        throw noToken();
    PKCS11_SLOT* slot = nullptr;
    for (PKCS11_SLOT& candidate : module->tokenSlots())
        if (hasToken(candidate) && text(candidate.token->serialnr) == which.tokenSerial &&
            text(candidate.token->label) == which.tokenLabel) {
            slot = &candidate;
            break;
        }
    if (!slot)
        throw noToken();

    const std::span<PKCS11_CERT> onToken = certificatesOn(slot->token);
    const PKCS11_CERT* certificate = nullptr;
    for (const PKCS11_CERT& candidate : onToken)
        if (candidate.x509 && idOf(candidate.id, candidate.id_len) == which.id) {
            certificate = &candidate;
            break;
        }
    if (!certificate)
        throw SigningError(SigningError::Kind::NoCertificate,
                           QStringLiteral("Certifikát „%1“ na tokenu „%2“ nebyl nalezen.")
                               .arg(which.summary.holder, which.tokenLabel));

    // The certificates are libp11's, freed with the slots: take references.
    SigningIdentity identity;
    X509_up_ref(certificate->x509);
    identity.certificate.reset(certificate->x509);
    identity.chain.reset(sk_X509_new_null());
    for (const PKCS11_CERT& other : onToken)
        if (other.x509 && X509_cmp(other.x509, certificate->x509) != 0 &&
            X509_check_ca(other.x509) > 0) {
            X509_up_ref(other.x509);
            sk_X509_push(identity.chain.get(), other.x509);
        }

    logIn(*module, slot, pin);
    identity.key = privateKeyOf(slot->token, identity.certificate.get(), which.id);
    if (!identity.key)
        throw SigningError(SigningError::Kind::NoPrivateKey,
                           QStringLiteral("K certifikátu „%1“ není na tokenu soukromý klíč, "
                                          "nelze jím podepsat.")
                               .arg(summarise(identity.certificate.get()).holder));
    identity.keeper = module;
    return identity;
}

} // namespace TokenSource
