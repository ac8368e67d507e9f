#pragma once

#include "pdfsize.h"
#include "programfolder.h"

#include <QWidget>
#include <memory>

class Dialogs;
class ReportPreview;
class ReportPrinter;
class TimeStampSizes;

class QLabel;
class TimeStampPasswords;

namespace Ui {
class TForm3;
}

// The one preview window shared by every report form. It shows the page a
// report form hands over (ReportForm::showPreview attaches it to QRPreview1)
// and prints or saves that page. It lives for the whole run and is only hidden
// between previews, so the zoom toggle carries over from one preview to the next.
class TForm3 : public QWidget
{
    Q_OBJECT

public:
    TForm3(Dialogs& dialogs, const ProgramFolder& programFolder, QWidget* parent = nullptr);
    ~TForm3() override;

    ReportPreview& QRPreview1() const;

    // Shows the window maximised without a frame; not modal. A window that
    // is already showing stays as it is.
    void showPreviewWindow();

    // BitBtn2 "Tisk": prints the previewed report; without any printer it offers a PDF instead.
    void printReport();
    // BitBtn3 "Nastavení tiskárny": the print dialog for the previewed report.
    void setUpPrinter();
    // BitBtn1 "Zavřít" (also Esc): hides the window; the previewed pages stay attached.
    void closePreview();
    // Bitpdf "Uložit PDF": saves the previewed page as PDF/A in a file the user
    // chooses; a page larger than the office's filing takes only when the user agrees.
    void savePdf();
    // Bitpodpis "Podepsat a uložit PDF": as "Uložit PDF", signed with the
    // certificate chosen in the dialog "Podpis" before the file appears.
    void signAndSavePdf();
    // A click on the grey of QRPreview1: whole page or page width, by the preview area's tag.
    void toggleZoom();
    // The wheel turned down over QRPreview1: the view goes 50 pixels down the page.
    void scrollDown();
    // The wheel turned up over QRPreview1: the view goes 50 pixels up the page.
    void scrollUp();
    // The mouse moved over the grey of QRPreview1: it takes the focus, which the wheel needs.
    void focusPreview();

    // The zoom as shown beside the buttons, e.g. "Lupa: 100 %".
    QString zoomCaption() const;

    // The bytes a page may have before "Uložit PDF" and "Podepsat a uložit
    // PDF" ask whether to write it anyway; tests lower it.
    void setFilingLimit(qint64 bytesPerPage) { m_filingLimit = bytesPerPage; }

private:
    // "Uložit PDF" or a print to a file could not write path.
    void reportPdfNotSaved(const QString& path, const QString& reason);
    // The save dialog of "Uložit PDF", in the folder saved to last; empty when cancelled.
    QString askPdfPath(const ReportPrinter& printer, const QString& title);
    // The folder of a saved PDF becomes the one proposed next time.
    void rememberPdfFolder(const QString& path);
    void setUpKeys();
    void showZoom();

    std::unique_ptr<Ui::TForm3> m_ui;
    Dialogs& m_dialogs;
    ProgramFolder m_programFolder;
    QLabel* m_zoom = nullptr;
    // How large each time-stamp server's tokens are, learnt once per run.
    std::unique_ptr<TimeStampSizes> m_timeStampSizes;
    // A time-stamp password typed where no keyring answers, for the whole run.
    std::unique_ptr<TimeStampPasswords> m_timeStampPasswords;
    qint64 m_filingLimit = PdfSize::filingLimit;
};
