/*
 * Turns the version file's hex SHA-256 into 32 raw bytes and compares downloaded digests with
 * them.
 */
#include "expectedchecksum.h"

#include <QRegularExpression>

ExpectedChecksum ExpectedChecksum::sha256(const QString& hex)
{
    ExpectedChecksum checksum;
    checksum.m_named = true;
    // The whole trimmed text must match, so 63 or 65 digits leave the digest empty and no file is
    // accepted.
    static const QRegularExpression sha256Hex(QStringLiteral("\\A[0-9A-Fa-f]{64}\\z"));
    const QString trimmed = hex.trimmed();
    if (sha256Hex.match(trimmed).hasMatch())
        checksum.m_digest = QByteArray::fromHex(trimmed.toLatin1());
    return checksum;
}

bool ExpectedChecksum::accepts(const QByteArray& digest) const
{
    if (!m_named)
        return true;
    return !m_digest.isEmpty() && digest == m_digest;
}
