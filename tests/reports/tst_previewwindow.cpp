// The preview window TForm3: its strip of buttons, the zoom toggle, wheel
// scrolling, focus on mouse move, "Uložit PDF" and the printer set-up kept
// per report form.
#include "pdfexport.h"
#include "pdfname.h"
#include "pdfprobe.h"
#include "pdfsize.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "storedsettings.h"
#include "testfolder.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "zpmzsample.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Finds the window's push button by object name and returns null if there is none; most callers
// dereference it straight away.
QPushButton* button(const TForm3& window, const char* name)
{
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Sends the wheel event synchronously to the target, with only an angle delta and no pixel delta.
// In Qt, 120 is one ordinary notch, and the global position is derived from the local one.
void sendWheel(QWidget* target, QPoint at, QPoint angleDelta)
{
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The same vertical wheel event with Control held, which the zoom steps use.
void sendCtrlWheel(QWidget* target, QPoint at, int delta)
{
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A move with no button held, as when the mouse merely hovers.
void sendMouseMove(QWidget* target, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A preview window with a filled ZPMZ page attached, as after "Tisk" on the ZPMZ tab.
struct Previewing
{
    // Members are built in declaration order, so folder and dialogs exist before the window that
    // takes them, and the window exists before form2 and form4.
    Previewing()
        : window(dialogs, folder.programFolder()), form2(window), form4(window, StoredSettings())
    {
        // savePdfCancelledOrFailing later checks that this folder is still empty.
        QDir().mkpath(folder.file(QStringLiteral("Ulozene")));
        form2.fill(sampleZpmzInputs());
        form2.showPreview();
        // Keyboard focus needs the active window.
        window.activateWindow();
        // Records whether activation succeeded; the tests that need keyboard focus check this flag
        // first.
        active = QTest::qWaitForWindowActive(&window);
    }
    ReportPreview& preview() { return window.QRPreview1(); }
    // Mouse and wheel events are sent to the viewport, not to the preview widget itself.
    QWidget* viewport() { return window.QRPreview1().viewport(); }
    // A point on the grey to the left of the page.
    QPoint grey() { return {2, preview().pageRect().top() + 20}; }

    // Its program folder is handed to the window, and it holds the saved files and zr.ini.
    TestFolder folder;
    // Each test sets its expectations on this object, and the object answers the window's dialogs
    // from them.
    ScriptedDialogs dialogs;
    TForm3 window;
    bool active = false;
    TForm2 form2;
    TForm4 form4;
};

} // namespace

// Tests drive the window through its child widgets by object name and through events sent to the
// preview's viewport.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void stripHoldsTheButtons_data();
    void stripHoldsTheButtons();
    void opensFramelessAndMaximisedAt100Percent();
    void clicksOnTheGreyToggleTheZoom();
    void toggleCarriesOverToTheNextPreview();
    void wheelScrolls50PixelsWithoutLimits();
    void mouseMoveOverTheGreyGivesFocus();
    void pageIsPaintedAtTheCurrentZoom();
    void closeHidesAndKeepsThePage();
    void savePdfProposesNameInDocumentsFolder();
    void printToFileUsesThePlainName();
    void savePdfCancelledOrFailing_data();
    void savePdfCancelledOrFailing();
    void savePdfAsksAboveTheFilingLimit_data();
    void savePdfAsksAboveTheFilingLimit();
    void proposedPdfNames_data();
    void proposedPdfNames();
    void printerSetupIsKeptPerReportForm();
    void wholePageAfterWheelScrolling_data();
    void wholePageAfterWheelScrolling();
    void keysScrollAndClose_data();
    void keysScrollAndClose();
    void zoomSteps_data();
    void zoomSteps();
};

// Only the close button follows the width: it sits 79 pixels from the right edge, its 75 pixels
// plus 4, so 861 gives 782 and 1280 gives 1201.
void TestPreviewWindow::stripHoldsTheButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("closeLeft");
    QTest::newRow("861 pixels wide") << 861 << 782;
    QTest::newRow("wider window") << 1280 << 1201;
}

void TestPreviewWindow::stripHoldsTheButtons()
{
    QFETCH(int, width);
    QFETCH(int, closeLeft);
    ScriptedDialogs dialogs;
    TestFolder folder;
    TForm3 window(dialogs, folder.programFolder());
    window.resize(width, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* panel = window.findChild<QWidget*>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    // The strip spans the full width at a fixed 33 pixels high.
    QCOMPARE(panel->geometry(), QRect(0, 0, width, 33));
    // One pixel inside the strip is sampled for its fill colour.
    QCOMPARE(panel->grab().toImage().pixelColor(1, 1), QColor(251, 215, 89));

    // The buttons run left to right with 4-pixel gaps: 4 + 75 + 4 = 83 and 83 + 105 + 4 = 192. The
    // table's order is not their order on screen.
    const struct
    {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        {"BitBtn2", "Tisk", QRect(4, 4, 75, 25)},
        {"BitBtn3", "Nastavení tiskárny", QRect(83, 4, 105, 25)},
        {"BitBtn1", "Zavřít", QRect(closeLeft, 4, 75, 25)},
        {"Bitpdf", "Uložit PDF", QRect(192, 4, 85, 25)},
    };
    for (const auto& expected : buttons) {
        const QPushButton* b = button(window, expected.name);
        QVERIFY2(b, expected.name);
        QCOMPARE(b->text(), QString::fromUtf8(expected.caption));
        QCOMPARE(b->geometry(), expected.geometry);
    }
    // Only Tisk is checked for an icon.
    QVERIFY(!button(window, "BitBtn2")->icon().isNull());
    QVERIFY(window.findChild<ReportPreview*>(QStringLiteral("QRPreview1")));
}

void TestPreviewWindow::opensFramelessAndMaximisedAt100Percent()
{
    Previewing p;
    QVERIFY(p.window.isVisible());
    QVERIFY(p.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(p.window.windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(!p.window.isModal());
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::Percent);
    // At 100 percent a millimetre is the logical dpi divided by 25.4 mm per inch.
    QCOMPARE(p.preview().pixelsPerMm(), p.preview().logicalDpiX() / 25.4);
    // Page 1 from its top.
    QCOMPARE(p.preview().pageRect().top(), 10);
    // The toggle starts at tag 0.
    QCOMPARE(p.preview().tag(), 0);
}

// Each click on the grey flips the tag: from 0 it shows the whole page and sets 1, and from 1 it
// fits the page width and sets 0.
void TestPreviewWindow::clicksOnTheGreyToggleTheZoom()
{
    Previewing p;
    const QSize view = p.viewport()->size();

    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 1);
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::WholePage);
    const QRect whole = p.preview().pageRect();
    QVERIFY2(QRect(QPoint(), view).contains(whole), "the whole page is in view");

    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 0);
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::PageWidth);
    // Page width leaves a 10-pixel grey margin on each side, so the page is the view's width less
    // 20, within a pixel for rounding.
    QVERIFY(qAbs(p.preview().pageRect().width() - (view.width() - 20)) <= 1);

    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 1);
    // Whole page comes back to the very same rectangle, not one shifted by the page-width state
    // before it.
    QCOMPARE(p.preview().pageRect(), whole);

    // The page itself does not react to clicks.
    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, whole.center());
    QCOMPARE(p.preview().tag(), 1);
    QCOMPARE(p.preview().pageRect(), whole);

    // A tag the toggle does not know leaves everything as it is.
    p.preview().setTag(7);
    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 7);
    // The zoom stays as it was, the whole page from the click before.
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::WholePage);
    VERIFY_DIALOGS(p.dialogs);
}

