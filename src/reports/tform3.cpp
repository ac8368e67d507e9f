/*
 * Builds the preview window: a yellow button panel with print, printer setup, close, PDF and
 * signed-PDF buttons, a zoom caption and window-wide shortcuts, all acting on the preview area
 * QRPreview1. Printing, printer setup and "Uložit PDF" each fetch the current printer from
 * QRPreview1 and do nothing when none is attached. Saving and signing share askPdfPath, which
 * proposes the folder last saved to from the settings file, and rememberPdfFolder, which stores a
 * new folder only after a file was written. Every failed write reaches the user through
 * reportPdfNotSaved.
 */
#include "tform3.h"

#include <QGuiApplication>
#include <QScreen>

#include "commanderror.h"
#include "dialogs.h"
#include "fontfamilies.h"
#include "lightpalette.h"
#include "pdfexport.h"
#include "pdfname.h"
#include "pdfsize.h"
#include "reportpreview.h"
#include "settingsfile.h"
#include "signedpdf.h"
#include "signingcommand.h"
#include "timestamppasswords.h"
#include "ui_tform3.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QShortcut>

namespace {

// Pixels per wheel notch, whatever the system's own scroll setting.
constexpr int wheelStep = 50;

// The small printer beside "Tisk", drawn here so the window needs no image files.
QIcon printerIcon()
{
    // A 16 × 16 pixmap cleared to transparent, so only the drawn shapes show around the icon.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 8, 5); // paper going in
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(1, 6, 14, 6); // body
    painter.setBrush(Qt::white);
    painter.drawRect(4, 10, 8, 5); // paper coming out
    painter.setPen(QColor(0, 160, 0));
    // One green pixel near the right end of the body.
    painter.drawPoint(13, 8);
    return QIcon(pixmap);
}

} // namespace

TForm3::TForm3(Dialogs& dialogs, const ProgramFolder& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TForm3>()),
      m_dialogs(dialogs), m_programFolder(programFolder),
      m_timeStampPasswords(std::make_unique<TimeStampPasswords>())
{
    FontFamilies::keepInstalledFamily(*this);
    m_ui->setupUi(this);
    // The buttons' yellow panel keeps dark captions under a dark desktop theme.
    useLightPalette(*m_ui->Panel1, QColor(251, 215, 89));
    m_ui->BitBtn2->setIcon(printerIcon());
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TForm3::printReport);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TForm3::setUpPrinter);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TForm3::closePreview);
    connect(m_ui->Bitpdf, &QPushButton::clicked, this, &TForm3::savePdf);
    connect(m_ui->Bitpodpis, &QPushButton::clicked, this, &TForm3::signAndSavePdf);
    connect(m_ui->QRPreview1, &ReportPreview::backgroundClicked, this, &TForm3::toggleZoom);
    connect(m_ui->QRPreview1, &ReportPreview::wheelTurnedDown, this, &TForm3::scrollDown);
    connect(m_ui->QRPreview1, &ReportPreview::wheelTurnedUp, this, &TForm3::scrollUp);
    connect(m_ui->QRPreview1, &ReportPreview::mouseMovedOverBackground, this,
            &TForm3::focusPreview);

    // The zoom caption is made here, not in the form file: a child of Panel1, placed in the
    // panel's layout just after Bitpodpis.
    m_zoom = new QLabel(m_ui->Panel1);
    m_zoom->setObjectName(QStringLiteral("LabelZoom"));
    m_zoom->setToolTip(QStringLiteral("Ctrl + kolečko myši, Ctrl + plus / minus"));
    m_zoom->setContentsMargins(8, 0, 0, 0);
    m_ui->panelLayout->insertWidget(m_ui->panelLayout->indexOf(m_ui->Bitpodpis) + 1, m_zoom);
    connect(m_ui->QRPreview1, &ReportPreview::zoomChanged, this, &TForm3::showZoom);
    // Called once by hand so the caption shows the starting zoom before any zoomChanged arrives.
    showZoom();
    setUpKeys();
}

