/*
 * Runs the main window: an NC program comes in by drop, by the Open menu or as the start path, is
 * converted on a worker thread, shown as text and tool path, and written out. All three ways in
 * meet in AcceptDroppedFile; ConvertAt runs RunConversion and hands the outcome to ShowResult, and
 * WriteFiles stores it. The views point into geometry_ and convertedProgram_, so the order of
 * clearing matters. running_ turns away new work during a run, stop_ ends one early and
 * closeRequested_ delays closing. An empty convertedTolerance_ means there is no result.
 */
#include "ui/Chordmill_.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "convert/ArcReport.h"
#include "convert/ArcSelection.h"
#include "convert/ConversionJob.h"
#include "convert/ConvertBlocks.h"
#include "convert/FileSafety.h"
#include "convert/Tolerance.h"
#include "convert/ToleranceGuard.h"
#include "platform/ExitHandler.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "ui/ABOUT.h"
#include "ui/ClickableLabel.h"
#include "ui/Language.h"
#include "ui/MessageDlg.h"
#include "ui/ProgressRelay.h"
#include "ui/Shell.h"
#include "ui/ToolPathPanel.h"
#include "ui/ToolPathView.h"

namespace chordmill {

namespace {

constexpr const char* kDropInstructions =
    " 1.Set tolerances. \r\n"
    " 2.Drop the NC file into the dialog.\r\n"
    " 3. <Nc file Import and Convert >\r\n"
    "    Button Click!";
constexpr const char* kAnalyzing =
    " We are currently analyzing the data. \r\n"
    " You can force abort.";
constexpr const char* kSizeWarning = "Given the file size, it is expected to take some time.  ";
// The tests use "greater than", so a file of exactly 100000 bytes still runs without a question.
constexpr std::int64_t kSizeLimit = 100000;  // bytes; larger files are announced first
constexpr std::size_t kListedIssues = 20;
// 40 ms means at most about 25 updates a second, however often the worker reports.
constexpr int kProgressMilliseconds = 40;  // how often a run's progress reaches the window
const QColor kCream(0xFF, 0xFB, 0xF0);
const QColor kStaleTab(0xC0, 0x00, 0x00);
const QSize kSmallestWindow(760, 520);
// The design's 838 x 610, and room for the group of arcs beside it, so the left column does
// not scroll at the start.
const QSize kStartSize(838, 670);

// Names of the remembered settings.
constexpr const char* kToleranceKey = "tolerance";
// Written by Open1Click and read there only while no program has named a working folder.
constexpr const char* kOpenFolderKey = "openFolder";
constexpr const char* kGeometryKey = "windowGeometry";
constexpr const char* kLanguageKey = "language";  // empty: the system's
// The choice of arcs in the command line's words, as a profile keeps them.
constexpr const char* kConvertArcsKey = "arcs/convert";
// Read only when the convert key is present; UseSettings takes the three values as one choice.
constexpr const char* kKeepArcsKey = "arcs/keep";
constexpr const char* kRewriteArcsKey = "arcs/rewrite";

// File names travel through the core as the bytes the file system uses.
String ToPathString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Takes UTF-8 and reduces CR LF to LF, since the message texts are written with CR LF and a label
// breaks its lines at LF.
QString ToDisplayText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .replace("\r\n", "\n");
}

// The default for dialogRunner_. The message boxes, the information box and the line question go
// through that function, so SetDialogRunner can answer them without a modal loop.
int RunModal(QDialog& dialog) {
    return dialog.exec();
}

QString ChooseNcFile(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(
        parent, TChordmill_Form1::tr("Open NC file"), folder,
        TChordmill_Form1::tr("NC programs (*.nc *.NC *.tap *.ngc);;All files (*)"));
}

// Asks where to save the arc report. The window asks its own replace question, which answers
// Cancel to Enter, so the dialog does not ask first.
QString ChooseReportName(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, TChordmill_Form1::tr("Save Arc Report"), suggested,
                       TChordmill_Form1::tr("CSV (*.csv);;JSON (*.json)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // CSV is the first filter and so the one selected at the start; filterSelected reports only
    // later changes.
    dialog.setDefaultSuffix("csv");
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         // The suffix is added only to a name typed without one: "part" under the
                         // JSON filter comes back as part.json, while part.csv stays as typed.
                         dialog.setDefaultSuffix(filter.contains("*.json") ? "json" : "csv");
                     });
    // Cancel gives an empty string, which SaveArcReport1Click takes as the end of the matter.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// A list of kinds as typed: the kinds have no blanks and no capitals, so neither counts.
std::string KindsText(const QLineEdit& edit) {
    // " ZX, Helix " becomes "zx,helix". Only the parser gets this form; the box, the settings and
    // the comparison for staleness keep the text as typed.
    return edit.text().simplified().remove(' ').toLower().toStdString();
}

QFrame* MakePanel(const char* name, QWidget* parent = nullptr) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

void SetPixelFont(QWidget* widget, int pixelSize) {
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

// A read-only box for a name: the user may select and copy it but not tab into it.
QLineEdit* MakeNameBox(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    // The ground of the window, so that the box does not invite typing.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    return edit;
}

QLabel* MakeEditLabel(QLineEdit* edit, const QString& caption) {
    // The label joins the parent of the box, so the box must have its parent already. Its object
    // name is derived too: leditOrgFile gives leditOrgFileLabel.
    auto* label = new QLabel(caption, edit->parentWidget());
    label->setObjectName(edit->objectName() + "Label");
    label->setBuddy(edit);
    return label;
}

QPushButton* MakeBitmapButton(const char* name, const QString& caption, QStyle::StandardPixmap icon,
                              QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(name);
    return button;
}

TLineView* MakeMemo(const char* name, QWidget* parent) {
    auto* memo = new TLineView(parent);
    memo->setObjectName(name);
    return memo;
}

QSplitter* MakeSplitter(const char* name, Qt::Orientation orientation, QWidget* first,
                        QWidget* second) {
    // Made without a parent: the enclosing splitter or setCentralWidget adopts it, and addWidget
    // in turn takes over the two widgets.
    auto* splitter = new QSplitter(orientation);
    splitter->setObjectName(name);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(first);
    splitter->addWidget(second);
    return splitter;
}

// The lines of the converted program that replace arcs, adjacent arcs in one range.
std::vector<TLineView::LineRange> ArcLinesOf(const ConvertedProgram& program) {
    std::vector<TLineView::LineRange> ranges;
    for (int arc = 0; arc < program.ArcCount(); ++arc) {
        const ConvertedProgram::ArcLines lines = program.ArcLinesOf(arc);
        if (!ranges.empty() && ranges.back().first + ranges.back().count == lines.first) {
            ranges.back().count += lines.count;
        } else {
            ranges.push_back({lines.first, lines.count});
        }
    }
    return ranges;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    // The steady clock does not jump when the system time is set during a run.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString FirstLocalPath(const QMimeData& data) {
    // Takes the first local file and ignores the rest of a drop of several. Empty means there is
    // nothing to accept; the drag and the drop both decide by it.
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

}  // namespace

// Builds the widgets first and sets the words afterwards, because the build methods leave
// translated captions empty and RetranslateUi touches widgets of all panels. The function members
// start with the real dialogs. No file is opened here; that waits for the first showing.
TChordmill_Form1::TChordmill_Form1(const QString& startPath, QWidget* parent)
    : QMainWindow(parent),
      startPath_(startPath),
      dialogRunner_(RunModal),
      fileChooser_(ChooseNcFile),
      reportNameChooser_(ChooseReportName) {
    setObjectName("Chordmill_Form1");
    setWindowTitle(QStringLiteral("Chordmill_Form1") + " Ver1.4 ");
    setAcceptDrops(true);
    BuildMenu();

    QFrame* pnlTop = BuildTopPanel();
    QFrame* pnlLeft = BuildLeftPanel();
    QFrame* pnlClient = BuildClientPanel();
    pnlBottom = BuildBottomPanel();

    // On a small screen the left column scrolls instead of squeezing its boxes.
    auto* scrollLeft = new QScrollArea;
    scrollLeft->setObjectName("scrollLeft");
    scrollLeft->setWidget(pnlLeft);
    scrollLeft->setWidgetResizable(true);
    scrollLeft->setFrameShape(QFrame::NoFrame);
    scrollLeft->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal bar is switched off, so the column must be wide enough for its content plus
    // the vertical bar; otherwise the bar would cover the right edge of the boxes when it appears.
    scrollLeft->setMinimumWidth(pnlLeft->minimumSizeHint().width() +
                                scrollLeft->verticalScrollBar()->sizeHint().width());
    QSplitter* splitLeft = MakeSplitter("splitLeft", Qt::Horizontal, scrollLeft, pnlClient);
    splitLeft->setStretchFactor(1, 1);
    // 370 + 468 = 838, the start width. With the stretch factor on index 1, later widening goes to
    // the program views and not to the left column.
    splitLeft->setSizes({370, 468});
    QSplitter* splitTop = MakeSplitter("splitTop", Qt::Vertical, pnlTop, splitLeft);
    splitTop->setStretchFactor(1, 1);
    QSplitter* splitBottom = MakeSplitter("splitBottom", Qt::Vertical, splitTop, pnlBottom);
    splitBottom->setStretchFactor(0, 1);
    setCentralWidget(splitBottom);
    statusBar()->setObjectName("StatusBar1");
    lblEncoding = new QLabel;
    lblEncoding->setObjectName("lblEncoding");
    statusBar()->addPermanentWidget(lblEncoding);
    // Has to follow BuildClientPanel, since the F key is connected to the view inside pnlToolPath.
    BuildTabKeys();
    setMinimumSize(kSmallestWindow);
    resize(kStartSize.width(),
           kStartSize.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    SetTabOrder();
    // The first window follows the system's language until the settings say otherwise.
    if (CurrentLanguage().isEmpty()) {
        InstallLanguage(SystemLanguage());
    }
    RetranslateUi();

    // Writes into editProgress, so it is made once BuildLeftPanel has created that box.
    // ResetWindow uses it without a check, which holds because the first reset comes with the
    // first showing.
    progress_ = std::make_unique<TEditProgress>(*editProgress);
}

TChordmill_Form1::~TChordmill_Form1() {
    pnlToolPath->Discard();  // its worker reads the tables, which go before the tab does
}

// The keyboard follows the work: the arcs, tolerance, convert, the two programs, DXF, Create
// File.
void TChordmill_Form1::SetTabOrder() {
    QWidget* const order[] = {
        leditConvertArcs, leditKeepArcs,  cboxRewriteIjk, cboxRewriteHalf, cboxRewriteQuadrant,
        leditTolerance,   bbtnDataRead,   TabSet1,        Memo1,           Memo2,
        cboxDxf,          bbntCreateFile, bbtnAbort,      sbtnExplorerOpen};
    // setTabOrder links two widgets at a time, so the chain is made of neighbouring pairs and
    // starts at index 1. A widget added to the window needs its place in the list to be reached in
    // this order.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TChordmill_Form1::BuildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    File1 = MainMenu1->addMenu(QString());
    File1->setObjectName("File1");
    Open1 = File1->addAction(QString(), this, &TChordmill_Form1::Open1Click);
    Open1->setObjectName("Open1");
    Open1->setShortcut(QKeySequence::Open);
    SaveArcReport1 = File1->addAction(QString(), this, &TChordmill_Form1::SaveArcReport1Click);
    SaveArcReport1->setObjectName("SaveArcReport1");
    // Stays off until ShowResult has a converted program; ResetWindow and the start of each run
    // switch it off again.
    SaveArcReport1->setEnabled(false);
    View1 = MainMenu1->addMenu(QString());
    View1->setObjectName("View1");
    GoToLine1 = View1->addAction(QString(), this, &TChordmill_Form1::GoToLine1Click);
    GoToLine1->setObjectName("GoToLine1");
    GoToLine1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    NextNamedBlock1 = View1->addAction(QString(), this, &TChordmill_Form1::NextNamedBlock1Click);
    NextNamedBlock1->setObjectName("NextNamedBlock1");
    NextNamedBlock1->setShortcut(QKeySequence(Qt::Key_F8));
    BuildTextEncodingMenu();
    BuildLanguageMenu();
    About1 = MainMenu1->addAction("&About", this, &TChordmill_Form1::About1Click);
    About1->setObjectName("About1");
}

void TChordmill_Form1::BuildTextEncodingMenu() {
    TextEncoding1 = View1->addMenu(QString());
    TextEncoding1->setObjectName("TextEncoding1");
    encodingChoices_ = new QActionGroup(this);
    // The entry without an encoding means automatic and must stay first: RetranslateUi sets the
    // caption of the front action, and AcceptDroppedFile ticks the front action for a new program.
    const std::pair<const char*, std::optional<TextEncoding>> choices[] = {
        {"EncodingAutomatic1", std::nullopt},
        {"EncodingUtf81", TextEncoding::Utf8},
        {"EncodingShiftJis1", TextEncoding::ShiftJis},
        {"EncodingLatin11", TextEncoding::Latin1}};
    for (const auto& [name, encoding] : choices) {
        QAction* choice = TextEncoding1->addAction(
            encoding ? QString::fromLatin1(EncodingName(*encoding)) : QString());
        choice->setObjectName(name);
        choice->setCheckable(true);
        choice->setChecked(!encoding);
        encodingChoices_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, encoding = encoding] { ChooseTextEncoding(encoding); });
    }
}

// Each language in its own name, so a user lost in a foreign one finds theirs.
void TChordmill_Form1::BuildLanguageMenu() {
    Language1 = View1->addMenu(QString());
    Language1->setObjectName("Language1");
    languageChoices_ = new QActionGroup(this);
    QAction* system = Language1->addAction(QString());
    system->setObjectName("LanguageSystem1");
    // Empty data means "follow the system", the same value that the language setting uses, so
    // ChooseLanguage can compare the two directly. As the first entry of the menu it also gets its
    // caption through front() in RetranslateUi.
    system->setData(QString());
    for (const QString& language : AvailableLanguages()) {
        QAction* choice = Language1->addAction(LanguageName(language));
        choice->setObjectName("Language_" + language);
        choice->setData(language);
    }
    // Runs over the whole menu so that the system entry joins the same group. The group is
    // exclusive, so one language is ticked at a time.
    for (QAction* choice : Language1->actions()) {
        choice->setCheckable(true);
        languageChoices_->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, choice] { ChooseLanguage(choice->data().toString()); });
    }
    // Setting the tick in code does not emit triggered, so nothing is installed or stored here.
    system->setChecked(true);
}

