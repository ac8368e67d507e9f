#pragma once

#include <QString>

// The surveyor's authorisation number as Czech certificates carry it in the
// subject ("…, číslo autorizace: 1234" or "…číslo položky …: 1234"); empty
// when the subject carries none.
QString authorisationNumber(const QString& subject);
