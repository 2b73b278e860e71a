// The log viewer frmViewLog: the operation log's path and its whole text in a read-only
// fixed-pitch box, "&Print" (through the printer dialog) and "E&xit". A new viewer is made for
// every opening, so it always shows the file as it is now. When the file can't be read, or the
// program could not write to it, a line above the box says so.
//
// Lines longer than the box is wide are broken as WrapLogText (shell/log_wrap.h) breaks them,
// again whenever the box changes width, so that an error's reason at the end of a long line is
// in sight; the printout is broken the same way at the page's width. The viewer opens at the
// size the user last gave it (kept in the settings store, "Dashvane" / "LogViewer" / "Size"),
// 760 x 480 the first time, never larger than the screen's available room, and stands where a
// detail form opened from the main window stands (Place).
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace dv::qt {

class Dialogs;

// A font whose characters all advance by the same width, whatever fonts are installed: the
// system's fixed font when it really is one (fontconfig may name a font "monospace" whose
// widths differ, or that Qt does not take as fixed), else the first of a list of known
// fixed-pitch families (DejaVu Sans Mono comes with the build's packages) that is.
QFont FixedPitchFont();

class LogViewer : public QDialog {
    Q_OBJECT

  public:
    LogViewer(Dialogs& dialogs, const std::string& log_path, QWidget* parent = nullptr);

    // The size of the first opening, and the settings key of the size the user gave it.
    static constexpr QSize kFirstSize{760, 480};
    static constexpr const char* kSizeSection = "LogViewer";
    static constexpr const char* kSizeKey = "Size";

    QPlainTextEdit* text() const { return text_; }
    QLabel* pathLabel() const { return path_; }
    // Says, naming the path and the system's reason, when the log can't be read or the program
    // could not write its last line; hidden when there is nothing to say.
    QLabel* problemLabel() const { return problem_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* exitButton() const { return exit_; }

    // Sizes and moves the viewer onto a screen whose available room is room as a detail form
    // opened from main_window is placed (DetailDialog::Place): centred across main_window, its
    // frame's top just below the main window's menu bar, shorter than the size it opens at where
    // the room there needs it but not below its least height (else as low as the room lets it
    // stand), the frame inside the room. A size it is given here is not taken for the user's.
    void Place(const QRect& room, const QWidget* main_window);

    // The characters a row of the box holds at its present width; the log's text as the box
    // shows it, broken to that width.
    int Columns() const { return columns_; }

    // cmdPrint: the printer dialog, then the whole text to the printer. A cancel, or a printer
    // that can't be used, prints nothing and shows nothing.
    void Print();
    // The rows of the printout on printer's pages: the log broken at the page's width in the
    // box's font.
    QStringList PrintedRows(QPrinter& printer) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Breaks the text again when the box holds another number of characters a row.
    void Rewrap();

    std::string log_text_;  // the file's text, lines ended by "\n"
    int columns_ = 0;
    // The size it opened at; the one it closes at is kept for the next opening when it differs.
    QSize opened_;
    Dialogs& dialogs_;
    QLabel* path_;
    QLabel* problem_;
    QPlainTextEdit* text_;
    QPushButton* print_;
    QPushButton* exit_;
};

}  // namespace dv::qt
