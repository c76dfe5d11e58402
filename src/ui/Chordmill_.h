#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "convert/ArcReport.h"
#include "convert/ArcSelection.h"
#include "convert/ConvertedProgram.h"
#include "convert/OutputFiles.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/String.h"
#include "platform/TStringList.h"
#include "ui/EditProgress.h"
#include "ui/LineView.h"
#include "ui/MessageDlg.h"
#include "util/TextEncoding.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSettings;
class QShortcut;
class QSplitter;
class QTabBar;
class QToolButton;

namespace chordmill {

class ClickableLabel;
class TLineView;
class TProgressRelay;
class TToolPathPanel;
struct BlockIssue;
struct ConversionReport;

// The main window: takes the dropped NC file, shows the names of the files a conversion
// will write, holds the tolerance and shows the original and the converted program.
class TChordmill_Form1 : public QMainWindow {
    Q_OBJECT

  public:
    // Shows a modal dialog and answers its result. Tests replace it to answer without a human.
    using DialogRunner = std::function<int(QDialog& dialog)>;
    // Asks for an NC file, starting in folder; answers an empty text when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    // Asks where to save the arc report, offering suggested; answers an empty text when the
    // user cancels.
    using ReportNameChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    // startPath: a file or folder from the command line, taken as a drop once the window shows.
    explicit TChordmill_Form1(const QString& startPath = {}, QWidget* parent = nullptr);
    ~TChordmill_Form1() override;

    void SetDialogRunner(DialogRunner runner);  // an empty runner restores QDialog::exec
    void SetFileChooser(FileChooser chooser);   // an empty chooser restores the file dialog
    void SetReportNameChooser(ReportNameChooser chooser);  // empty: the file dialog again
    // Remembers the tolerance, the choice of arcs, the folder of File > Open and the window's
    // place and size in settings, and takes back what they hold. Without settings nothing is
    // remembered.
    void UseSettings(std::unique_ptr<QSettings> settings);

    // Back to the state that waits for a drop; the tolerance and working folder stay.
    void ResetWindow();
    // Takes a dropped file or folder and shows the names a conversion will use.
    void AcceptDroppedFile(const QString& path);

    void bbtnDataReadClick();
    void bbtnAbortClick();
    void bbntCreateFileClick();
    void cboxDxfClick();
    void TabSet1Click();
    void sbtnExplorerOpenClick();
    void About1Click();
    void Open1Click();
    void SaveArcReport1Click();
    void GoToLine1Click();
    void NextNamedBlock1Click();
    void pnlBottomClick();
    void pnlBottomMouseEnter();
    void leditToleranceChange();
    void leditToleranceReturn();
    void gboxWhichArcsChange();
    // View > Text Encoding: none follows the guess made when the program was read.
    void ChooseTextEncoding(std::optional<TextEncoding> encoding);
    void ShowNextTab();
    void ShowPreviousTab();
    // View > Language: a language's code, or empty for the system's. Kept in the settings.
    void ChooseLanguage(const QString& language);

    // Shows the program's message dialog beside this window with the given buttons
    // (TMessageDlg_Form::SetMode) and texts, and answers its ModalResult.
    int ShowMessageDlg(DialogButtons mode, std::initializer_list<std::string_view> texts);
    // The instruction panel's text; "\r\n" starts a new line.
    void SetDropMessage(std::string_view text);

