#pragma once

#include <QtTest>

// A test that needs something this machine may lack (root, a tool, a
// service): skipped with the reason on a developer's machine, failed in CI
// (CI=true), which installs and starts everything, so CI never passes a test
// it did not run.
#define ZEMLAR_REQUIRE(condition, reason)                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(qPrintable(QString(reason)));                                                \
            QSKIP(qPrintable(QString(reason)));                                                    \
        }                                                                                          \
    } while (false)
