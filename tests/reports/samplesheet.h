#pragma once

#include "reportpage.h"

#include <QImage>
#include <QString>

// Each printed document filled with its sample inputs, as its report form
// produces it: the page and the document's title.
enum class SampleDocument
{
    Zpmz,
    CoversA3,
    CoversA4,
    Application
};

struct SampleSheet
{
    ReportPage page;
    QString title;
};

// logo: the document's logo in place of the sample's own (null: the sample's).
SampleSheet sampleSheet(SampleDocument document, const QImage& logo = {});