// The toggle's tag stays on the preview across prints, because form2 and form4 both show their
// pages in the same window.
void TestPreviewWindow::toggleCarriesOverToTheNextPreview()
{
    Previewing p;
    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 1);
    button(p.window, "BitBtn1")->click();
    QVERIFY(!p.window.isVisible());

    // A new print of another document: the preview shows its page, and the
    // next click goes on where the toggle stopped.
    p.form4.showPreview();
    QVERIFY(p.window.isVisible());
    // An A3 page proves that form4's page, not the ZPMZ one, is now attached.
    QCOMPARE(p.preview().QRPrinter()->page().setup().paper, Paper::A3);
    QCOMPARE(p.preview().tag(), 1);
    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().tag(), 0);
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::PageWidth);
}

// Every vertical wheel event moves the page by 50 pixels whatever its size, with the sign giving
// the direction: a negative delta moves the page up.
void TestPreviewWindow::wheelScrolls50PixelsWithoutLimits()
{
    Previewing p;
    QVERIFY(p.active);
    p.preview().setFocus();
    QVERIFY(p.preview().hasFocus());
    const QPoint at = p.grey();
    const int top = p.preview().pageRect().top();

    sendWheel(p.viewport(), at, {0, -120});
    QCOMPARE(p.preview().pageRect().top(), top - 50);
    // A small notch (a fine wheel or touchpad) is still one wheel event.
    sendWheel(p.viewport(), at, {0, -15});
    QCOMPARE(p.preview().pageRect().top(), top - 100);
    sendWheel(p.viewport(), at, {0, 120});
    QCOMPARE(p.preview().pageRect().top(), top - 50);
    // Sideways turns do not scroll.
    sendWheel(p.viewport(), at, {-120, 0});
    QCOMPARE(p.preview().pageRect().top(), top - 50);

    // On past the end of the page: grey shows below it, and each notch
    // back brings it 50 pixels down again.
    const int notches = (p.preview().pageRect().height() + p.viewport()->height()) / 50 + 2;
    for (int i = 0; i < notches; ++i)
        sendWheel(p.viewport(), at, {0, -120});
    // Nothing clamps the scroll: the 50 from before the loop plus 50 for each notch.
    QCOMPARE(p.preview().pageRect().top(), top - 50 - notches * 50);
    QVERIFY(p.preview().pageRect().bottom() < p.viewport()->height());
    sendWheel(p.viewport(), at, {0, 120});
    QCOMPARE(p.preview().pageRect().top(), top - notches * 50);

    // Without the keyboard focus the wheel does nothing here.
    button(p.window, "BitBtn2")->setFocus();
    const int before = p.preview().pageRect().top();
    sendWheel(p.viewport(), at, {0, -120});
    QCOMPARE(p.preview().pageRect().top(), before);
}