    char AbortFlag() const { return abortFlag_; }
    bool DxfOption() const { return dxfOption_; }
    const OutputNames& Names() const { return names_; }  // set by the last drop
    // The tolerance box or the choice of arcs no longer shows those of the converted program.
    bool ResultIsStale() const;
    ProgressControl& Progress() { return *progress_; }
    // The encoding the program's text is shown in: the user's choice, or the one read.
    TextEncoding ShownEncoding() const;
    TextEncoding ReadEncoding() const { return readEncoding_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Closing while a run pumps events stops the run first; the window closes when it ends.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    enum class RunEnd { Converted, Failed, Closing };

    void FormActivate();
    void ShowChosenFile();
    std::int64_t SizeOfFileToRead();  // -1 after telling the user it cannot be opened
    bool ReadTolerance(double& tolerance);
    bool ReadArcChoice(ArcChoice& choice);
    QStringList ShownArcChoice() const;
    void ShowArcChoice(const QString& convert, const QString& keep, const QString& rewrite);
    bool ConvertAgainIfStale();
    bool ConvertAt(double tolerance, const ArcChoice& choice, bool beforeWriting);
    RunEnd RunConversion(double tolerance, const ArcChoice& choice, ConversionReport& report);
    RunEnd EndRun(const RunError& error);
    RunEnd EndProgramWithMinusOne();
    void RunOffThread(const std::function<void()>& work, TProgressRelay* relay = nullptr);
    void ShowOriginal();
    bool ShowResult(const ConversionReport& report, double tolerance, const QString& toleranceText,
                    double seconds, bool beforeWriting);
    void NoteNamedLines(const ConversionReport& report);
    void ShowStaleMark(bool stale);
    QString StaleNote() const;
    bool ReplaceAllowed(const std::vector<String>& outputs);
    QString SuggestedReportPath() const;
    void WriteFiles();
    TLineView* ShownMemo() const;
    void ShowResult(const ConversionReport& report);
    void ShowToolPath();
    void ShowEncoding();
    void ShowUnit();
    QString ShownText(std::string_view programText) const;
    std::vector<BlockIssue> ShownIssues(const std::vector<BlockIssue>& issues) const;
    QString SummaryText(const ConversionReport& report, double seconds) const;
    void BuildMenu();
    void BuildTextEncodingMenu();
    void BuildLanguageMenu();
    void RetranslateUi();
    void BuildTabKeys();
    void SetTabOrder();
    QFrame* BuildTopPanel();
    QFrame* BuildLeftPanel();
    QFrame* BuildFilePanel();
    QGroupBox* BuildWhichArcsGroup(QWidget* parent);
    QFrame* BuildDropPanel();
    QFrame* BuildClientPanel();
    ClickableLabel* BuildBottomPanel();

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* SaveArcReport1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* GoToLine1 = nullptr;
    QAction* NextNamedBlock1 = nullptr;
    QMenu* TextEncoding1 = nullptr;
    QActionGroup* encodingChoices_ = nullptr;
    QMenu* Language1 = nullptr;
    QActionGroup* languageChoices_ = nullptr;
    QAction* About1 = nullptr;
    QToolButton* sbtnExplorerOpen = nullptr;
    QLineEdit* leditWorkingDir = nullptr;
    ClickableLabel* pnlBottom = nullptr;
    QLineEdit* leditOrgFile = nullptr;
    QLineEdit* leditRepFile = nullptr;
    QLineEdit* leditTolerance = nullptr;
    QLabel* lblToleranceUnit = nullptr;
    QGroupBox* gboxWhichArcs = nullptr;
    QLineEdit* leditConvertArcs = nullptr;
    QLineEdit* leditKeepArcs = nullptr;
    QLabel* lblConvertArcs = nullptr;
    QLabel* lblKeepArcs = nullptr;
    QLabel* lblRewriteArcs = nullptr;
    QCheckBox* cboxRewriteIjk = nullptr;
    QCheckBox* cboxRewriteHalf = nullptr;
    QCheckBox* cboxRewriteQuadrant = nullptr;
    QLabel* lblEncoding = nullptr;  // in the status bar
    QShortcut* fitShortcut_ = nullptr;
    QLineEdit* editProgress = nullptr;
    QPushButton* bbtnAbort = nullptr;
    QFrame* pnlDataInport = nullptr;
    QPushButton* bbtnDataRead = nullptr;
    QFrame* pnlDropMsg = nullptr;
    QLabel* stextDropMsg = nullptr;
    QGroupBox* gboxDxf = nullptr;
    QCheckBox* cboxDxf = nullptr;
    QLineEdit* leditOrgDxf = nullptr;
    QLineEdit* leditRepDxf = nullptr;
    QPushButton* bbntCreateFile = nullptr;
    QTabBar* TabSet1 = nullptr;
    TLineView* Memo1 = nullptr;
    TLineView* Memo2 = nullptr;
    TToolPathPanel* pnlToolPath = nullptr;

    std::unique_ptr<TEditProgress> progress_;
    kNcGeometry geometry_{6, "(", ")", "", "", "", ""};
    // The program in sight while the table reads it again; empty otherwise, for the table
    // holds the lines shown.
    TStringList previousLines_;
    ConvertedProgram convertedProgram_;
    QString convertedTolerance_;   // the tolerance text of the shown result
    QStringList convertedArcs_;    // the choice of arcs of the shown result
    ArcRecordList arcRecords_;     // what became of each arc in the last run
    QString summary_;              // of the last run, for the status bar
    std::vector<int> namedLines_;  // lines that the last run's messages name
    std::size_t nextNamed_ = 0;
    std::unique_ptr<QSettings> settings_;
    std::vector<int> firstConvertedLines_;  // of each row, for the tool path
    double tolerance_ = 0;                  // of the last run
    bool inch_ = false;                     // the program read works in inches (G20)
    bool programRead_ = false;              // its encoding and unit are known
    TextEncoding readEncoding_ = TextEncoding::Utf8;
    std::optional<TextEncoding> chosenEncoding_;
    char abortFlag_ = 0;
    bool dxfOption_ = false;
    bool activated_ = false;
    bool running_ = false;         // a run is under way: drops and presses wait
    bool reading_ = false;         // the run reads the file: the abort button stops it
    bool closeRequested_ = false;  // the window was closed during a run
    std::stop_source stop_;        // of the run under way
    QString startPath_;
    OutputNames names_;
    DialogRunner dialogRunner_;
    FileChooser fileChooser_;
    ReportNameChooser reportNameChooser_;
};

}  // namespace chordmill
