/*
 * Builds one modal dialog for any DetailForm and keeps it in step with the form's models. The
 * constructor creates a widget for each label, choice list and grid. These go to FormPlacement
 * when the form has a layout description; otherwise they are stacked as a label grid, a row of
 * lists and the grids. Clicks and list changes go to EventDoors, and ShowModels then copies the
 * labels' and lists' models back into the widgets. Place, DetailGeometry, UnderMenuBar and
 * MenuBarBottom size and position the dialog. QtDetailHost::Present keeps a stack of the open
 * dialogs so that a nested form opens offset from the innermost one.
 */
#include "shell/qt/detail_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/messages.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/form_placement.h"
#include "shell/qt/grid_widget.h"
#include "shell/qt/main_window.h"
#include "shell/qt/text.h"

namespace dv::qt {
namespace {

// A label's text as the form shows it: each line without its trailing blanks (fixed-width
// fields keep them in the model).
QString LabelText(const std::string& caption) {
    // Example: "Total  \n\n" splits to "Total  ", "", "", chops to "Total", "", "", then drops the
    // trailing empty lines to give "Total". A caption of blanks only stays as one empty line.
    QStringList lines = ToQ(caption).split('\n');
    for (QString& line : lines) {
        while (line.endsWith(' ')) line.chop(1);
    }
    while (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines.join('\n');
}

}  // namespace

DetailDialog::DetailDialog(DetailForm& form, DetailHost& host, EventDoors& doors, QWidget* parent)
    : QDialog(parent),
      form_(form),
      host_(host),
      doors_(doors),
      scroll_(new QScrollArea(this)),
      content_(new QWidget) {
    setObjectName(ToQ(form.form_name()));
    setWindowTitle(ToQ(form.caption()));
    setModal(true);
    // The form's controls fill the dialog; where the dialog is smaller than they need (a screen
    // too small for the form), they scroll.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    scroll_->setObjectName("scroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control of the form
    content_->setObjectName("content");
    auto* layout = new QVBoxLayout(content_);
    const FormLayout& description = form_.layout();
    // This choice decides every later branch: with a description, widgets are only created here
    // and FormPlacement lays them out.
    const bool described = !description.empty();

    if (described) {
        for (const FormLabel& model : form_.labels()) {
            QLabel* label = nullptr;
            if (description.Places(model.name)) {
                label = new QLabel(content_);
                label->setObjectName(ToQ(model.name));
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            // A slot is pushed for every model label, so labels_[i] matches form label i; label()
            // and ShowModels index by that.
            labels_.push_back(label);  // null: a label the description leaves out
        }
    } else if (!form_.labels().empty()) {
        auto* labels = new QGridLayout;
        labels->setHorizontalSpacing(16);
        const int columns = form_.label_columns();
        for (size_t i = 0; i < form_.labels().size(); ++i) {
            auto* label = new QLabel(content_);
            label->setObjectName(ToQ(form_.labels()[i].name));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const int at = static_cast<int>(i);
            // Labels fill rows left to right. With 3 columns, label 4 goes to row 1, column 1.
            labels->addWidget(label, at / columns, at % columns);
            labels_.push_back(label);
        }
        // Only the last column stretches, so the labels pack to the left.
        labels->setColumnStretch(columns - 1, 1);
        layout->addLayout(labels);
    }

    if (!form_.choices().empty()) {
        // With a description, the lists are created unplaced; placement_ finds them later by name
        // through widgets.choice.
        auto* lists = described ? nullptr : new QHBoxLayout;  // described: placed below
        for (const DetailChoice& choice : form_.choices()) {
            auto* box = new QComboBox(content_);
            box->setObjectName(ToQ(choice.name));
            const std::string name = choice.name;
            connect(box, &QComboBox::activated, this, [this, name](int index) {
                // ShowModels clears and refills the lists, so selection changes made while it runs
                // are not passed to the handlers.
                if (showing_) return;
                doors_.DetailChoiceClick(form_, name, index);
                // The handler may have changed captions, items or visibility, so the models are
                // shown again.
                ShowModels();
            });
            if (lists != nullptr) lists->addWidget(box);
            choices_.push_back(box);
        }
        if (lists != nullptr) {
            lists->addStretch();
            layout->addLayout(lists);
        }
    }

    for (const auto& model : form_.grids()) {
        auto* widget = new GridWidget(*model, content_);
        const std::string name = model->name();
        connect(widget, &GridWidget::buttonClicked, this, [this, name](int row) {
            // host_ is passed so the handler can open a nested form or show a message through this
            // host.
            doors_.DetailButtonClick(form_, name, row, host_);
            ShowModels();
        });
        connect(widget, &GridWidget::headerClicked, this,
                [this, name](int column) { doors_.DetailHeaderClick(form_, name, column); });
        if (!described) layout->addWidget(widget, 1);
        grids_.push_back(widget);
    }
    if (described) {
        FormWidgets widgets;
        widgets.label = [this](std::string_view name) { return label(name); };
        widgets.grid = [this](std::string_view name) -> QWidget* { return grid(name); };
        widgets.choice = [this](std::string_view name) -> QWidget* { return choice(name); };
        placement_.Place(*content_, *layout, description, widgets);
        for (GridWidget* widget : grids_) {
            // Grids the description does not place still appear, below the placed controls, and
            // take the spare height.
            if (!description.Places(widget->grid().name())) layout->addWidget(widget, 1);
        }
    }
    // Without a grid, the stretch keeps the controls at the top.
    if (grids_.empty()) layout->addStretch();
    scroll_->setWidget(content_);
    // Texts are filled in before sizing, so content_'s size hint reflects them.
    ShowModels();
    // The arrow keys first move in the lines, not in a list above them.
    if (!grids_.empty()) grids_.front()->setFocus();
    const QScreen* shown = screen();
    // With no screen, an empty rect means OpeningSize applies no bound.
    resize(OpeningSize(shown != nullptr ? shown->availableGeometry() : QRect()));
}

QSize DetailDialog::OpeningSize(const QRect& available) const {
    QSize size(820, grids_.empty() ? 320 : 540);
    // Wide enough for every column of its grids beside the others; a described form also tall
    // enough for its groups, its grid taking the height left.
    const QSize wanted = content_->sizeHint();
    size.setWidth(std::max(size.width(), wanted.width()));
    // Example: a described form whose content wants 900x500 gets 900x620, and a room of 1280x600
    // cuts that to 900x600.
    if (!form_.layout().empty()) size.setHeight(std::max(size.height(), wanted.height() + 120));
    if (!available.isEmpty()) size = size.boundedTo(available.size());
    return size;
}

QSize DetailDialog::LeastSize() const {
    return content_->minimumSizeHint().expandedTo(content_->minimumSize());
}

void DetailDialog::Place(const QRect& room, const QWidget* main_window, const QWidget* opener) {
    const QSize frame = WindowFrame(opener != nullptr ? opener : main_window);
    // The room is reduced by the frame, so the client size plus frame fits.
    QSize wanted = OpeningSize(QRect(room.topLeft(), room.size() - frame));
    const QSize least = LeastSize();
    QPoint at = room.topLeft();
    if (opener != nullptr) {
        // Example: with a 15-pixel font height, the dialog opens 30 pixels right of and below the
        // opener's position.
        const int step = 2 * opener->fontMetrics().height();
        at = opener->pos() + QPoint(step, step);
    } else if (main_window != nullptr) {
        // The width includes the frame, so the whole frame is centred.
        at = UnderMenuBar(wanted.width() + frame.width(), room, main_window->frameGeometry(),
                          MenuBarBottom(*main_window));
    }
    QRect placed = DetailGeometry(wanted, least, room, frame, at);
    if (placed.height() < least.height()) {
        // Shorter than the form: it scrolls up and down beside its scroll bar.
        wanted.setWidth(wanted.width() + scroll_->verticalScrollBar()->sizeHint().width());
        // The retry widens the dialog by the scroll bar's width, so the bar does not cover grid
        // columns.
        placed = DetailGeometry(wanted, least, room, frame, at);
    }
    resize(placed.size());
    move(placed.topLeft());
}

QRect DetailGeometry(QSize wanted, QSize least, const QRect& room, QSize frame, QPoint at) {
    // Example: room 0,0 1920x1080, at 100,50 and frame 10x30 give 1810x1000 from at to the room's
    // far corner.
    const QSize from_at = QSize(room.right() + 1 - at.x(), room.bottom() + 1 - at.y()) - frame;
    // Example: wanted 900x1200, least 600x700 and from_at 1810x1000 give 900x1000. least is first
    // capped at wanted, so it never enlarges the dialog past wanted.
    const QSize size = wanted.boundedTo(from_at).expandedTo(least.boundedTo(wanted));
    return OpeningGeometry(size, room, frame, at);
}

QPoint UnderMenuBar(int width, const QRect& room, const QRect& over, int below) {
    // The std::max keeps the upper bound at or above room.left() when width exceeds the room, so
    // the clamp stays valid. Example: over centred at x 960 and width 900 give 511.
    const int x = std::clamp(over.center().x() + 1 - width / 2, room.left(),
                             std::max(room.left(), room.right() + 1 - width));
    return {x, below};
}

int MenuBarBottom(const QWidget& main_window) {
    const auto* main = qobject_cast<const QMainWindow*>(&main_window);
    const QWidget* bar = main != nullptr ? main->menuWidget() : nullptr;
    // The bottom of the bar is mapped to global coordinates. A missing or hidden bar falls back to
    // the frame's top.
    return bar != nullptr && bar->isVisible() ? bar->mapToGlobal(QPoint(0, bar->height())).y()
                                              : main_window.frameGeometry().top();
}

void DetailDialog::ShowModels() {
    setWindowTitle(ToQ(form_.caption()));
    for (size_t i = 0; i < labels_.size() && i < form_.labels().size(); ++i) {
        const FormLabel& model = form_.labels()[i];
        // A label that titles a group is shown by the placement, not here, and a null slot has no
        // widget.
        if (placement_.ShowTitle(model) || labels_[i] == nullptr) continue;
        labels_[i]->setText(LabelText(model.caption));
        labels_[i]->setStyleSheet(model.red ? "color: rgb(255, 0, 0);" : QString());
        labels_[i]->setVisible(model.visible);
    }
    showing_ = true;
    for (size_t i = 0; i < choices_.size() && i < form_.choices().size(); ++i) {
        const DetailChoice& model = form_.choices()[i];
        QComboBox* box = choices_[i];
        box->clear();
        for (const std::string& item : model.items) box->addItem(ToQ(item));
        // findText gives -1 when the model's text is not among the items, leaving the list without
        // a selection.
        box->setCurrentIndex(box->findText(ToQ(model.text)));
        box->setVisible(model.visible);
    }
    showing_ = false;
}

QLabel* DetailDialog::label(std::string_view name) const {
    const int i = form_.LabelIndex(name);
    // LabelIndex is negative for an unknown name, which yields null here.
    return i < 0 || i >= static_cast<int>(labels_.size()) ? nullptr
                                                          : labels_[static_cast<size_t>(i)];
}

GridWidget* DetailDialog::grid(std::string_view name) const {
    for (GridWidget* g : grids_) {
        if (g->grid().name() == name) return g;
    }
    return nullptr;
}

QComboBox* DetailDialog::choice(std::string_view name) const {
    for (QComboBox* box : choices_) {
        // Lists are matched by the object name set from the choice's name in the constructor.
        if (box->objectName() == ToQ(name)) return box;
    }
    return nullptr;
}

void QtDetailHost::Message(const std::string& text) {
    dialogs_.Message(parent_, ToQ(platform::kApplicationTitle), ToQ(text), DialogIcon::kNone);
}

void QtDetailHost::Present(DetailForm& form) {
    DetailDialog dialog(form, *this, doors_, parent_);
    // The innermost open dialog, if any, is the opener that the new one is offset from.
    const QWidget* opener = open_.empty() ? nullptr : open_.back();
    const QWidget* over = opener != nullptr ? opener : parent_;
    // The opener's or parent's screen is used, else the dialog's own; with none, the dialog is not
    // placed.
    if (const QScreen* shown = over != nullptr ? over->screen() : dialog.screen())
        dialog.Place(shown->availableGeometry(), parent_, opener);
    open_.push_back(&dialog);
    struct Closed {
        std::vector<QWidget*>& open;
        // The pop runs on every exit from Present, including an exception out of RunModal, so
        // open_ never keeps a pointer to a destroyed dialog.
        ~Closed() { open.pop_back(); }
    } closed{open_};
    // The dialog lives on this frame, so it is destroyed once RunModal returns and Present exits.
    dialogs_.RunModal(dialog);
}

}  // namespace dv::qt