// Hovering gives the preview focus only over the grey, so the wheel then works without a click
// first.
void TestPreviewWindow::mouseMoveOverTheGreyGivesFocus()
{
    Previewing p;
    QVERIFY(p.active);
    button(p.window, "BitBtn3")->setFocus();
    QVERIFY(!p.preview().hasFocus());

    sendMouseMove(p.viewport(), p.preview().pageRect().center());
    QVERIFY2(!p.preview().hasFocus(), "moving over the page itself changes nothing");

    sendMouseMove(p.viewport(), p.grey());
    QVERIFY(p.preview().hasFocus());
    const int top = p.preview().pageRect().top();
    // The focus gained by hovering is enough for the wheel to scroll.
    sendWheel(p.viewport(), p.grey(), {0, -120});
    QCOMPARE(p.preview().pageRect().top(), top - 50);
}

// The header's border is found at its paper position in millimetres, scaled by the current pixels
// per millimetre, so the same point is checked at both zooms.
void TestPreviewWindow::pageIsPaintedAtTheCurrentZoom()
{
    Previewing p;
    for (const int percent : {100, 250}) {
        p.preview().setZoomPercent(percent);
        const QImage shown = p.viewport()->grab().toImage();
        const double perMm = p.preview().pixelsPerMm();
        const QRect page = p.preview().pageRect();
        // The middle of the header's 0.7 mm left border (paper x 10.35 mm),
        // halfway between the frame's top and the logo.
        const QPoint border(page.left() + qRound(10.35 * perMm), page.top() + qRound(27 * perMm));
        const QColor seen = shown.pixelColor(border);
        // Low red and green accept the dark border without pinning its exact colour.
        QVERIFY2(seen.red() < 110 && seen.green() < 110,
                 qPrintable(QStringLiteral("%1 %: %2").arg(percent).arg(seen.name())));
        // Paper 3 mm left of the border is white.
        QCOMPARE(shown.pixelColor(border - QPoint(qRound(3 * perMm), 0)), QColor(Qt::white));
    }
}

void TestPreviewWindow::closeHidesAndKeepsThePage()
{
    Previewing p;
    // The attached page is remembered so it can be compared after closing.
    const auto attached = p.preview().QRPrinter();
    button(p.window, "BitBtn1")->click();
    QVERIFY(!p.window.isVisible());
    QCOMPARE(p.preview().QRPrinter(), attached);
    // The form's own page keeps the record number filled in from the sample inputs.
    QCOMPARE(p.form2.QuickRep1.page().label(QStringLiteral("QRLabelcgp")).caption,
             QStringLiteral("320/857/2007"));
    VERIFY_DIALOGS(p.dialogs);
}

// A home of the test's own, with a documents folder in it.
struct TestHome
{
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    TestHome()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
    }
    // XDG_CONFIG_HOME is put back only if it was set before. The temporary home is removed after
    // this body, once HOME points back.
    ~TestHome()
    {
        qputenv("HOME", oldHome);
        if (!oldConfig.isNull())
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString documents() const { return home.filePath(QStringLiteral("Documents")); }
};