// Our own words, set again whenever the language changes; the design's captions stay.
void TChordmill_Form1::RetranslateUi() {
    File1->setTitle(tr("&File"));
    Open1->setText(tr("&Open..."));
    SaveArcReport1->setText(tr("Save &Arc Report..."));
    SaveArcReport1->setToolTip(
        tr("A row for every arc of the last conversion: its line, plane, radius and sweep, and "
           "what became of it. CSV or JSON by the name's ending, as chordmill-cli --report."));
    SaveArcReport1->setStatusTip(SaveArcReport1->toolTip());
    View1->setTitle(tr("&View"));
    GoToLine1->setText(tr("&Go to Line..."));
    NextNamedBlock1->setText(tr("&Next Block Named in a Message"));
    TextEncoding1->setTitle(tr("Text &Encoding"));
    TextEncoding1->actions().front()->setText(tr("&Automatic"));
    Language1->setTitle(tr("&Language"));
    Language1->actions().front()->setText(tr("&System (%1)").arg(LanguageName(SystemLanguage())));
    sbtnExplorerOpen->setToolTip(tr("Open the working folder"));
    // Index 2 is the one tab that BuildClientPanel adds without a caption.
    TabSet1->setTabText(2, tr("Tool path"));
    pnlBottom->setText(
        tr("Chordmill: turns G02/G03 arcs into G01 chords within your tolerance. Click for "
           "help. "));
    const QString namedAfter =
        tr("Named after the program. Rename the file afterwards if you need another name.");
    leditOrgDxf->setToolTip(namedAfter);
    leditRepDxf->setToolTip(namedAfter);
    gboxWhichArcs->setTitle(tr("Which arcs"));
    gboxWhichArcs->setToolTip(
        tr("An arc becomes chords when it is of a kind in Convert and of none in Keep; every "
           "other arc is copied as written."));
    lblConvertArcs->setText(tr("Convert"));
    lblKeepArcs->setText(tr("Keep"));
    lblRewriteArcs->setText(tr("Rewrite"));
    const QString kinds =
        tr("Kinds, separated by commas: all, none, xy, zx, yz (the plane: G17, G18, G19), helix, "
           "full (whole circles), over180 (more than half a turn), r (given with R), comp "
           "(under G41/G42), radius-below:N, radius-above:N.");
    leditConvertArcs->setToolTip(tr("The arcs that become chords (chordmill-cli --convert).") +
                                 '\n' + kinds);
    leditKeepArcs->setToolTip(
        tr("The arcs copied as written, though Convert names them (chordmill-cli --keep).") + '\n' +
        kinds);
    cboxRewriteIjk->setText(tr("R as IJK"));
    cboxRewriteIjk->setToolTip(
        tr("Arcs that stay and are given with R are written with their centre: I/J in G17, I/K "
           "in G18, J/K in G19 (chordmill-cli --rewrite ijk)."));
    cboxRewriteHalf->setText(tr("Halves"));
    cboxRewriteHalf->setToolTip(
        tr("Arcs that stay and turn more than 180 degrees, whole circles too, are cut into equal "
           "pieces of at most 180 (chordmill-cli --rewrite half)."));
    cboxRewriteQuadrant->setText(tr("Quadrants"));
    cboxRewriteQuadrant->setToolTip(
        tr("Arcs that stay are cut at every quadrant boundary, for single-quadrant controls "
           "(chordmill-cli --rewrite quadrant)."));
    // These texts depend on what has been read, so they are made again from the current state;
    // otherwise they would stay in the former language.
    ShowEncoding();
    ShowUnit();
    // Without a result ShowStaleMark would put an empty summary into the status bar and wipe the
    // message standing there.
    if (!convertedTolerance_.isEmpty()) {
        ShowStaleMark(ResultIsStale());
    }
}

// Serves both a click in the menu and the remembered value from UseSettings. The choice is stored
// as given, so an empty one stays empty and keeps following the system, although a concrete
// language is installed for it.
void TChordmill_Form1::ChooseLanguage(const QString& language) {
    if (settings_) {
        settings_->setValue(kLanguageKey, language);
    }
    InstallLanguage(language.isEmpty() ? SystemLanguage() : language);
    // A click has already moved the tick, but a call from UseSettings has not, so the ticks are
    // set from the language itself.
    for (QAction* choice : languageChoices_->actions()) {
        choice->setChecked(choice->data().toString() == language);
    }
}

