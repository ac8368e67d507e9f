#pragma once

#include <QByteArray>
#include <memory>

// An Ed25519 key pair made for one test, standing in for the maker's release
// key; never stored anywhere.
class ReleaseKey
{
public:
    ReleaseKey();
    ~ReleaseKey();
    ReleaseKey(const ReleaseKey&) = delete;
    ReleaseKey& operator=(const ReleaseKey&) = delete;

    // The public key's 32 raw bytes, as the program is built with them.
    QByteArray publicKey() const;
    // The 64-byte signature of data, as `openssl pkeyutl -sign -rawin` makes it.
    QByteArray sign(const QByteArray& data) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