// TestHome is declared before Previewing, so HOME is redirected before the window exists and
// restored only after the window is gone.
void TestPreviewWindow::savePdfProposesNameInDocumentsFolder()
{
    TestHome home;
    Previewing p;
    // Named by the job's territory code and record number.
    const QString name = QStringLiteral("639835_ZPMZ_00427_titulni_list.pdf");
    const QString target = home.documents() + u'/' + name;
    // The save dialog is answered with this full path.
    p.dialogs.expectSaveFile(target);
    button(p.window, "Bitpdf")->click();
    VERIFY_DIALOGS(p.dialogs);

    // Each save dialog the window opened is recorded with the title, folder, name and filters it
    // offered.
    QCOMPARE(p.dialogs.fileRequests.size(), 1);
    const Dialogs::FileRequest& request = p.dialogs.fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("Uložit PDF"));
    QCOMPARE(request.directory, home.documents());
    QCOMPARE(request.fileName, name);
    QCOMPARE(request.filters, QStringList{QStringLiteral("*.pdf")});

    const PdfProbe pdf(target);
    QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
    QVERIFY(pdf.allText().contains(QStringLiteral("ZÁZNAM PODROBNÉHO MĚŘENÍ ZMĚN")));
    // The text found at this paper position, in millimetres, must be the record number.
    QCOMPARE(pdf.lineAt(13.4, 57.1), QStringLiteral("320/857/2007"));

    // The folder saved to is proposed next time, also after a restart (zr.ini).
    QDir().mkpath(p.folder.file(QStringLiteral("odevzdani")));
    const QString elsewhere = p.folder.file(QStringLiteral("odevzdani/") + name);
    p.dialogs.expectSaveFile(elsewhere);
    button(p.window, "Bitpdf")->click();
    // An empty answer cancels; this click only shows which folder is proposed after the save
    // elsewhere.
    p.dialogs.expectSaveFile(QString());
    button(p.window, "Bitpdf")->click();
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(QFileInfo::exists(elsewhere));
    QCOMPARE(p.dialogs.fileRequests.last().directory, p.folder.file(QStringLiteral("odevzdani")));
    // The remembered folder is stored under SlozkaPDF in zr.ini in the program folder.
    QVERIFY(p.folder.read(QStringLiteral("zr.ini")).contains("SlozkaPDF="));
    // A remembered folder that is gone: the documents folder again; without
    // one, the home folder.
    QVERIFY(QDir(p.folder.file(QStringLiteral("odevzdani"))).removeRecursively());
    p.dialogs.expectSaveFile(QString());
    button(p.window, "Bitpdf")->click();
    QCOMPARE(p.dialogs.fileRequests.last().directory, home.documents());
    // With no documents folder at all, the proposal falls back to the home folder itself.
    QVERIFY(QDir(home.documents()).removeRecursively());
    p.dialogs.expectSaveFile(QString());
    button(p.window, "Bitpdf")->click();
    QCOMPARE(p.dialogs.fileRequests.last().directory, home.home.path());
    VERIFY_DIALOGS(p.dialogs);
}

// "Tisk do souboru (PDF)" in the printer set-up proposes the plain name in the
// documents folder, and printing to that file writes the same PDF as
// "Uložit PDF".
void TestPreviewWindow::printToFileUsesThePlainName()
{
    TestHome home;
    Previewing p;
    const QString name = QStringLiteral("639835_ZPMZ_00427_titulni_list.pdf");
    QString proposed;
    // The script reads the file name the printer set-up dialog proposes, then leaves the printer
    // as if printing to that PDF file had been chosen.
    p.dialogs.expectModal([&proposed](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        // Without the field the dialog is rejected, proposed stays empty and the comparison below
        // fails.
        if (!field)
            return int(QDialog::Rejected);
        proposed = field->text();
        dialog.accept();
        // What the dialog leaves when "Tisk do souboru (PDF)" was chosen with that name.
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(proposed);
        return dialog.result();
    });
    button(p.window, "BitBtn3")->click();
    QCOMPARE(proposed, home.documents() + u'/' + name);

    // Tisk prints to the file the printer set-up left behind.
    button(p.window, "BitBtn2")->click();
    VERIFY_DIALOGS(p.dialogs);
    const PdfProbe pdf(proposed);
    QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
    QCOMPARE(pdf.lineAt(13.4, 57.1), QStringLiteral("320/857/2007"));
    QFile file(proposed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8).startsWith("%PDF-1.7"));

    // A file that cannot be written is said so, not taken for a print.
    const QString nowhere = home.documents() + QStringLiteral("/smazana/") + name;
    // A folder that does not exist under the documents folder.
    p.window.QRPreview1().QRPrinter()->settings().printer().setOutputFileName(nowhere);
    p.dialogs.expectPrefix(
        Dialogs::Kind::Error,
        QStringLiteral("PDF se nepodařilo uložit do souboru „%1“.\n").arg(nowhere));
    button(p.window, "BitBtn2")->click();
    VERIFY_DIALOGS(p.dialogs);
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestPreviewWindow::savePdfCancelledOrFailing_data()
{
    // Rows answer either with a path under the program folder or with an empty string, which
    // cancels.
    QTest::addColumn<QString>("answer"); // relative to the program folder; empty = cancel
    QTest::addColumn<QString>("error");  // start of the expected error box
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("folder missing") << "chybi/slozka/ZPMZ.pdf"
                                    << "PDF se nepodařilo uložit do souboru";
}