void TChordmill_Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event to the widgets when a translator is installed or removed, which is why
    // ChooseLanguage does not call RetranslateUi itself.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
}

// Ctrl+Tab and Ctrl+PgDn go to the next tab, with Shift or PgUp back; F fits the tool path
// while its tab is shown, wherever the focus is.
void TChordmill_Form1::BuildTabKeys() {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &TChordmill_Form1::ShowNextTab);
    }
    // Shift with Tab reaches Qt as Backtab on many systems, so both spellings are registered.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &TChordmill_Form1::ShowPreviousTab);
    }
    fitShortcut_ = new QShortcut(QKeySequence(Qt::Key_F), this);
    // The window starts on tab 0. TabSet1Click switches the key on with tab 2 and off with the
    // others.
    fitShortcut_->setEnabled(false);
    connect(fitShortcut_, &QShortcut::activated, pnlToolPath->View(), &TToolPathView::FitPath);
}

QFrame* TChordmill_Form1::BuildTopPanel() {
    QFrame* pnlTop = MakePanel("pnlTop");
    leditWorkingDir = MakeNameBox("leditWorkingDir", pnlTop);
    leditWorkingDir->setMinimumWidth(300);
    sbtnExplorerOpen = new QToolButton(pnlTop);
    sbtnExplorerOpen->setObjectName("sbtnExplorerOpen");
    sbtnExplorerOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    sbtnExplorerOpen->setFixedSize(39, 38);
    connect(sbtnExplorerOpen, &QToolButton::clicked, this,
            &TChordmill_Form1::sbtnExplorerOpenClick);

    auto* layout = new QHBoxLayout(pnlTop);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->addWidget(MakeEditLabel(leditWorkingDir, "Working Folder  "));
    layout->addWidget(leditWorkingDir, 1);
    layout->addWidget(sbtnExplorerOpen);
    return pnlTop;
}

QFrame* TChordmill_Form1::BuildLeftPanel() {
    QFrame* pnlLeft = MakePanel("pnlLeft");

    pnlDataInport = MakePanel("pnlDataInport", pnlLeft);
    SetPixelFont(pnlDataInport, 16);
    bbtnDataRead = MakeBitmapButton("bbtnDataRead", "Nc file Import and Convert ",
                                    QStyle::SP_DialogOkButton, pnlDataInport);
    bbtnDataRead->setMinimumSize(350, 57);
    connect(bbtnDataRead, &QPushButton::clicked, this, &TChordmill_Form1::bbtnDataReadClick);
    auto* inportLayout = new QHBoxLayout(pnlDataInport);
    inportLayout->addWidget(bbtnDataRead, 0, Qt::AlignCenter);

    QFrame* pnlCreateBtn = MakePanel("pnlCreateBtn", pnlLeft);
    bbntCreateFile =
        MakeBitmapButton("bbntCreateFile", "Create File ", QStyle::SP_DialogOkButton, pnlCreateBtn);
    // The design's height where there is room; on a short screen it gives way first, so the
    // left column scrolls only when even that is not enough.
    bbntCreateFile->setMinimumSize(350, 57);
    bbntCreateFile->setMaximumHeight(110);
    bbntCreateFile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // ShowResult shows the button once there is something to write; ResetWindow and a new run hide
    // it again.
    bbntCreateFile->hide();
    connect(bbntCreateFile, &QPushButton::clicked, this, &TChordmill_Form1::bbntCreateFileClick);
    auto* createLayout = new QVBoxLayout(pnlCreateBtn);
    // Thin margins keep the converted state within the design's height.
    createLayout->setContentsMargins(10, 4, 10, 4);
    createLayout->addWidget(bbntCreateFile, 1, Qt::AlignHCenter);
    createLayout->addStretch(0);

    auto* layout = new QVBoxLayout(pnlLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildFilePanel());
    layout->addWidget(pnlDataInport);
    layout->addWidget(BuildDropPanel());
    layout->addWidget(pnlCreateBtn, 1);
    return pnlLeft;
}

QFrame* TChordmill_Form1::BuildFilePanel() {
    QFrame* Panel1 = MakePanel("Panel1");
    leditOrgFile = MakeNameBox("leditOrgFile", Panel1);
    leditRepFile = MakeNameBox("leditRepFile", Panel1);
    // The tolerance until UseSettings brings a remembered one. The unit beside it follows the
    // program read, while the number itself is not converted.
    leditTolerance = new QLineEdit("0.002", Panel1);
    leditTolerance->setObjectName("leditTolerance");
    leditTolerance->setFixedWidth(154);
    // A file dropped on the window must reach the window, not land here as text.
    leditTolerance->setAcceptDrops(false);
    connect(leditTolerance, &QLineEdit::textChanged, this, &TChordmill_Form1::leditToleranceChange);
    connect(leditTolerance, &QLineEdit::returnPressed, this,
            &TChordmill_Form1::leditToleranceReturn);
    editProgress = MakeNameBox("editProgress", Panel1);
    editProgress->setFixedWidth(140);
    bbtnAbort = MakeBitmapButton("bbtnAbort", "Abort", QStyle::SP_BrowserStop, Panel1);
    // The design's height, or more where the font needs it (Japanese fonts are taller).
    bbtnAbort->setFixedWidth(140);
    bbtnAbort->setMinimumHeight(25);
    connect(bbtnAbort, &QPushButton::clicked, this, &TChordmill_Form1::bbtnAbortClick);

    auto* layout = new QGridLayout(Panel1);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(MakeEditLabel(leditOrgFile, "Original file"), 0, 0, 1, 2);
    layout->addWidget(leditOrgFile, 1, 0, 1, 2);
    layout->addWidget(MakeEditLabel(leditRepFile, "Converted file"), 2, 0, 1, 2);
    layout->addWidget(leditRepFile, 3, 0, 1, 2);
    // Above the tolerance, so the tolerance stays next to the button that converts.
    layout->addWidget(BuildWhichArcsGroup(Panel1), 4, 0, 1, 2);
    lblToleranceUnit = new QLabel(Panel1);
    lblToleranceUnit->setObjectName("lblToleranceUnit");
    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->addWidget(leditTolerance);
    toleranceRow->addWidget(lblToleranceUnit);
    toleranceRow->addStretch(1);
    layout->addWidget(MakeEditLabel(leditTolerance, "Tolerance"), 5, 0);
    layout->addLayout(toleranceRow, 6, 0);
    layout->addWidget(editProgress, 6, 1, Qt::AlignRight);
    layout->addWidget(bbtnAbort, 7, 1, Qt::AlignRight);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return Panel1;
}

// The command line's --convert, --keep and --rewrite: two lists of kinds in its words and a
// box for each form of rewriting.
QGroupBox* TChordmill_Form1::BuildWhichArcsGroup(QWidget* parent) {
    gboxWhichArcs = new QGroupBox(parent);
    gboxWhichArcs->setObjectName("gboxWhichArcs");
    // The start value is also the placeholder, so a box that has been emptied shows in grey what
    // it began with. Any edit goes to gboxWhichArcsChange, and Enter starts the conversion just as
    // in the tolerance box.
    const auto makeKindsBox = [this](const char* name, const char* kinds) {
        auto* edit = new QLineEdit(kinds, gboxWhichArcs);
        edit->setObjectName(name);
        edit->setPlaceholderText(kinds);
        edit->setAcceptDrops(false);  // a dropped file is for the window
        connect(edit, &QLineEdit::textChanged, this, &TChordmill_Form1::gboxWhichArcsChange);
        connect(edit, &QLineEdit::returnPressed, this, &TChordmill_Form1::leditToleranceReturn);
        return edit;
    };
    leditConvertArcs = makeKindsBox("leditConvertArcs", "all");
    leditKeepArcs = makeKindsBox("leditKeepArcs", "none");
    // The captions are empty here because RetranslateUi sets them; the labels are kept as members
    // for that reason.
    lblConvertArcs = MakeEditLabel(leditConvertArcs, QString());
    lblKeepArcs = MakeEditLabel(leditKeepArcs, QString());
    const auto makeFormBox = [this](const char* name) {
        auto* box = new QCheckBox(gboxWhichArcs);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, &TChordmill_Form1::gboxWhichArcsChange);
        return box;
    };
    cboxRewriteIjk = makeFormBox("cboxRewriteIjk");
    cboxRewriteHalf = makeFormBox("cboxRewriteHalf");
    cboxRewriteQuadrant = makeFormBox("cboxRewriteQuadrant");
    lblRewriteArcs = new QLabel(gboxWhichArcs);
    lblRewriteArcs->setObjectName("lblRewriteArcs");

    auto* layout = new QGridLayout(gboxWhichArcs);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(lblConvertArcs, 0, 0);
    layout->addWidget(leditConvertArcs, 0, 1);
    layout->addWidget(lblKeepArcs, 0, 2);
    layout->addWidget(leditKeepArcs, 0, 3);
    auto* forms = new QHBoxLayout;
    forms->addWidget(cboxRewriteIjk);
    forms->addWidget(cboxRewriteHalf);
    forms->addWidget(cboxRewriteQuadrant);
    forms->addStretch(1);
    layout->addWidget(lblRewriteArcs, 1, 0);
    layout->addLayout(forms, 1, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    return gboxWhichArcs;
}

