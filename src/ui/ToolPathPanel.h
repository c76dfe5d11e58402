#pragma once

#include <QWidget>
#include <memory>
#include <stop_token>

#include "convert/ToolPath.h"

class QComboBox;
class QLabel;
class QPushButton;
class QThread;

namespace chordmill {

class TLineView;
class TToolPathView;

// The "Tool path" tab: the choice of view, the fit button and the drawing. The path is built
// on a worker thread the first time the tab shows after a conversion, so a big program costs
// nothing until the user looks at it.
class TToolPathPanel : public QWidget {
    Q_OBJECT

  public:
    explicit TToolPathPanel(QWidget* parent = nullptr);
    ~TToolPathPanel() override;

    // What to draw. The tables stay their owner's: call Discard before changing them.
    void SetSource(ToolPathSource source);
    // Stops a build that runs and forgets the path.
    void Discard();
    TToolPathView* View() const { return view_; }
    // Picks in the text views follow clicks on the path, and the path shows their picks.
    // original shows the program from row 1, converted the converted program's lines.
    void FollowLineViews(TLineView* original, TLineView* converted);
    bool Building() const { return thread_ != nullptr; }

  signals:
    void pathShown();
    // A click picked a move: the program's row, and the converted program's lines (from 0).
    void originalRowPicked(int row);
    void convertedLinesPicked(int first, int last);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct BuildJob {
        ToolPathSource source;
        std::stop_source stop;
        std::shared_ptr<ToolPath> path;
    };

    void RetranslateUi();
    void StartBuild();
    void ShowBuiltPath(const std::shared_ptr<BuildJob>& job);
    void PickRow(int row);
    void PickConvertedLine(int line);

    QComboBox* cboxView = nullptr;
    QPushButton* btnFit = nullptr;
    QLabel* viewLabel_ = nullptr;
    QLabel* hint_ = nullptr;
    TToolPathView* view_ = nullptr;
    std::shared_ptr<BuildJob> job_;  // waiting to start, running, or done
    QThread* thread_ = nullptr;
    bool built_ = false;
};

}  // namespace chordmill