void TForm3::setUpKeys()
{
    ReportPreview* preview = m_ui->QRPreview1;
    // Each shortcut is a child of the window with WindowShortcut context, so it fires while the
    // window is active whichever child has the focus. The arrow keys reuse wheelStep, so a key
    // press scrolls as far as one wheel notch.
    const auto key = [this](const QKeySequence& sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(Qt::Key_Escape, [this] { closePreview(); });
    key(Qt::Key_PageDown, [preview] { preview->scrollPage(1); });
    key(Qt::Key_PageUp, [preview] { preview->scrollPage(-1); });
    key(Qt::Key_Down, [preview] { preview->scrollContentBy(wheelStep); });
    key(Qt::Key_Up, [preview] { preview->scrollContentBy(-wheelStep); });
    key(Qt::Key_Right, [preview] { preview->scrollSidewaysBy(wheelStep); });
    key(Qt::Key_Left, [preview] { preview->scrollSidewaysBy(-wheelStep); });
    key(Qt::Key_Home, [preview] { preview->scrollToTop(); });
    key(Qt::Key_End, [preview] { preview->scrollToBottom(); });
    // Keypad keys carry KeypadModifier, so the keypad plus and minus need their own sequences to
    // match; Ctrl+= also zooms in.
    for (const QKeySequence& in :
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))})
        key(in, [preview] { preview->zoomIn(); });
    for (const QKeySequence& out :
         {QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))})
        key(out, [preview] { preview->zoomOut(); });
}

QString TForm3::zoomCaption() const
{
    // For a zoomPercent of 100 this gives "Lupa: 100 %".
    return QStringLiteral("Lupa: %1 %").arg(m_ui->QRPreview1->zoomPercent());
}

void TForm3::showZoom()
{
    m_zoom->setText(zoomCaption());
}

TForm3::~TForm3() = default;

ReportPreview& TForm3::QRPreview1() const
{
    return *m_ui->QRPreview1;
}

void TForm3::showPreviewWindow()
{
    // Geometry and maximising are set only for a hidden window; a visible one keeps its size and
    // place but is still raised and activated.
    if (!isVisible()) {
        // Cover the screen even where no window manager maximises windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
    }
    raise();
    activateWindow();
}

void TForm3::printReport()
{
    // A null printer means no report is attached to QRPreview1.
    const auto& printer = m_ui->QRPreview1->QRPrinter();
    if (!printer)
        return;
    switch (printer->print()) {
    case PrintResult::Printed:
        break;
    // Only a Yes answer leads to the save dialog; any other answer ends the print without saving.
    case PrintResult::NoPrinter:
        if (m_dialogs.message(Dialogs::Kind::Confirmation,
                              QStringLiteral("Není nainstalována žádná tiskárna.\n"
                                             "Chcete stránku místo tisku uložit jako PDF?"),
                              {Dialogs::Button::Yes, Dialogs::Button::No}) == Dialogs::Button::Yes)
            savePdf();
        break;
    case PrintResult::PrinterRefused:
        m_dialogs.error(
            QStringLiteral("Tiskárna nepřijala tiskovou úlohu „%1“.").arg(printer->title()));
        break;
    case PrintResult::FileNotSaved:
        // A print to a file reports the printer's output file name together with the printer's
        // failure text.
        reportPdfNotSaved(printer->settings().printer().outputFileName(), printer->failure());
        break;
    }
}

void TForm3::setUpPrinter()
{
    if (const auto& printer = m_ui->QRPreview1->QRPrinter())
        printer->setUpPrinter(m_dialogs, this);
}

void TForm3::closePreview()
{
    hide();
}

QString TForm3::askPdfPath(const ReportPrinter& printer, const QString& title)
{
    // The settings file is read and closed before the save dialog opens.
    SettingsFile settings(m_programFolder.settingsFile());
    const QString lastFolder = settings.readText(Settings::SlozkaPDF);
    settings.close();
    Dialogs::FileRequest request;
    request.title = title;
    // The folder saved to last time, while it is there.
    request.directory =
        !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : documentsFolder();
    request.filters = {QStringLiteral("*.pdf")};
    // The file name the report form set on the printer, e.g. one built by proposedPdfName.
    request.fileName = printer.fileName();
    request.defaultSuffix = QStringLiteral("pdf");
    return m_dialogs.saveFileName(request);
}

