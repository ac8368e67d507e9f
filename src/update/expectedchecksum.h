#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 that the version file asks the downloaded installer to have,
// if it names one.
class ExpectedChecksum
{
public:
    // No checksum named: every file is accepted.
    ExpectedChecksum() = default;
    // A named checksum, hexadecimal in any letter case, blanks around it
    // ignored. A text that is no SHA-256 accepts no file at all.
    static ExpectedChecksum sha256(const QString& hex);

    bool isNamed() const { return m_named; }
    // Whether a file with this SHA-256 digest (32 raw bytes) may be kept.
    bool accepts(const QByteArray& digest) const;

private:
    bool m_named = false;
    QByteArray m_digest; // empty when the named text was no SHA-256
};
