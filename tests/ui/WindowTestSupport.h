/*
 * Drives the main window from a test with nobody at the screen: program files are written and read
 * back, parts are looked up by object name and buttons are pressed by simulated clicks. Answers
 * hooks into the window's dialog runner, so a run or a save that would ask something takes its
 * answer from a prepared list and goes on. An Answers object must be in place before the click
 * that may raise a dialog, and must stay until the last one.
 */
#pragma once

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "ui/Chordmill_.h"
#include "ui/MessageDlg.h"

namespace chordmill {

template <typename T>
T* Part(QWidget& form, const char* name) {
    // findChild gives null for a wrong name and for a wrong type; ending the test program here
    // names the culprit instead of crashing at its first use.
    T* part = form.findChild<T*>(name);
    if (part == nullptr) {
        qFatal("no component %s", name);
    }
    return part;
}

inline QString WriteProgram(const QString& path, const QStringList& lines) {
    // Opening a QFile does not make folders, so a path into a new folder needs this first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8() + "\n");
    }
    return path;
}

inline QString WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the window's dialogs: each message dialog with the next answer (OK once they are
// used up), each line question with the next line. Keeps what each message showed and the
// caption of its OK button.
class Answers {
  public:
    struct Shown {
        QString text;
        QString okCaption;
        QStringList buttons;
    };

    explicit Answers(TChordmill_Form1& form, QList<int> answers = {}, QList<int> lines = {})
        : answers_(std::move(answers)), lines_(std::move(lines)) {
        form.SetDialogRunner([this](QDialog& dialog) {
            if (auto* question = qobject_cast<QInputDialog*>(&dialog)) {
                // With no line left the question is answered as if it had been cancelled.
                if (lines_.isEmpty()) {
                    return int(QDialog::Rejected);
                }
                question->setIntValue(lines_.takeFirst());
                return int(QDialog::Accepted);
            }
            // isVisible is false for a button in a dialog that is not showing, so the dialog is
            // shown before its buttons are looked at.
            dialog.show();
            Shown shown;
            if (auto* text = dialog.findChild<QTextEdit*>("reditMsg")) {
                shown.text = text->toPlainText();
            }
            for (const char* name : {"bbtnOK", "bbtnCancel", "bbtnAbort"}) {
                auto* button = dialog.findChild<QPushButton*>(name);
                if (button != nullptr && button->isVisible()) {
                    shown.buttons.append(name);
                }
            }
            if (auto* ok = dialog.findChild<QPushButton*>("bbtnOK")) {
                shown.okCaption = ok->text();
            }
            dialog.hide();
            shownDialogs.append(shown);
            return answers_.isEmpty() ? int(mrOk) : answers_.takeFirst();
        });
    }

    QList<Shown> shownDialogs;

  private:
    QList<int> answers_;
    QList<int> lines_;
};

inline void ClickRun(TChordmill_Form1& form) {
    QTest::mouseClick(Part<QPushButton>(form, "bbtnDataRead"), Qt::LeftButton);
}

inline void ClickCreate(TChordmill_Form1& form) {
    QTest::mouseClick(Part<QPushButton>(form, "bbntCreateFile"), Qt::LeftButton);
}

}  // namespace chordmill
