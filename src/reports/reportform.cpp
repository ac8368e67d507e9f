/*
 * Attaches a report form to the shared preview window and builds the credit-line label that every
 * page carries.
 */
#include "reportform.h"

#include "dialogs.h"
#include "reportpreview.h"
#include "tform3.h"
#include "version.h"

ReportForm::ReportForm(const PageSetup& setup, QObject* parent) : QObject(parent), QuickRep1(setup)
{
}

ReportForm::ReportForm(TForm3& previewWindow, const PageSetup& setup, QObject* parent)
    : ReportForm(setup, parent)
{
    setPreviewWindow(previewWindow);
}

void ReportForm::showPreview()
{
    previewWindow().showPreviewWindow();
    // The window is shown first and is then handed a fresh copy of QuickRep1's page, so later
    // edits to the form do not reach it.
    previewWindow().QRPreview1().setQRPrinter(QuickRep1.produce());
}

QString creditLineText()
{
    return creditLine();
}

TextLabel creditLineLabel(PointMm topLeft)
{
    TextLabel label;
    label.caption = creditLineText();
    label.geometry = {topLeft.x, topLeft.y, 0_mm, 0_mm};
    label.font = {QStringLiteral("Arial"), 5};
    label.transparent = false;
    return label;
}