QFrame* TChordmill_Form1::BuildDropPanel() {
    pnlDropMsg = MakePanel("pnlDropMsg");
    pnlDropMsg->setAutoFillBackground(true);
    pnlDropMsg->setMinimumHeight(160);
    SetPixelFont(pnlDropMsg, 21);

    stextDropMsg = new QLabel(pnlDropMsg);
    stextDropMsg->setObjectName("stextDropMsg");
    stextDropMsg->setTextFormat(Qt::PlainText);  // "<Nc file ...>" is not markup
    // The panel's size is the design's: a line too long for it wraps instead of widening the
    // left side while the window is in use.
    stextDropMsg->setWordWrap(true);
    stextDropMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stextDropMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stextDropMsg->setAutoFillBackground(true);
    QPalette cream = stextDropMsg->palette();
    cream.setColor(QPalette::Window, kCream);
    stextDropMsg->setPalette(cream);

    gboxDxf = new QGroupBox("DXF Create", pnlDropMsg);
    gboxDxf->setObjectName("gboxDxf");
    SetPixelFont(gboxDxf, 13);
    gboxDxf->setMinimumWidth(350);
    cboxDxf = new QCheckBox("Add DXF file creation", gboxDxf);
    cboxDxf->setObjectName("cboxDxf");
    connect(cboxDxf, &QCheckBox::toggled, this, &TChordmill_Form1::cboxDxfClick);
    leditOrgDxf = MakeNameBox("leditOrgDxf", gboxDxf);
    leditRepDxf = MakeNameBox("leditRepDxf", gboxDxf);
    auto* dxfLayout = new QVBoxLayout(gboxDxf);
    dxfLayout->addWidget(cboxDxf);
    dxfLayout->addWidget(MakeEditLabel(leditOrgDxf, "Original DXF file"));
    dxfLayout->addWidget(leditOrgDxf);
    dxfLayout->addWidget(MakeEditLabel(leditRepDxf, "Converted DXF file"));
    dxfLayout->addWidget(leditRepDxf);

    // The text fills the panel; the DXF group lies over it once a conversion is done.
    auto* layout = new QGridLayout(pnlDropMsg);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(stextDropMsg, 0, 0);
    // Both widgets sit in cell (0, 0). The group was created after the label, so it is the upper
    // one and covers the text when shown.
    layout->addWidget(gboxDxf, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    pnlDropMsg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return pnlDropMsg;
}

QFrame* TChordmill_Form1::BuildClientPanel() {
    QFrame* pnlClient = MakePanel("pnlClient");
    TabSet1 = new QTabBar(pnlClient);
    TabSet1->setObjectName("TabSet1");
    SetPixelFont(TabSet1, 16);
    // The positions are used as numbers elsewhere: 0 is the original, 1 the converted program and
    // 2 the tool path in TabSet1Click, ShownMemo, ShowStaleMark and RetranslateUi. A new tab in
    // between would shift them all.
    TabSet1->addTab("original Data");
    TabSet1->addTab("converted Data");
    TabSet1->addTab(QString());
    TabSet1->setExpanding(false);
    connect(TabSet1, &QTabBar::currentChanged, this, &TChordmill_Form1::TabSet1Click);
    Memo1 = MakeMemo("Memo1", pnlClient);
    Memo2 = MakeMemo("Memo2", pnlClient);
    pnlToolPath = new TToolPathPanel(pnlClient);
    pnlToolPath->FollowLineViews(Memo1, Memo2);

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TabSet1, 0, Qt::AlignLeft);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Memo2, 1);
    layout->addWidget(pnlToolPath, 1);
    // The three views share the room and are hidden while no program is shown; the empty stretch
    // then takes the height and keeps the tab bar at the top.
    layout->addStretch(0);
    return pnlClient;
}

ClickableLabel* TChordmill_Form1::BuildBottomPanel() {
    auto* panel = new ClickableLabel(QString());
    panel->setObjectName("pnlBottom");
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumHeight(24);
    connect(panel, &ClickableLabel::clicked, this, &TChordmill_Form1::pnlBottomClick);
    connect(panel, &ClickableLabel::entered, this, &TChordmill_Form1::pnlBottomMouseEnter);
    return panel;
}

void TChordmill_Form1::SetDialogRunner(DialogRunner runner) {
    // An empty function restores the real dialog, so dialogRunner_ can be called without a check.
    // The two setters below follow the same rule.
    dialogRunner_ = runner ? std::move(runner) : RunModal;
}

void TChordmill_Form1::SetFileChooser(FileChooser chooser) {
    fileChooser_ = chooser ? std::move(chooser) : ChooseNcFile;
}

void TChordmill_Form1::SetReportNameChooser(ReportNameChooser chooser) {
    reportNameChooser_ = chooser ? std::move(chooser) : ChooseReportName;
}

// Takes ownership of the settings and applies what they hold. With a null pointer the window
// remembers nothing, and each later use tests settings_ first.
void TChordmill_Form1::UseSettings(std::unique_ptr<QSettings> settings) {
    settings_ = std::move(settings);
    if (!settings_) {
        return;
    }
    const QString tolerance = settings_->value(kToleranceKey).toString();
    // A missing or empty entry leaves the 0.002 from BuildFilePanel in place.
    if (!tolerance.isEmpty()) {
        leditTolerance->setText(tolerance);
    }
    // Tested with contains because absent entries read as empty text, which would replace "all"
    // and "none" in the two boxes. An entry that exists is shown even if it is empty.
    if (settings_->contains(kConvertArcsKey)) {
        ShowArcChoice(settings_->value(kConvertArcsKey).toString(),
                      settings_->value(kKeepArcsKey).toString(),
                      settings_->value(kRewriteArcsKey).toString());
    }
    // Without a stored value the byte array is empty; restoreGeometry then refuses it and the
    // start size stays.
    restoreGeometry(settings_->value(kGeometryKey).toByteArray());
    const QString language = settings_->value(kLanguageKey).toString();
    // A stored language that is not available is passed over, so the window keeps the language it
    // started with.
    if (!language.isEmpty() && AvailableLanguages().contains(language)) {
        ChooseLanguage(language);
    }
}

void TChordmill_Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt activates a window whenever the user comes back to it; the reset belongs to
    // the first showing only.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TChordmill_Form1::FormActivate() {
    // The interpreter and the line lists live as long as the window; this only starts
    // the wait for a drop.
    ResetWindow();
    if (!startPath_.isEmpty()) {
        // A relative name is resolved against the current folder and cleaned: ../part.nc started
        // from /work/sub becomes /work/part.nc. From here on it is treated like a dropped file.
        AcceptDroppedFile(QDir::cleanPath(QFileInfo(startPath_).absoluteFilePath()));
    }
}

// Brings the window back to waiting for a file. It leaves names_, the tolerance and the choice of
// arcs alone, so callers that follow it with ShowChosenFile offer the same program again.
void TChordmill_Form1::ResetWindow() {
    // The panel's worker reads geometry_ and convertedProgram_, so it has to be gone before either
    // is emptied.
    pnlToolPath->Discard();
    pnlToolPath->hide();
    Memo1->Clear();  // it may show the table's lines
    geometry_.Reset();
    previousLines_.Clear();
    convertedProgram_.Clear();
    // Empty from here on, which makes ResultIsStale answer false whatever the boxes contain.
    convertedTolerance_.clear();
    convertedArcs_.clear();
    arcRecords_.Clear();
    SaveArcReport1->setEnabled(false);
    namedLines_.clear();
    nextNamed_ = 0;
    summary_.clear();
    // Must be cleared before the next two calls: ShowEncoding then empties its label and ShowUnit
    // falls back to millimetres, although inch_ still has the value of the last program.
    programRead_ = false;
    ShowEncoding();
    ShowUnit();
    ShowStaleMark(false);
    leditOrgFile->clear();
    leditRepFile->clear();
    progress_->Clear();
    Memo2->Clear();
    Memo1->hide();
    Memo2->hide();
    TabSet1->setCurrentIndex(0);
    // An abort belongs to the file it was pressed for. Pressed after this reset, it is kept until
    // RunConversion looks at it.
    abortFlag_ = 0;
    QPalette yellow = pnlDropMsg->palette();
    yellow.setColor(QPalette::Window, QColor::fromRgb(clYellow));
    pnlDropMsg->setPalette(yellow);
    SetDropMessage(kDropInstructions);
    pnlDataInport->hide();
    dxfOption_ = false;
    gboxDxf->hide();
    leditOrgDxf->setEnabled(false);
    leditRepDxf->setEnabled(false);
    bbntCreateFile->hide();
    cboxDxf->setChecked(false);
    leditOrgDxf->clear();
    leditRepDxf->clear();
}

void TChordmill_Form1::AcceptDroppedFile(const QString& path) {
    if (running_) {
        return;  // the run reads the file of the last drop to its end
    }
    raise();
    activateWindow();
    const String chosen = ToPathString(path);
    // A drawing is refused before anything is changed, so the program already shown stays usable.
    // A folder is not judged by its name here.
    if (!IsDirectory(chosen) && IsDrawingFile(chosen)) {
        ShowMessageDlg(DialogButtons::Ok, {DrawingInputMessage(chosen)});
        return;
    }
    names_ = NamesForInput(chosen);
    // Done before ResetWindow, whose ShowEncoding already uses the choice. The tick on the next
    // line does not emit triggered, so the value has to be cleared by hand.
    chosenEncoding_.reset();  // a new program: its own encoding is guessed
    encodingChoices_->actions().front()->setChecked(true);
    // Clears the name boxes as well, so ShowChosenFile has to come after it.
    ResetWindow();
    ShowChosenFile();
}

