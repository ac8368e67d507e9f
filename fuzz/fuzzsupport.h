#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the input as bytes, a folder of its own for
// the files it writes, and a way to end with a message when a property fails.
namespace Fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A fresh folder for this process, in memory where the system has one; the
// path ends with "/".
const QString& folder();
QString writeFile(const QString& name, const QByteArray& bytes);

// A property did not hold: says which and aborts, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = {});
inline void check(bool holds, const char* what, const QString& detail = {})
{
    if (!holds)
        fail(what, detail);
}

// A QApplication on the offscreen platform, made once, for targets that need
// widgets or pictures.
void ensureApplication();

} // namespace Fuzz
