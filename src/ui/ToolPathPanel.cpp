/*
 * Builds a tool path on a worker thread and links the drawing to two text views. SetSource stores
 * a job, and StartBuild runs it once the panel is visible. The thread's finished signal brings the
 * result back to the window's thread, where ShowBuiltPath hands it to the view. Discard ends any
 * of these stages and must come before the source's tables change. Clicks travel from the view
 * through PickRow and PickConvertedLine to the signals that FollowLineViews connects.
 */
#include "ui/ToolPathPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "ui/LineView.h"
#include "ui/ToolPathView.h"

namespace chordmill {

namespace {

QString NothingToDraw() {
    return TToolPathPanel::tr("Convert a program to see its tool path here.");
}

QString Drawing() {
    return TToolPathPanel::tr("Reading the tool path of both programs...");
}

}  // namespace

TToolPathPanel::TToolPathPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlToolPath");
    cboxView = new QComboBox(this);
    cboxView->setObjectName("cboxView");
    cboxView->addItem("XY", static_cast<int>(ViewKind::XY));
    cboxView->addItem("XZ", static_cast<int>(ViewKind::XZ));
    cboxView->addItem("YZ", static_cast<int>(ViewKind::YZ));
    // RetranslateUi names this entry and finds it as the last one, so new views belong above it.
    cboxView->addItem(QString(), static_cast<int>(ViewKind::Iso));
    btnFit = new QPushButton(this);
    btnFit->setObjectName("btnFit");
    view_ = new TToolPathView(this);
    view_->setObjectName("pbxToolPath");
    view_->SetPath(nullptr, NothingToDraw());

    // Connected after the items are added, because the first addItem already changes the current
    // index.
    connect(cboxView, &QComboBox::currentIndexChanged, this,
            [this] { view_->SetViewKind(static_cast<ViewKind>(cboxView->currentData().toInt())); });
    connect(btnFit, &QPushButton::clicked, view_, &TToolPathView::FitPath);
    connect(view_, &TToolPathView::originalRowClicked, this, &TToolPathPanel::PickRow);
    connect(view_, &TToolPathView::convertedLineClicked, this, &TToolPathPanel::PickConvertedLine);

    // The hint has a row of its own and wraps, so a narrow window never cuts it off.
    hint_ = new QLabel(this);
    hint_->setObjectName("lblToolPathHint");
    hint_->setWordWrap(true);
    hint_->setContentsMargins(4, 0, 4, 2);
    viewLabel_ = new QLabel(this);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(viewLabel_);
    bar->addWidget(cboxView);
    bar->addWidget(btnFit);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(hint_);
    layout->addWidget(view_, 1);
    RetranslateUi();
}

void TToolPathPanel::RetranslateUi() {
    viewLabel_->setText(tr("View"));
    cboxView->setItemText(cboxView->count() - 1, tr("Isometric"));
    cboxView->setToolTip(
        tr("The plane to look at; drag with the right button to turn the isometric view"));
    btnFit->setText(tr("Fit"));
    btnFit->setToolTip(tr("Show the whole path (F)"));
    hint_->setText(
        tr("Wheel: zoom. Drag: pan. Right drag: turn (isometric). Click: find the line. F: fit."));
    // A built path stays in the view; only the placeholder text has to be set again in the new
    // language.
    if (!built_) {
        view_->SetPath(nullptr, job_ ? Drawing() : NothingToDraw());
    }
}

void TToolPathPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
}

TToolPathPanel::~TToolPathPanel() {
    // Discard writes to view_, which still exists here: QWidget deletes the children after this
    // body. The thread has no parent, so it is deleted here too.
    Discard();
}

void TToolPathPanel::FollowLineViews(TLineView* original, TLineView* converted) {
    connect(this, &TToolPathPanel::originalRowPicked, original,
            [original](int row) { original->PickLines(row - 1, row - 1); });
    connect(this, &TToolPathPanel::convertedLinesPicked, converted, &TLineView::PickLines);
    connect(original, &TLineView::linesPicked, view_,
            [this](int first, int last) { view_->HighlightOriginalRows(first + 1, last + 1); });
    connect(converted, &TLineView::linesPicked, view_, &TToolPathView::HighlightConvertedLines);
}

void TToolPathPanel::SetSource(ToolPathSource source) {
    // The old build must have ended before its job is replaced, since Discard stops it through
    // job_.
    Discard();
    job_ = std::make_shared<BuildJob>();
    job_->source = std::move(source);
    view_->SetPath(nullptr, Drawing());
    if (isVisible()) {
        StartBuild();
    }
}

void TToolPathPanel::Discard() {
    // A thread exists only together with its job, so job_ is not null here. The wait blocks the
    // window until BuildToolPath returns; after that nothing reads the source's tables.
    if (thread_ != nullptr) {
        job_->stop.request_stop();
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    job_.reset();
    built_ = false;
    view_->SetPath(nullptr, NothingToDraw());
}

void TToolPathPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    StartBuild();
}

void TToolPathPanel::StartBuild() {
    // Showing the tab again does nothing while a build runs or once the path is drawn.
    if (job_ == nullptr || built_ || thread_ != nullptr) {
        return;
    }
    const std::shared_ptr<BuildJob> job = job_;
    // The lambda shares ownership of the job and does not touch the panel. The window's thread
    // reads job->path only after finished.
    thread_ = QThread::create([job] {
        job->source.stop = job->stop.get_token();
        job->path = std::make_shared<ToolPath>(BuildToolPath(job->source));
    });
    // With the panel as context, the call is queued to the panel's thread.
    connect(thread_, &QThread::finished, this, [this, job] { ShowBuiltPath(job); });
    thread_->start();
}

void TToolPathPanel::ShowBuiltPath(const std::shared_ptr<BuildJob>& job) {
    // Discard cannot take back a call already queued. The call still owns its old job, so no new
    // job can have the same address and the comparison is reliable.
    if (job != job_) {
        return;  // discarded meanwhile
    }
    // finished is emitted shortly before the thread really ends, and a running QThread must not be
    // deleted.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    built_ = true;
    view_->SetPath(job->path);
    emit pathShown();
}

void TToolPathPanel::PickRow(int row) {
    emit originalRowPicked(row);
    const auto [first, end] = view_->Path()->ConvertedLinesOfRow(row);
    if (end > first) {
        emit convertedLinesPicked(first, end - 1);
    }
}

void TToolPathPanel::PickConvertedLine(int line) {
    emit convertedLinesPicked(line, line);
    const int row = view_->Path()->RowOfConvertedLine(line);
    if (row > 0) {
        emit originalRowPicked(row);
    }
}

}  // namespace chordmill