void TForm3::rememberPdfFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    SettingsFile settings(m_programFolder.settingsFile());
    const QString lastFolder = settings.readText(Settings::SlozkaPDF);
    settings.close();
    // The settings file is read afresh; the folder is written only when it differs from the stored
    // one and SettingsFile::canStore accepts it, and the write runs through runCommand with the
    // window's dialogs.
    if (folder != lastFolder && SettingsFile::canStore(folder)) {
        runCommand(m_dialogs, [&] {
            SettingsFile remembered(m_programFolder.settingsFile());
            remembered.writeText(Settings::SlozkaPDF, folder);
            remembered.close();
        });
    }
}

void TForm3::savePdf()
{
    const auto& printer = m_ui->QRPreview1->QRPrinter();
    if (!printer)
        return;
    const QString path = askPdfPath(*printer, QStringLiteral("Uložit PDF"));
    if (path.isEmpty())
        return;
    // The PDF is made only after a path was chosen; an error from makePdf is shown against that
    // chosen path and nothing is written.
    const PdfFile file = printer->makePdf();
    if (!file.error.isEmpty()) {
        reportPdfNotSaved(path, file.error);
        return;
    }
    // A page larger than the filing takes is written only when the user wants it.
    if (!PdfSize::mayWrite(m_dialogs, file.bytes.size(), file.pages, m_filingLimit))
        return;
    const PdfOutcome outcome = writePdfFile(path, file.bytes);
    if (outcome.result != PdfResult::Saved) {
        reportPdfNotSaved(path, outcome.reason);
        return;
    }
    // Only reached after a successful write, so a failed or refused save never changes the
    // proposed folder.
    rememberPdfFolder(path);
}

void TForm3::signAndSavePdf()
{
    // A new SigningCommand for each click; the time-stamp sizes are created on the first signing
    // and reused afterwards, and the passwords object lives as long as the window.
    SigningCommand command(m_dialogs, m_programFolder, this);
    if (!m_timeStampSizes)
        m_timeStampSizes = std::make_unique<TimeStampSizes>();
    command.setTimeStampSizes(m_timeStampSizes.get());
    command.setTimeStampPasswords(*m_timeStampPasswords);
    command.setFilingLimit(m_filingLimit);
    // The printer and the path are handed over as callables, so the command fetches the printer
    // and asks for the path only when it needs them.
    const SigningCommand::Result result =
        command.run([this] { return m_ui->QRPreview1->QRPrinter(); },
                    [this](const ReportPrinter& printer) {
                        return askPdfPath(printer, QStringLiteral("Podepsat a uložit PDF"));
                    });
    // A non-empty notWritten reason wins; otherwise a written file remembers its folder, and a run
    // that wrote nothing and reported nothing leaves the settings alone.
    if (!result.notWritten.isEmpty())
        reportPdfNotSaved(result.path, result.notWritten);
    else if (result.written)
        rememberPdfFolder(result.path);
}

void TForm3::reportPdfNotSaved(const QString& path, const QString& reason)
{
    // The path is shown with the platform's separators, e.g. backslashes on Windows.
    m_dialogs.error(QStringLiteral("PDF se nepodařilo uložit do souboru „%1“.\n%2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

void TForm3::toggleZoom()
{
    ReportPreview& preview = *m_ui->QRPreview1;
    // The tag holds the zoom toggle: 0 switches to the whole page and sets 1, 1 switches to page
    // width and sets 0, and any other tag leaves the zoom as it is.
    switch (preview.tag()) {
    case 0:
        preview.setTag(1);
        preview.ZoomToFit();
        break;
    case 1:
        preview.setTag(0);
        preview.ZoomToWidth();
        break;
    default:
        break;
    }
}

void TForm3::scrollDown()
{
    // A positive step moves the view down the page, a negative one up.
    m_ui->QRPreview1->scrollContentBy(wheelStep);
}

void TForm3::scrollUp()
{
    m_ui->QRPreview1->scrollContentBy(-wheelStep);
}

void TForm3::focusPreview()
{
    // MouseFocusReason marks the focus as taken by the mouse.
    m_ui->QRPreview1->setFocus(Qt::MouseFocusReason);
}
