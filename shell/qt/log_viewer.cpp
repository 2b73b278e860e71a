#include "shell/qt/log_viewer.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "shell/log_wrap.h"
#include "shell/operation_log.h"
#include "shell/qt/detail_dialog.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/main_window.h"
#include "shell/qt/text.h"
#include "shell/settings_store.h"
#include "shell/shell_ui.h"

namespace dv::qt {
namespace {

// Whether every character of a sample of narrow, wide and blank ones advances equally.
bool AdvancesEvenly(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
    if (width <= 0) return false;
    for (const char c : {'i', 'l', 'm', '.', ' ', '0', '*', ':'}) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
    }
    return true;
}

// How many characters of font a width holds (every character advances equally).
int CharactersIn(qreal width, const QFontMetricsF& metrics) {
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('W'));
    if (advance <= 0) return kLogWrapMinColumns;
    return std::max(kLogWrapMinColumns, static_cast<int>(std::floor(width / advance)));
}

// "WIDTHxHEIGHT" as the settings store keeps the viewer's size; nothing for another text.
std::optional<QSize> ParseSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || text.size() > 12)
        return std::nullopt;
    int w = 0;
    int h = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == x) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& n = i < x ? w : h;
        n = n * 10 + (text[i] - '0');
    }
    return QSize(w, h);
}

// The size the viewer opens at: the one the user last gave it, else the first opening's, within
// the screen's available room.
QSize OpeningSize(const QWidget* parent) {
    QSize size = LogViewer::kFirstSize;
    if (const std::optional<std::string> saved =
            AppSettings().Get(kSettingsApplication, LogViewer::kSizeSection, LogViewer::kSizeKey)) {
        if (const std::optional<QSize> parsed = ParseSize(*saved)) size = *parsed;
    }
    size = size.expandedTo(QSize(320, 200));
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

// Where the printout's text stands on a page, in the printer's pixels from the top left of its
// printable area: that area less 10 mm on every side, so that no line runs to the paper's edge
// whatever margins the printer keeps.
QRectF PrintArea(const QPrinter& printer) {
    const qreal inset = 10.0 / 25.4 * printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRectF(inset, inset, std::max<qreal>(page.width() - 2 * inset, 1),
                  std::max<qreal>(page.height() - 2 * inset, 1));
}

}  // namespace

QFont FixedPitchFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (AdvancesEvenly(system)) return system;
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Noto Sans Mono",
                               "Courier New", "Nimbus Mono PS", "FreeMono"}) {
        QFont font(system);  // the system's size
        font.setFamily(QString::fromLatin1(family));
        font.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(font).family() == QLatin1String(family) && AdvancesEvenly(font)) return font;
    }
    // No known family: ask the font matcher for any fixed-pitch one.
    QFont any(system);
    any.setFamily(QString());
    any.setStyleHint(QFont::TypeWriter);
    any.setFixedPitch(true);
    return AdvancesEvenly(any) ? any : system;
}

LogViewer::LogViewer(Dialogs& dialogs, const std::string& log_path, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      path_(new QLabel(this)),
      problem_(new QLabel(this)),
      text_(new QPlainTextEdit(this)),
      print_(new QPushButton("&Print", this)),
      exit_(new QPushButton("E&xit", this)) {
    setObjectName("frmViewLog");
    setWindowTitle(ToQ(kLogViewerCaption));
    setModal(true);
    path_->setObjectName("Label1");
    text_->setObjectName("rtb1");
    print_->setObjectName("cmdPrint");
    exit_->setObjectName("cmdExit");

    path_->setText(ToQ(log_path));
    text_->setReadOnly(true);
    // The rows are broken here, at the box's width (Rewrap); the bar always there keeps the
    // width the same whatever the length of the log.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(FixedPitchFont());
    problem_->setObjectName("lblProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: rgb(255, 0, 0);");
    problem_->setText(ToQ(LogFileProblems(log_path)));
    problem_->setVisible(!problem_->text().isEmpty());
    // The file's lines end in CR LF; a missing or unreadable file shows an empty box.
    // One pass: CR LF and a lone CR each end a line.
    const std::string raw = ReadLogText(log_path);
    log_text_.reserve(raw.size());
    for (size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] != '\r')
            log_text_.push_back(raw[at]);
        else if (at + 1 >= raw.size() || raw[at + 1] != '\n')
            log_text_.push_back('\n');
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path_);
    layout->addWidget(problem_);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(OpeningSize(parent));
    opened_ = size();
    layout->activate();
    text_->viewport()->installEventFilter(this);
    Rewrap();

    connect(print_, &QPushButton::clicked, this, &LogViewer::Print);
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
}