void TChordmill_Form1::ShowChosenFile() {
    pnlDataInport->show();
    leditWorkingDir->setText(ToDisplayText(names_.workingFolder));
    leditOrgFile->setText(ToDisplayText(names_.originalFileName));
    leditRepFile->setText(ToDisplayText(names_.convertedFileName));
    leditOrgDxf->setText(ToDisplayText(names_.originalDxfName));
    leditRepDxf->setText(ToDisplayText(names_.convertedDxfName));
    // With the focus on the button, the space bar starts the conversion.
    bbtnDataRead->setFocus();
}

void TChordmill_Form1::closeEvent(QCloseEvent* event) {
    // A run uses members of this window from its worker, so the window cannot go yet. The stop is
    // requested and the close refused; ConvertAt or WriteFiles calls close() again when the worker
    // has ended and running_ is false.
    if (running_) {
        closeRequested_ = true;
        stop_.request_stop();
        event->ignore();
        return;
    }
    if (settings_) {
        // Reached only when the window really closes, so a close refused during a run stores
        // nothing.
        settings_->setValue(kGeometryKey, saveGeometry());
    }
    QMainWindow::closeEvent(event);
}

void TChordmill_Form1::dragEnterEvent(QDragEnterEvent* event) {
    // An event that is not accepted shows the user that a drop has no effect, either during a run
    // or when the data names no local file.
    if (!running_ && !FirstLocalPath(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TChordmill_Form1::dropEvent(QDropEvent* event) {
    const QString path = FirstLocalPath(*event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    AcceptDroppedFile(path);
}

// The checks go from cheap to costly: tolerance, arcs, size of the file, then the question about
// the time. The first one that fails has already told the user, so this method just returns.
void TChordmill_Form1::bbtnDataReadClick() {
    if (running_) {
        return;  // pressed again while its own run handles events
    }
    double tolerance = 0;
    ArcChoice choice;
    if (!ReadTolerance(tolerance) || !ReadArcChoice(choice)) {
        return;
    }
    const std::int64_t size = SizeOfFileToRead();
    if (size < 0) {
        return;
    }
    if (size > kSizeLimit) {
        const int answer = ShowMessageDlg(DialogButtons::OkCancelAbort, {kSizeWarning});
        // The box has three ways out: OK goes on, Cancel leaves the window as it is, and Abort
        // ends the program with -1. Closing follows at once, since no run is active that would do
        // it later.
        if (answer == mrAbort) {
            abortFlag_ = 1;
            EndProgramWithMinusOne();
            close();
            return;
        }
        if (answer != mrOk) {
            return;
        }
    }
    ConvertAt(tolerance, choice, false);
}

std::int64_t TChordmill_Form1::SizeOfFileToRead() {
    // A negative size means that the file could not be examined. The message is shown here, so
    // callers need only test the sign; a size of 0 passes and is left to the reading.
    const std::int64_t size = FileSizeOf(names_.fileToRead);
    if (size < 0) {
        ShowMessageBox("No Open " + names_.fileToRead, "File Open Error");  // as designed
    }
    return size;
}

bool TChordmill_Form1::ReadTolerance(double& tolerance) {
    String rejection;
    if (!ParseTolerance(leditTolerance->text().toStdString(), tolerance, rejection)) {
        ShowMessageDlg(DialogButtons::Ok, {rejection});
        return false;
    }
    return true;
}

// The group's choice, read by the command line's parser; a wrong kind is named to the user.
bool TChordmill_Form1::ReadArcChoice(ArcChoice& choice) {
    // Ties each box to the field it fills and to the message for it, so both lists go through the
    // same steps. The first unclear list ends the check with its text selected for retyping.
    const struct {
        QLineEdit* edit;
        ArcKinds* kinds;
        QString problem;
    } lists[] = {
        {leditConvertArcs, &choice.selection.convert, tr("The arcs to convert are not clear: %1.")},
        {leditKeepArcs, &choice.selection.keep, tr("The arcs to keep are not clear: %1.")}};
    for (const auto& list : lists) {
        std::string why;
        if (!ArcKinds::Parse(KindsText(*list.edit), *list.kinds, why)) {
            ShowMessageDlg(DialogButtons::Ok,
                           {list.problem.arg(QString::fromStdString(why)).toStdString()});
            list.edit->setFocus();
            list.edit->selectAll();
            return false;
        }
    }
    // Set only after both lists were read; on a false answer the caller must not use choice.
    choice.rewrite.ijk = cboxRewriteIjk->isChecked();
    choice.rewrite.half = cboxRewriteHalf->isChecked();
    choice.rewrite.quadrant = cboxRewriteQuadrant->isChecked();
    return true;
}

// The choice as the group shows it, in the command line's words: convert, keep, rewrite.
QStringList TChordmill_Form1::ShownArcChoice() const {
    // The forms are listed in a fixed order, so the same ticks give the same text whatever order
    // they were clicked in: {"all", "none", "ijk,half"}. ResultIsStale compares these lists and
    // ShowResult stores them.
    QStringList forms;
    for (const auto& [box, name] :
         {std::pair{cboxRewriteIjk, "ijk"}, std::pair{cboxRewriteHalf, "half"},
          std::pair{cboxRewriteQuadrant, "quadrant"}}) {
        if (box->isChecked()) {
            forms.append(name);
        }
    }
    return {leditConvertArcs->text(), leditKeepArcs->text(), forms.join(',')};
}

// Shows a remembered choice; forms that the parser does not know leave every box clear.
void TChordmill_Form1::ShowArcChoice(const QString& convert, const QString& keep,
                                     const QString& rewrite) {
    leditConvertArcs->setText(convert);
    leditKeepArcs->setText(keep);
    RewriteForms forms;
    std::string ignored;
    // A failed parse may have filled in part of forms, so they are set back to their defaults.
    // Empty text means that no form was chosen and skips the parser.
    if (!rewrite.isEmpty() && !RewriteForms::Parse(rewrite.toStdString(), forms, ignored)) {
        forms = RewriteForms();
    }
    cboxRewriteIjk->setChecked(forms.ijk);
    cboxRewriteHalf->setChecked(forms.half);
    cboxRewriteQuadrant->setChecked(forms.quadrant);
}

// What is written always matches the boxes: a result they no longer show is made again first.
bool TChordmill_Form1::ConvertAgainIfStale() {
    // No result at all also counts as not stale, so callers must make sure that there is one: the
    // Create File button is hidden and the report action disabled without it.
    if (!ResultIsStale()) {
        return true;
    }
    double tolerance = 0;
    ArcChoice choice;
    // A value that cannot be read, blocks with errors, or Cancel at the tolerance warning all give
    // false, and the caller then writes nothing.
    return ReadTolerance(tolerance) && ReadArcChoice(choice) && ConvertAt(tolerance, choice, true);
}

// Runs the conversion and shows what it made. Answers whether there is a result to write;
// beforeWriting lets the user stop at the tolerance warning.
bool TChordmill_Form1::ConvertAt(double tolerance, const ArcChoice& choice, bool beforeWriting) {
    const auto started = std::chrono::steady_clock::now();
    // The user can go on typing during the run. Keeping the text from its start lets ShowResult
    // compare it with the box and mark the result as out of date at once.
    const QString toleranceText = leditTolerance->text();
    const QStringList arcsText = ShownArcChoice();
    ConversionReport report;
    running_ = true;
    RunEnd end = RunEnd::Failed;
    try {
        end = RunConversion(tolerance, choice, report);
    } catch (...) {
        running_ = false;
        ResetWindow();
        ShowChosenFile();
        throw;
    }
    running_ = false;
    // The second test covers a run that finished before it noticed the stop: the user's wish to
    // close still counts, and the finished result is dropped.
    const bool closing = end == RunEnd::Closing || closeRequested_;
    closeRequested_ = false;
    if (closing) {
        close();
        return false;
    }
    if (end != RunEnd::Converted) {
        return false;
    }
    // Taken before the run, as the tolerance: the group may change while the run goes on.
    convertedArcs_ = arcsText;
    return ShowResult(report, tolerance, toleranceText, SecondsSince(started), beforeWriting);
}

// Works in two stages on the worker: reading the program into geometry_, then converting it into
// convertedProgram_. Between them the original is shown and a program without blocks is turned
// away. The old result is given up before the start, so a run that ends early leaves nothing to
// write.
TChordmill_Form1::RunEnd TChordmill_Form1::RunConversion(double tolerance, const ArcChoice& choice,
                                                         ConversionReport& report) {
    SetDropMessage(kAnalyzing);
    // Until this run is done there is nothing that could be written.
    gboxDxf->hide();
    bbntCreateFile->hide();
    pnlToolPath->Discard();
    Memo2->Clear();
    convertedProgram_.Clear();
    convertedTolerance_.clear();
    convertedArcs_.clear();
    arcRecords_.Clear();
    SaveArcReport1->setEnabled(false);
    summary_.clear();
    ShowStaleMark(false);
    if (Memo1->LineCount() > 0) {
        // Memo1 points at texts inside geometry_. They are moved to previousLines_ and shown from
        // there, so the old program stays in sight while geometry_ is emptied and filled again.
        previousLines_ = geometry_.TakeTexts();
        Memo1->SetLines(&previousLines_, 1);
    }
    geometry_.Reset();
    tolerance_ = tolerance;
    // A stop source cannot take a request back, so each run gets a new one; with the old one a run
    // after a stopped one would end at once.
    stop_ = std::stop_source();
    ConversionJob job(names_, tolerance, stop_.get_token());
    ArcChoice heard = choice;
    // Only the copy gets the recorder, so the caller's choice stays as it was. The records
    // collected this way are what SaveArcReport1Click writes.
    heard.recorder = &arcRecords_;
    job.ChooseArcs(heard);
    try {
        // An abort pressed before the run ends it before the first line.
        if (abortFlag_ != 0) {
            stop_.request_stop();
        }
        TProgressRelay relay(*progress_);
        // Marks the stage in which the Abort button requests a stop. The guard lowers it when
        // reading throws as well.
        reading_ = true;
        const auto notReading = qScopeGuard([this] { reading_ = false; });
        // The worker fills these locals and not the members, because the window thread may use
        // readEncoding_ and inch_ for painting or a language change during the run. They are
        // copied once the worker has ended.
        TextEncoding encoding = TextEncoding::Utf8;
        bool inch = false;
        RunOffThread(
            [&] {
                job.Read(geometry_, &relay);
                encoding = GuessEncoding(*geometry_.GetTexts());
                inch = geometry_.IsInchProgram();
            },
            &relay);
        readEncoding_ = encoding;
        inch_ = inch;
        programRead_ = true;
        ShowEncoding();
        ShowUnit();
        progress_->Flush();
        // The window is reset first and the message shown last, so the box appears over a window
        // that is ready for another try with the same file.
        if (HoldsNoBlock(*geometry_.GetTexts())) {
            ResetWindow();
            ShowChosenFile();
            ShowMessageDlg(DialogButtons::Ok, {NoBlockMessage(names_.fileToRead)});
            return RunEnd::Failed;
        }
        // Lowered by hand although the guard exists: the guard acts only at the end of the block,
        // and the conversion below must not be stopped by Abort.
        reading_ = false;
        // Shown before converting, so the user can read the program while the second stage runs.
        ShowOriginal();
        RunOffThread([&] {
            report = job.Convert(geometry_, convertedProgram_.PassingLines(), &firstConvertedLines_,
                                 &convertedProgram_)
                         .report;
        });
    } catch (const RunError& error) {
        return EndRun(error);
    }
    return RunEnd::Converted;
}

// Unbalanced comments and the user's abort end the program with -1, closing the window stops
// the run and closes it, and a file that cannot be read leaves the window as it was.
TChordmill_Form1::RunEnd TChordmill_Form1::EndRun(const RunError& error) {
    switch (error.kind()) {
        case RunError::Kind::UnbalancedComment:
            // Where it is, so the user can mend it: the window ends after this box.
            ShowMessageText(
                "コメント構文エラー",
                (tr("%1, line %2:").arg(ToDisplayText(names_.fileToRead)).arg(error.row()) + '\n' +
                 ShownText(error.blockText()))
                    .toStdString());
            return EndProgramWithMinusOne();
        case RunError::Kind::Stopped:
            // Two things request a stop: closing the window, which set closeRequested_, and the
            // Abort button. Only the abort ends with the exit code -1; in both cases ConvertAt
            // closes the window.
            return closeRequested_ ? RunEnd::Closing : EndProgramWithMinusOne();
        case RunError::Kind::TooLarge:
        case RunError::Kind::Fault:
            ResetWindow();
            ShowChosenFile();
            ShowMessageBox(String(error.what()) + ".", "File Open Error");
            return RunEnd::Failed;
        case RunError::Kind::File:
            break;
    }
    // Reached for the File kind alone; its message adds advice on trying again. The chosen file is
    // shown again, so one press of the button repeats the run.
    ResetWindow();
    ShowChosenFile();
    ShowMessageBox(String(error.what()) + ".\n" +
                       tr("Check that the file is still there and readable, then press \"%1\" "
                          "again.")
                           .arg(bbtnDataRead->text())
                           .toStdString(),
                   "File Open Error");
    return RunEnd::Failed;
}

TChordmill_Form1::RunEnd TChordmill_Form1::EndProgramWithMinusOne() {
    try {
        EndProgram(-1);
    } catch (const ProgramEnded&) {
    }
    return RunEnd::Closing;
}

// The work runs on a worker thread while this one goes on handling events (repaint, the abort
// button, closing), passing the worker's progress on to the window as it goes. What the work
// throws is thrown here once it has ended.
void TChordmill_Form1::RunOffThread(const std::function<void()>& work, TProgressRelay* relay) {
    std::exception_ptr failure;
    QEventLoop untilDone;
    // The lambda refers to locals of this method. That holds because the method does not return
    // before worker->wait(). An exception must not leave a thread's function, so it is carried
    // over in failure.
    QThread* worker = QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Connected before the start, so a very short job cannot finish unnoticed. The signal comes
    // from the worker and is queued for this thread, so quit takes effect once the loop runs.
    connect(worker, &QThread::finished, &untilDone, &QEventLoop::quit);
    QTimer progressShown;
    if (relay != nullptr) {
        // The timer fires in the window's thread, so the progress box is changed there and not
        // from the worker.
        connect(&progressShown, &QTimer::timeout, &untilDone, [relay] { relay->PassOn(); });
        progressShown.start(kProgressMilliseconds);
    }
    worker->start();
    untilDone.exec();
    // finished is sent while the thread is still winding up, so the object may be deleted only
    // after this wait.
    worker->wait();
    delete worker;
    if (relay != nullptr) {
        // Brings over what the worker reported after the last tick; a job shorter than 40 ms would
        // otherwise show no progress.
        relay->PassOn();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TChordmill_Form1::ShowOriginal() {
    TabSet1->setCurrentIndex(0);
    // The view is switched to the new texts before previousLines_ is cleared on the next line,
    // since it may still be showing those.
    Memo1->SetLines(geometry_.GetTexts(), 1);  // without the initial-state text of row 0
    previousLines_.Clear();
    Memo1->show();
}

// Takes a finished run to the screen and answers whether its result may be written. Blocks with
// errors give false and leave convertedTolerance_ empty, so Create File stays hidden. Otherwise
// the result is shown first and the warnings follow, so the program can be seen behind the boxes.
bool TChordmill_Form1::ShowResult(const ConversionReport& report, double tolerance,
                                  const QString& toleranceText, double seconds,
                                  bool beforeWriting) {
    // Comes first because F8 has to work after a failed conversion too; the status message below
    // refers to it.
    NoteNamedLines(report);
    if (report.HasErrors()) {
        // The original stays in sight, so the listed lines can be looked up.
        convertedProgram_.Clear();
        ShowToolPath();
        SetDropMessage(tr(" Some blocks cannot be\r\n"
                          " converted: correct them\r\n"
                          " and convert again.")
                           .toStdString());
        statusBar()->showMessage(
            report.errorCount == 1
                ? tr("Nothing converted: 1 block cannot be converted. F8 goes to it.")
                : tr("Nothing converted: %1 blocks cannot be converted. F8 goes to each of them.")
                      .arg(report.errorCount));
        ShowMessageDlg(DialogButtons::Ok,
                       {tr("These blocks cannot be converted, so no converted program was made. "
                           "Correct them, then press \"%1\" again:")
                            .arg(bbtnDataRead->text())
                            .toStdString(),
                        DescribeIssues(names_.fileToRead, ShownIssues(report.errors),
                                       report.errorCount, kListedIssues)});
        return false;
    }
    // From this line on there is a result. SummaryText prints this value and ResultIsStale
    // compares it, so it has to be set before both.
    convertedTolerance_ = toleranceText;
    summary_ = SummaryText(report, seconds);
    ShowStaleMark(ResultIsStale());
    if (settings_) {
        // Stored only after a conversion without errors, so a value that was merely typed or was
        // refused is not offered at the next start.
        settings_->setValue(kToleranceKey, convertedTolerance_);
        settings_->setValue(kConvertArcsKey, convertedArcs_.value(0));
        settings_->setValue(kKeepArcsKey, convertedArcs_.value(1));
        settings_->setValue(kRewriteArcsKey, convertedArcs_.value(2));
    }
    SaveArcReport1->setEnabled(true);
    // An empty palette removes the yellow of the waiting state and returns the panel to the
    // window's colours.
    pnlDropMsg->setPalette(QPalette());
    SetDropMessage("");
    gboxDxf->show();
    bbntCreateFile->show();
    Memo2->SetLines(&convertedProgram_);
    Memo2->SetShadedLines(ArcLinesOf(convertedProgram_));
    ShowToolPath();
    TabSet1Click();  // the tab may have been changed while the run handled events
    if (report.warningCount > 0) {
        ShowMessageDlg(
            DialogButtons::Ok,
            {(report.warningCount == 1
                  ? tr("1 arc has its end point off its circle. It was converted as the spiral "
                       "that controls move from the start's radius to the end's; check it before "
                       "machining:")
                  : tr("%1 arcs have their end point off their circle. They were converted as "
                       "the spiral that controls move from the start's radius to the end's; "
                       "check them before machining:")
                        .arg(report.warningCount))
                 .toStdString(),
             DescribeIssues(names_.fileToRead, ShownIssues(report.warnings), report.warningCount,
                            kListedIssues)});
    }
    // A copy, because the texts are changed to UTF-8 for display while the numbers stay the same.
    // An empty warning means that there is nothing to tell.
    ConversionReport shownReport = report;
    shownReport.coarseArcs = ShownIssues(report.coarseArcs);
    const String coarse = ToleranceWarning(shownReport, tolerance, inch_, names_.fileToRead);
    if (coarse.empty()) {
        return true;
    }
    // On the way to writing the user can still stop, and anything but OK gives false. After a
    // plain conversion the same text is only a notice.
    if (beforeWriting) {
        return ShowMessageDlg(
                   DialogButtons::OkCancel,
                   {coarse, tr("Press OK to write the files all the same.").toStdString()}) == mrOk;
    }
    ShowMessageDlg(DialogButtons::Ok, {coarse});
    return true;
}

void TChordmill_Form1::NoteNamedLines(const ConversionReport& report) {
    namedLines_.clear();
    nextNamed_ = 0;
    for (const auto* issues : {&report.errors, &report.warnings, &report.coarseArcs}) {
        for (const BlockIssue& issue : *issues) {
            // Issues without a line number have no place to jump to and are left out.
            if (issue.line > 0) {
                namedLines_.push_back(issue.line);
            }
        }
    }
    // Errors, warnings and coarse arcs come as separate lists, and unique removes only neighbours,
    // so sorting goes first: 12 then 7, 12 then 3 becomes 3, 7, 12.
    std::sort(namedLines_.begin(), namedLines_.end());
    namedLines_.erase(std::unique(namedLines_.begin(), namedLines_.end()), namedLines_.end());
}

bool TChordmill_Form1::ResultIsStale() const {
    return !convertedTolerance_.isEmpty() &&
           (leditTolerance->text() != convertedTolerance_ || ShownArcChoice() != convertedArcs_);
}

QString TChordmill_Form1::StaleNote() const {
    // To be asked only when the result is stale. If both the tolerance and the arcs have changed,
    // the note names the tolerance alone.
    if (leditTolerance->text() != convertedTolerance_) {
        return tr("Out of date: converted at the tolerance %1. Create File converts again at %2 "
                  "first.")
            .arg(convertedTolerance_, leditTolerance->text());
    }
    return tr(
        "Out of date: converted with another choice of arcs. Create File converts again "
        "with the arcs chosen now first.");
}

void TChordmill_Form1::ShowStaleMark(bool stale) {
    // An invalid colour gives the tab back its normal one. Passing false thus undoes everything
    // here: colour, tool tips and note, with the summary back in the status bar.
    TabSet1->setTabTextColor(1, stale ? kStaleTab : QColor());
    const QString note = stale ? StaleNote() : QString();
    TabSet1->setTabToolTip(1, note);
    bbntCreateFile->setToolTip(note);
    statusBar()->showMessage(stale ? note : summary_);
    statusBar()->setToolTip(stale ? note : summary_);  // whole, where the bar is too narrow
}

void TChordmill_Form1::leditToleranceChange() {
    if (!convertedTolerance_.isEmpty()) {
        // Runs at every keystroke, so typing the former value again takes the mark away without a
        // new conversion.
        ShowStaleMark(ResultIsStale());
    }
}

void TChordmill_Form1::gboxWhichArcsChange() {
    if (!convertedTolerance_.isEmpty()) {
        ShowStaleMark(ResultIsStale());
    }
}

void TChordmill_Form1::leditToleranceReturn() {
    // The panel is hidden until a file has been chosen, so Enter does nothing before that.
    if (pnlDataInport->isVisible()) {
        bbtnDataReadClick();
    }
}

void TChordmill_Form1::ShowToolPath() {
    ToolPathSource source;
    // The source holds pointers to members of this window. Before these tables are emptied or
    // refilled, Discard must end the panel's work on them, as ResetWindow and RunConversion do.
    source.original = &geometry_;
    source.convertedLines = &convertedProgram_;
    source.firstConvertedLines = firstConvertedLines_;
    source.tolerance = tolerance_;
    pnlToolPath->SetSource(std::move(source));
}

void TChordmill_Form1::bbtnAbortClick() {
    // The flag is set in any case: pressed before a run, it makes RunConversion request the stop
    // as soon as it starts.
    abortFlag_ = 1;
    // The abort ends a reading; the conversion after it runs to its end.
    if (reading_) {
        stop_.request_stop();
    }
}

void TChordmill_Form1::bbntCreateFileClick() {
    if (running_) {
        return;
    }
    const std::int64_t size = SizeOfFileToRead();
    // For a negative size the message has been shown already. Answering the time question with
    // anything but OK leaves the result in place to be written later.
    if (size < 0 ||
        (size > kSizeLimit && ShowMessageDlg(DialogButtons::OkCancel, {kSizeWarning}) != mrOk)) {
        return;
    }
    // The order matters: a stale result is converted again first, and the question about replacing
    // files comes last, so the user is not asked about files that a failed conversion would leave
    // unwritten.
    if (!ConvertAgainIfStale() || !ReplaceAllowed(OutputPaths(names_, dxfOption_))) {
        return;
    }
    WriteFiles();
}

// Asks only when one of the outputs would replace something and answers true otherwise. Both
// Create File and the arc report use it, so the two behave alike.
bool TChordmill_Form1::ReplaceAllowed(const std::vector<String>& outputs) {
    const std::vector<Overwrite> overwrites = FindOverwrites(names_.fileToRead, outputs);
    if (overwrites.empty()) {
        return true;
    }
    TMessageDlg_Form dialog(this);
    dialog.OwnerTop = y();
    dialog.OwnerLeft = x();
    dialog.SetMode(DialogButtons::OkCancel);
    dialog.SetOkCaption(tr("Replace"));
    // Enter must not replace a file by accident: it answers Cancel.
    dialog.SetDefaultButton(mrCancel);
    dialog.AddText(DescribeOverwrites(overwrites));
    dialog.AddText((overwrites.size() == 1 ? tr("Replace it? Cancel writes nothing.")
                                           : tr("Replace them? Cancel writes nothing."))
                       .toStdString());
    return dialogRunner_(dialog) == mrOk;
}

// Beside the program, named after it.
QString TChordmill_Form1::SuggestedReportPath() const {
    const QString program = ToDisplayText(names_.originalFileName);
    // Only the last ending is removed: part.nc gives part-arcs.csv, and part.v2.nc gives
    // part.v2-arcs.csv.
    return QDir(ToDisplayText(names_.workingFolder))
        .filePath(QFileInfo(program).completeBaseName() + "-arcs.csv");
}

// The report that chordmill-cli --report writes, of the conversion shown.
void TChordmill_Form1::SaveArcReport1Click() {
    // The tests run from left to right, so a new conversion is made only when no run is active and
    // there is a result to report on.
    if (running_ || !SaveArcReport1->isEnabled() || !ConvertAgainIfStale()) {
        return;
    }
    const QString chosen = reportNameChooser_(this, SuggestedReportPath());
    if (chosen.isEmpty()) {
        return;
    }
    const String target = ToPathString(chosen);
    if (!IsArcReportName(target)) {
        ShowMessageDlg(DialogButtons::Ok,
                       {tr("%1: the report is written as CSV or JSON by the ending of its name. "
                           "Give a name that ends in .csv or .json.")
                            .arg(chosen)
                            .toStdString()});
        return;
    }
    const std::vector<Overwrite> overwrites = FindOverwrites(names_.fileToRead, {target});
    // One target was passed in, so looking at the first entry is enough. A report onto the program
    // that was read is refused outright and not offered as a replacement.
    if (!overwrites.empty() && overwrites.front().kind == Overwrite::Kind::Input) {
        ShowMessageDlg(DialogButtons::Ok,
                       {DescribeOverwrites(overwrites),
                        tr("Choose another name for the report.").toStdString()});
        return;
    }
    if (!ReplaceAllowed({target})) {
        return;
    }
    try {
        arcRecords_.Save(target);
    } catch (const RunError& error) {
        ShowMessageBox(String(error.what()) + ".\n" +
                           tr("Make sure the folder exists and can be written, then save the "
                              "report again.")
                               .toStdString(),
                       tr("File Save Error").toStdString());
        return;
    }
    statusBar()->showMessage(tr("Arc report saved: %1").arg(chosen));
}

void TChordmill_Form1::WriteFiles() {
    const std::vector<String> outputs = OutputPaths(names_, dxfOption_);
    // Counted up by the job and read in the handler below to tell which files exist already; 0
    // covers a failure before the first one.
    std::size_t written = 0;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Both guards belong to the try block, so they act before a handler runs: the message box
        // gets the normal cursor, and close() finds running_ false and is not refused.
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Drawing a big program takes a while: the window keeps painting meanwhile.
        running_ = true;
        const auto notRunning = qScopeGuard([this] { running_ = false; });
        stop_ = std::stop_source();
        ConversionJob job(names_, tolerance_, stop_.get_token());
        RunOffThread([&] {
            job.Write(*geometry_.GetTexts(), convertedProgram_, names_.ConvertedPath(), dxfOption_,
                      written);
        });
    } catch (const RunError& error) {
        // Abort requests a stop only during a reading, so here the stop comes from closing the
        // window. The refused close is now carried out.
        if (error.kind() == RunError::Kind::Stopped) {
            closeRequested_ = false;
            close();
            return;
        }
        // A fault of ours is not mended by the folder.
        const QString advice =
            error.kind() == RunError::Kind::Fault
                ? QString()
                : tr("Make sure the folder exists and can be written, then press \"%1\" again.")
                      .arg(bbntCreateFile->text());
        ShowMessageBox(String(error.what()) + ".\n" + WrittenAndNotWritten(outputs, written) +
                           advice.toStdString(),
                       tr("File Save Error").toStdString());
        return;
    }
    // The report box ends the work on this program: once it is answered the window closes.
    ShowMessageDlg(DialogButtons::Ok, {ReportTextA(names_, dxfOption_), ReportTextB(dxfOption_)});
    close();
}

void TChordmill_Form1::cboxDxfClick() {
    dxfOption_ = cboxDxf->isChecked();
    leditOrgDxf->setEnabled(dxfOption_);
    leditRepDxf->setEnabled(dxfOption_);
}

// Shows the one view that belongs to the current tab. ShowResult calls it directly too, because
// currentChanged is not sent when the tab stays the same, and the views would then keep their
// former state.
void TChordmill_Form1::TabSet1Click() {
    const int tab = TabSet1->currentIndex();
    Memo2->setVisible(tab == 1);
    Memo1->setVisible(tab == 0);
    pnlToolPath->setVisible(tab == 2);
    fitShortcut_->setEnabled(tab == 2);
}

void TChordmill_Form1::ShowNextTab() {
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + 1) % TabSet1->count());
}

void TChordmill_Form1::ShowPreviousTab() {
    // Adding the count before subtracting 1 keeps the number from going negative: from tab 0 of 3
    // it is (0 + 3 - 1) % 3 = 2, the last tab.
    TabSet1->setCurrentIndex((TabSet1->currentIndex() + TabSet1->count() - 1) % TabSet1->count());
}

void TChordmill_Form1::ChooseTextEncoding(std::optional<TextEncoding> encoding) {
    // Changes only how texts are shown; neither the tables nor the files written depend on it. No
    // value returns to the encoding guessed at reading.
    chosenEncoding_ = encoding;
    ShowEncoding();
}

TextEncoding TChordmill_Form1::ShownEncoding() const {
    return chosenEncoding_.value_or(readEncoding_);
}

void TChordmill_Form1::ShowEncoding() {
    // Set even when no program has been read, so the views have the right encoding before their
    // first lines arrive.
    Memo1->SetEncoding(ShownEncoding());
    Memo2->SetEncoding(ShownEncoding());
    if (!programRead_) {
        lblEncoding->clear();
        return;
    }
    const QString read = QString::fromLatin1(EncodingName(readEncoding_));
    // The guess is named as well only if the user's choice differs from it.
    lblEncoding->setText(chosenEncoding_ && *chosenEncoding_ != readEncoding_
                             ? tr("Text: %1 (read as %2)")
                                   .arg(QString::fromLatin1(EncodingName(*chosenEncoding_)), read)
                             : tr("Text: %1").arg(read));
}

void TChordmill_Form1::ShowUnit() {
    // inch_ alone is not enough: ResetWindow does not clear it, so after an inch program it would
    // still claim inches for a file not read yet.
    lblToleranceUnit->setText(inch_ && programRead_ ? "in" : "mm");
    lblToleranceUnit->setToolTip(inch_ && programRead_
                                     ? tr("The program works in inches (G20).")
                                     : tr("Millimetres, unless the program says G20 (inches)."));
}

QString TChordmill_Form1::ShownText(std::string_view programText) const {
    return ToDisplayText(ToUtf8(programText, ShownEncoding()));
}

std::vector<BlockIssue> TChordmill_Form1::ShownIssues(const std::vector<BlockIssue>& issues) const {
    // Works on a copy so that the report keeps the program's own bytes; the messages take UTF-8.
    std::vector<BlockIssue> shown = issues;
    for (BlockIssue& issue : shown) {
        issue.text = ToUtf8(issue.text, ShownEncoding());
    }
    return shown;
}

// What the run did, in the program's unit; the rounding note says why the largest deviation
// may pass the tolerance a little.
QString TChordmill_Form1::SummaryText(const ConversionReport& report, double seconds) const {
    const QString unit = QString::fromLatin1(LengthUnit(inch_));
    const QString lines =
        report.linesRead == 1 ? tr("1 line read") : tr("%1 lines read").arg(report.linesRead);
    const QString arcs = report.chords.arcs == 1 ? tr("1 arc converted")
                                                 : tr("%1 arcs converted").arg(report.chords.arcs);
    const QString chords = report.chords.chordLines == 1
                               ? tr("1 chord line written")
                               : tr("%1 chord lines written").arg(report.chords.chordLines);
    const QString summary =
        tr("%1, %2, %3, largest chord deviation %4 %5 (tolerance %6 %5; chord points are "
           "rounded to 4 decimals), %7 s")
            .arg(lines, arcs, chords, QString::number(report.chords.maxDeviation, 'f', 6), unit,
                 convertedTolerance_, QString::number(seconds, 'f', 2));
    // The part about kept and rewritten arcs is added only when one of the counts is not zero.
    if (report.arcs.kept == 0 && report.arcs.rewritten == 0) {
        return summary;
    }
    return summary + ", " +
           tr("arcs kept as written: %1, rewritten: %2")
               .arg(report.arcs.kept)
               .arg(report.arcs.rewritten);
}

void TChordmill_Form1::sbtnExplorerOpenClick() {
    const QString folder =
        names_.workingFolder.empty() ? QDir::homePath() : ToDisplayText(names_.workingFolder);
    OpenOrExplain(QUrl::fromLocalFile(folder), tr("the folder %1").arg(folder));
}

void TChordmill_Form1::About1Click() {
    TAboutBox box(this);
    // Set before the box is run, since it places itself from these two values when it is shown.
    box.OwnerTop = y();
    box.OwnerLeft = x();
    dialogRunner_(box);
}

void TChordmill_Form1::Open1Click() {
    if (running_) {
        return;
    }
    // The dialog starts in the folder of the current program, else in the folder last opened from,
    // else in the home folder.
    QString folder = ToDisplayText(names_.workingFolder);
    if (folder.isEmpty() && settings_) {
        folder = settings_->value(kOpenFolderKey).toString();
    }
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    const QString path = fileChooser_(this, folder);
    if (path.isEmpty()) {
        return;
    }
    if (settings_) {
        settings_->setValue(kOpenFolderKey, QFileInfo(path).absolutePath());
    }
    AcceptDroppedFile(path);
}

TLineView* TChordmill_Form1::ShownMemo() const {
    // On the tool path tab this gives Memo2, which is hidden there; GoToLine1Click tests for that
    // and asks for no line.
    return TabSet1->currentIndex() == 0 ? Memo1 : Memo2;
}

void TChordmill_Form1::GoToLine1Click() {
    TLineView* memo = ShownMemo();
    if (running_ || !memo->isVisible() || memo->LineCount() == 0) {
        statusBar()->showMessage(tr("No program is shown: convert one first."));
        return;
    }
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Go to Line"));
    dialog.setLabelText(tr("Line (1 to %1):").arg(memo->LineCount()));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, memo->LineCount());
    // The view counts from 0 and the user from 1: a top line with index 41 is offered as 42, and
    // an answer of 42 goes back as 41.
    dialog.setIntValue(memo->TopLine() + 1);
    if (dialogRunner_(dialog) != QDialog::Accepted) {
        return;
    }
    memo->GoToLine(dialog.intValue() - 1);
    memo->setFocus();
}

void TChordmill_Form1::NextNamedBlock1Click() {
    if (running_ || namedLines_.empty()) {
        statusBar()->showMessage(tr("No message of the last run names a block."));
        return;
    }
    // The messages name lines of the program as read.
    TabSet1->setCurrentIndex(0);
    const int line = namedLines_[nextNamed_];
    // Goes round: with three lines the positions run 0, 1, 2 and 0 again. The empty list was
    // turned away above, so the division has a count of at least 1.
    nextNamed_ = (nextNamed_ + 1) % namedLines_.size();
    Memo1->GoToLine(line - 1);
    Memo1->setFocus();
    statusBar()->showMessage(tr("Line %1: %2").arg(line).arg(Memo1->Line(line - 1)));
}

void TChordmill_Form1::pnlBottomClick() {
    OpenOrExplain(HelpPageUrl(), tr("the help page"));
}

void TChordmill_Form1::pnlBottomMouseEnter() {
    pnlBottom->setCursor(Qt::PointingHandCursor);
}

// Shows one box with a paragraph for each text and returns the button pressed as an mr code. The
// texts are only views, so temporary strings are fine in the call but must not be kept for later.
int TChordmill_Form1::ShowMessageDlg(DialogButtons mode,
                                     std::initializer_list<std::string_view> texts) {
    TMessageDlg_Form dialog(this);
    dialog.OwnerTop = y();
    dialog.OwnerLeft = x();
    dialog.SetMode(mode);
    for (std::string_view text : texts) {
        dialog.AddText(text);
    }
    return dialogRunner_(dialog);
}

void TChordmill_Form1::SetDropMessage(std::string_view text) {
    stextDropMsg->setText(ToDisplayText(text));
}

}  // namespace chordmill