// Neither cancelling nor failing may leave a PDF in the program folder or anything in Ulozene.
void TestPreviewWindow::savePdfCancelledOrFailing()
{
    QFETCH(QString, answer);
    QFETCH(QString, error);
    Previewing p;
    p.dialogs.expectSaveFile(answer.isEmpty() ? QString() : p.folder.file(answer));
    if (!error.isEmpty())
        p.dialogs.expectPrefix(Dialogs::Kind::Error, error);
    button(p.window, "Bitpdf")->click();
    VERIFY_DIALOGS(p.dialogs);
    const QStringList left =
        QDir(p.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    QVERIFY(QDir(p.folder.file(QStringLiteral("Ulozene"))).isEmpty());
}

// Rows with 10 000 bytes expect the question, so the sample ZPMZ page must be larger than 10 kB.
void TestPreviewWindow::savePdfAsksAboveTheFilingLimit_data()
{
    QTest::addColumn<qint64>("limit"); // bytes a page
    QTest::addColumn<int>("answer");   // -1: no question expected
    QTest::addColumn<bool>("written");
    QTest::newRow("within the filing's limit") << PdfSize::filingLimit << -1 << true;
    QTest::newRow("over the limit, no") << qint64(10'000) << int(Dialogs::Button::No) << false;
    QTest::newRow("over the limit, yes") << qint64(10'000) << int(Dialogs::Button::Yes) << true;
}

// "Uložit PDF" of a page larger than the limit asks first; "Ne", the default,
// leaves an older file under the name as it was.
void TestPreviewWindow::savePdfAsksAboveTheFilingLimit()
{
    QFETCH(qint64, limit);
    QFETCH(int, answer);
    QFETCH(bool, written);
    Previewing p;
    // Replaces the window's limit for this test only.
    p.window.setFilingLimit(limit);
    // Written first so that answering No can be shown to leave it byte for byte.
    const QByteArray older = "%PDF-1.7 the older file";
    p.folder.write(QStringLiteral("ZPMZ.pdf"), older);
    // The page as it will be saved: its size, in kB, is what the question names.
    const qsizetype size = p.preview().QRPrinter()->makePdf().bytes.size();
    p.dialogs.expectSaveFile(p.folder.file(QStringLiteral("ZPMZ.pdf")));
    // An answer of -1 means no confirmation is expected.
    if (answer >= 0)
        p.dialogs.expect(Dialogs::Kind::Confirmation,
                         QStringLiteral("Soubor bude mít %1 kB na stránku; podatelna přijímá "
                                        "nejvýše 10 kB na stránku. Přesto uložit?")
                             .arg((size + 999) / 1000),
                         Dialogs::Button(answer), {Dialogs::Button::Yes, Dialogs::Button::No},
                         Dialogs::Button::No);
    button(p.window, "Bitpdf")->click();
    VERIFY_DIALOGS(p.dialogs);
    const QByteArray saved = p.folder.read(QStringLiteral("ZPMZ.pdf"));
    if (written) {
        QVERIFY(saved.startsWith("%PDF-1.7"));
        QCOMPARE(saved.size(), size);
    } else {
        QCOMPARE(saved, older);
    }
    // Nothing else was left beside it.
    QCOMPARE(
        QDir(p.folder.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("ZPMZ.pdf")});
}

// With all six code boxes digits and some record digits, the name is the code, ZPMZ, the
// five-digit record and the suffix. Otherwise it is the title made plain.
void TestPreviewWindow::proposedPdfNames_data()
{
    QTest::addColumn<QStringList>("code");   // the six boxes of the territory code
    QTest::addColumn<QStringList>("record"); // the five boxes of the record number
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    const QStringList code{"7", "2", "7", "5", "9", "8"};
    const QStringList record{"0", "0", "4", "5", "2"};
    QTest::newRow("filled job") << code << record << "Zadost GP 320-857/2007"
                                << "727598_ZPMZ_00452_zadost.pdf";
    // Blank or space-only record boxes count as zeros: " ", "", 4, 5, 2 gives 00452, and the title
    // is not used.
    QTest::newRow("record number with blank boxes")
        << code << QStringList{" ", "", "4", "5", "2"} << "Zadost GP 1/2026"
        << "727598_ZPMZ_00452_zadost.pdf";
    // One empty code box is enough to fall back to the title: spaces become underscores and the
    // slash becomes a hyphen.
    QTest::newRow("territory code missing: the title, plain")
        << QStringList{"7", "2", "", "5", "9", "8"} << record << "Zadost GP 320-857/2007"
        << "Zadost_GP_320-857-2007.pdf";
    QTest::newRow("no record number: the title, plain")
        << code << QStringList{"", "", "", "", ""} << "Zadost GP 12/2021"
        << "Zadost_GP_12-2021.pdf";
    QTest::newRow("a letter in the code box: the title, plain")
        << QStringList{"7", "2", "x", "5", "9", "8"} << record << "Zadost GP 1"
        << "Zadost_GP_1.pdf";
    // Diacritics are dropped, so Žďár becomes Zdar and ř becomes r, and both ':' and '/' become
    // '-'.
    QTest::newRow("diacritics in the GP number")
        << QStringList{} << QStringList{} << "Zadost GP Žďár 12/ř:2021"
        << "Zadost_GP_Zdar_12-r-2021.pdf";
    // A backslash and the double quotes each become '-', giving ZPMZ_12-2020_-a-.
    QTest::newRow("Windows separators and quotes")
        << QStringList{} << QStringList{} << "ZPMZ 12\\2020 \"a\""
        << "ZPMZ_12-2020_-a-.pdf";
    // With no usable numbers and no title, the name is tisk.pdf.
    QTest::newRow("no title") << QStringList{} << QStringList{} << ""
                              << "tisk.pdf";
}

void TestPreviewWindow::proposedPdfNames()
{
    QFETCH(QStringList, code);
    QFETCH(QStringList, record);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    // Rows with empty lists leave every box as JobNumbers starts it.
    JobNumbers numbers;
    for (int i = 0; i < code.size(); ++i)
        numbers.territoryCode[std::size_t(i)] = code[i];
    for (int i = 0; i < record.size(); ++i)
        numbers.recordNumber[std::size_t(i)] = record[i];
    const QString proposed = proposedPdfName(numbers, QStringLiteral("zadost"), title);
    QCOMPARE(proposed, fileName);
    // Whatever the input, the name holds only ASCII letters, digits, underscore, dot and hyphen.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    QVERIFY(plain.match(proposed).hasMatch());
}

void TestPreviewWindow::printerSetupIsKeptPerReportForm()
{
    Previewing p;
    // Builds a dialog script that sets the copies box and then accepts or rejects, answering with
    // the dialog's result.
    const auto chooseCopies = [](int copies, int result) {
        return [copies, result](QDialog& dialog) {
            auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
            // Without a copies box the dialog is rejected unchanged.
            if (!spin)
                return int(QDialog::Rejected);
            spin->setValue(copies);
            if (result == QDialog::Accepted)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        };
    };
    // OK keeps the choice for the ZPMZ report form.
    p.dialogs.expectModal(chooseCopies(3, QDialog::Accepted));
    button(p.window, "BitBtn3")->click();
    // After OK, the copy count is held by form2's own report settings.
    QCOMPARE(p.form2.QuickRep1.printerSettings()->printer().copyCount(), 3);

    // Cancel changes nothing.
    p.dialogs.expectModal(chooseCopies(5, QDialog::Rejected));
    button(p.window, "BitBtn3")->click();
    QCOMPARE(p.form2.QuickRep1.printerSettings()->printer().copyCount(), 3);

    // Another report form has its own settings, still at one copy.
    p.form4.showPreview();
    int seenCopies = 0;
    // This script only reads the copies shown and rejects, so it changes nothing; it assumes the
    // copies box exists.
    p.dialogs.expectModal([&](QDialog& dialog) {
        seenCopies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->value();
        dialog.reject();
        return dialog.result();
    });
    button(p.window, "BitBtn3")->click();
    QCOMPARE(seenCopies, 1);
    QCOMPARE(p.form4.QuickRep1.printerSettings()->printer().copyCount(), 1);

    // Back to the ZPMZ page in the same run: its three copies are still there.
    p.form2.showPreview();
    p.dialogs.expectModal([&](QDialog& dialog) {
        seenCopies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->value();
        dialog.reject();
        return dialog.result();
    });
    button(p.window, "BitBtn3")->click();
    QCOMPARE(seenCopies, 3);
    VERIFY_DIALOGS(p.dialogs);
}

void TestPreviewWindow::wholePageAfterWheelScrolling_data()
{
    // Negative notches scroll up past the top, positive ones down.
    QTest::addColumn<int>("notches"); // wheel notches down before the toggle (negative: up)
    QTest::addColumn<int>("clicks");  // clicks on the grey afterwards
    QTest::newRow("a little way down, whole page") << 3 << 1;
    QTest::newRow("past the bottom of the page, whole page") << 60 << 1;
    QTest::newRow("above the top of the page, whole page") << -8 << 1;
    // Scrolled before each of three clicks: whole page, then page width, then whole page again.
    QTest::newRow("down, whole page, scrolled again, width, whole page") << 5 << 3;
}

void TestPreviewWindow::wholePageAfterWheelScrolling()
{
    QFETCH(int, notches);
    QFETCH(int, clicks);
    Previewing p;
    QVERIFY(p.active);
    p.preview().setFocus();
    for (int click = 0; click < clicks; ++click) {
        // Down is a negative wheel delta, so positive notches send -120.
        for (int i = 0; i < std::abs(notches); ++i)
            sendWheel(p.viewport(), p.grey(), {0, notches > 0 ? -120 : 120});
        QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    }
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::WholePage);
    const QRect page = p.preview().pageRect();
    QVERIFY2(QRect(QPoint(), p.viewport()->size()).contains(page),
             qPrintable(QStringLiteral("page at %1,%2 %3x%4")
                            .arg(page.x())
                            .arg(page.y())
                            .arg(page.width())
                            .arg(page.height())));
    // The whole page always starts 10 pixels from the top, whatever the scroll before it.
    QCOMPARE(page.top(), 10);
    // And the page is really painted there: paper white in its middle.
    const QImage shown = p.viewport()->grab().toImage();
    // A point 5 pixels below the page's top, in its middle, is checked for paper white.
    QCOMPARE(shown.pixelColor(page.center().x(), page.top() + 5), QColor(Qt::white));
}

void TestPreviewWindow::keysScrollAndClose_data()
{
    // Each row starts a fresh window, so "Up after Down" means Up after the wheel's four notches
    // down.
    QTest::addColumn<QString>("focus"); // widget with the focus: a button or the area
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("dy"); // expected move of the page (negative: up)
    QTest::addColumn<int>("dx");

    QTest::newRow("Down on the area") << "QRPreview1" << int(Qt::Key_Down) << -50 << 0;
    QTest::newRow("Down on a button") << "BitBtn3" << int(Qt::Key_Down) << -50 << 0;
    QTest::newRow("Up after Down") << "QRPreview1" << int(Qt::Key_Up) << 50 << 0;
    // Right moves the page 50 pixels left, which the 300 percent zoom makes room for.
    QTest::newRow("Right") << "BitBtn2" << int(Qt::Key_Right) << 0 << -50;
    QTest::newRow("Page Down") << "QRPreview1" << int(Qt::Key_PageDown) << 0 << 0;
    QTest::newRow("Page Up") << "QRPreview1" << int(Qt::Key_PageUp) << 0 << 0;
    QTest::newRow("Home") << "BitBtn1" << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("End") << "QRPreview1" << int(Qt::Key_End) << 0 << 0;
    QTest::newRow("Esc closes") << "BitBtn2" << int(Qt::Key_Escape) << 0 << 0;
}

void TestPreviewWindow::keysScrollAndClose()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, dy);
    QFETCH(int, dx);
    Previewing p;
    QVERIFY(p.active);
    // Wide enough that the page can move sideways, and a little way down it.
    p.preview().setZoomPercent(300);
    p.preview().setFocus();
    // Four notches leave the page 200 pixels down, so Up and Page Up have somewhere to go.
    for (int i = 0; i < 4; ++i)
        sendWheel(p.viewport(), p.grey(), {0, -120});
    auto* target = p.window.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    const QRect before = p.preview().pageRect();
    const int view = p.viewport()->height();

    QTest::keyClick(target, Qt::Key(key));

    const QRect after = p.preview().pageRect();
    switch (key) {
    // Esc hides the window but keeps the attached page.
    case Qt::Key_Escape:
        QVERIFY(!p.window.isVisible());
        QVERIFY(p.preview().QRPrinter());
        return;
    // A page down moves by more than half the view and less than a whole one.
    case Qt::Key_PageDown:
        QVERIFY2(after.top() < before.top() - view / 2, "a page down");
        QVERIFY(after.top() > before.top() - view);
        break;
    case Qt::Key_PageUp:
        // From 200 pixels down, a page up is the top.
        QCOMPARE(after.top(), 10);
        break;
    case Qt::Key_Home:
        QCOMPARE(after.top(), 10);
        break;
    case Qt::Key_End:
        // The bottom of the page and its grey margin at the bottom of the view.
        QCOMPARE(after.bottom() + 1 + 10, view);
        break;
    default:
        QCOMPARE(after.top() - before.top(), dy);
        QCOMPARE(after.left() - before.left(), dx);
    }
    // Every key but Esc leaves the window open.
    QVERIFY(p.window.isVisible());
}

