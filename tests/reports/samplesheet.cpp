/*
 * Builds the report page and title of one printed document from its sample inputs. It creates that
 * document's form, fills it, and reads the page and title off the form's QuickRep1 before the form
 * goes out of scope. A null logo falls back to the sample's own logo for the ZPMZ and covers
 * documents; the application form takes no logo.
 */
#include "samplesheet.h"

#include "applicationsample.h"
#include "coverssample.h"
#include "storedsettings.h"
#include "tform2.h"
#include "tform4.h"
#include "tform5.h"
#include "tform8.h"
#include "zpmzsample.h"

#include <memory>

SampleSheet sampleSheet(SampleDocument document, const QImage& logo)
{
    switch (document) {
    case SampleDocument::Zpmz: {
        TForm2 form;
        ZpmzInputs in = sampleZpmzInputs();
        in.Imagelogo = logo.isNull() ? sampleLogo() : logo;
        form.fill(in);
        return {form.QuickRep1.page(), form.QuickRep1.title()};
    }
    case SampleDocument::CoversA3:
    case SampleDocument::CoversA4: {
        std::unique_ptr<CoversForm> form;
        if (document == SampleDocument::CoversA3)
            form = std::make_unique<TForm4>(StoredSettings());
        else
            form = std::make_unique<TForm8>();
        form->setLogo(logo.isNull() ? sampleCoversLogo() : logo);
        form->fill(sampleCoversInputs());
        return {form->QuickRep1.page(), form->QuickRep1.title()};
    }
    case SampleDocument::Application: {
        TForm5 form;
        form.fill(sampleApplicationInputs());
        return {form.QuickRep1.page(), form.QuickRep1.title()};
    }
    }
    // Reached only if document holds a value outside the enumerators; it gives an empty page and
    // title.
    return {ReportPage(), {}};
}