bool LogViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_->viewport() && event->type() == QEvent::Resize) Rewrap();
    return QDialog::eventFilter(watched, event);
}

void LogViewer::hideEvent(QHideEvent* event) {
    // The size the user gave it, for the next opening; one the placing gave it (shorter, to stand
    // below the menu bar on this screen) leaves the user's as it was.
    if (size() != opened_) {
        AppSettings().Save(kSettingsApplication, kSizeSection, kSizeKey,
                           std::to_string(width()) + "x" + std::to_string(height()));
    }
    QDialog::hideEvent(event);
}

void LogViewer::Place(const QRect& room, const QWidget* main_window) {
    const QSize frame = WindowFrame(main_window);
    const QSize wanted = size();
    QPoint at = room.topLeft();
    if (main_window != nullptr) {
        at = UnderMenuBar(wanted.width() + frame.width(), room, main_window->frameGeometry(),
                          MenuBarBottom(*main_window));
    }
    const QRect placed = DetailGeometry(wanted, minimumSizeHint(), room, frame, at);
    resize(placed.size());
    move(placed.topLeft());
    opened_ = size();
}

void LogViewer::Rewrap() {
    // Before the viewer is shown the box's viewport has not been placed: its width is the box's
    // less its frame and its scroll bar.
    const int viewport = text_->isVisible() ? text_->viewport()->width()
                                            : text_->width() - 2 * text_->frameWidth() -
                                                  text_->verticalScrollBar()->sizeHint().width();
    const qreal room = viewport - 2 * text_->document()->documentMargin() - text_->cursorWidth();
    const int columns = CharactersIn(room, QFontMetricsF(text_->font()));
    if (columns == columns_) return;
    const bool first = columns_ == 0;
    columns_ = columns;
    QScrollBar* bar = text_->verticalScrollBar();
    const bool at_end = first || bar->value() >= bar->maximum();
    const double at = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    text_->setPlainText(ToQ(WrapLogText(log_text_, columns)));
    if (at_end) {
        text_->moveCursor(QTextCursor::End);
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(static_cast<int>(std::lround(at * bar->maximum())));
    }
}

QStringList LogViewer::PrintedRows(QPrinter& printer) const {
    const QFontMetricsF metrics(text_->font(), &printer);
    const int columns = CharactersIn(PrintArea(printer).width(), metrics);
    return ToQ(WrapLogText(log_text_, columns)).split(QLatin1Char('\n'));
}

void LogViewer::Print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs_.ChoosePrinter(this, printer)) return;
    if (!printer.isValid()) return;
    const QStringList rows = PrintedRows(printer);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setFont(QFont(text_->font(), &printer));
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF area = PrintArea(printer);
    qreal y = area.top() + metrics.ascent();
    for (const QString& row : rows) {
        if (y + metrics.descent() > area.bottom() && y > area.top() + metrics.ascent()) {
            printer.newPage();
            y = area.top() + metrics.ascent();
        }
        painter.drawText(QPointF(area.left(), y), row);
        y += metrics.lineSpacing();
    }
    painter.end();
}

}  // namespace dv::qt