void TestPreviewWindow::zoomSteps_data()
{
    // Each plus or equals sign is Ctrl+Plus or Ctrl+Equal and each minus is Ctrl+Minus, while 'w'
    // followed by a sign is one Ctrl+wheel notch that way.
    QTest::addColumn<int>("start"); // percent; 0: the whole page
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("percent");

    QTest::newRow("Ctrl+plus from 100") << 100 << "+" << 125;
    QTest::newRow("Ctrl+minus twice from 100") << 100 << "--" << 67;
    QTest::newRow("Ctrl+wheel up") << 100 << "w+" << 125;
    QTest::newRow("Ctrl+wheel down") << 100 << "w-w-" << 67;
    // Steps go no further than 400 and 25, however many more are asked.
    QTest::newRow("stops at 400") << 300 << "+++" << 400;
    QTest::newRow("stops at 25") << 33 << "---" << 25;
    // From a percent between steps, plus goes to the next step above: 110 to 125.
    QTest::newRow("from a percent between steps") << 110 << "+" << 125;
    QTest::newRow("Ctrl+equals is plus too") << 100 << "=" << 125;
}

void TestPreviewWindow::zoomSteps()
{
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(int, percent);
    Previewing p;
    QVERIFY(p.active);
    p.preview().setZoomPercent(start);
    auto* caption = p.window.findChild<QLabel*>(QStringLiteral("LabelZoom"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Lupa: %1 %").arg(start));
    const int tag = p.preview().tag();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QChar step = steps.at(i);
        if (step == u'w') {
            // A 'w' takes the next character as its direction, so the loop skips over it.
            const QChar direction = steps.at(++i);
            sendCtrlWheel(p.viewport(), p.preview().pageRect().center(),
                          direction == u'+' ? 120 : -120);
        } else if (step == u'+') {
            QTest::keyClick(&p.window, Qt::Key_Plus, Qt::ControlModifier);
        } else if (step == u'=') {
            QTest::keyClick(&p.window, Qt::Key_Equal, Qt::ControlModifier);
        } else {
            QTest::keyClick(&p.window, Qt::Key_Minus, Qt::ControlModifier);
        }
    }
    QCOMPARE(p.preview().zoomPercent(), percent);
    // Pixels per millimetre scale with the percent: at 125, a quarter more than at 100.
    QCOMPARE(p.preview().pixelsPerMm(), percent / 100.0 * p.preview().logicalDpiX() / 25.4);
    QCOMPARE(caption->text(), QStringLiteral("Lupa: %1 %").arg(percent));
    // The toggle goes on as before.
    QCOMPARE(p.preview().tag(), tag);
    QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, p.grey());
    QCOMPARE(p.preview().zoomMode(), ReportPreview::ZoomMode::WholePage);
    QCOMPARE(caption->text(), QStringLiteral("Lupa: %1 %").arg(p.preview().zoomPercent()));
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
