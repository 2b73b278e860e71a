/*
 * Shows the account picker as the modal Qt dialog frmSetup and hooks it into GL views. When a
 * GLView's form is made, GLQtHooks gives it a QtPickerHost. The host's Run shows any picker error,
 * runs AccountSetupDialog modally, and closes the picker if it is still open afterwards. The
 * dialog mirrors the picker's two grids, passes selection changes on to the picker, and sends
 * move, Done and Cancel clicks through the doors as frmSetup events. While the moving_ flag is
 * set, selection signals are not passed back to the picker.
 */
#include "sales/qt/gl_forms.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/messages.h"
#include "sales/views/gl_views.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/grid_widget.h"
#include "shell/qt/text.h"
#include "shell/qt/view_form.h"

namespace dv::qt {
namespace {

constexpr std::string_view kSetupForm = "frmSetup";
// Button i passes i to the picker's Move, so a caption's position is also the move it asks for.
const char* const kMoveCaptions[] = {"Move Selected ", "Move All", "Move Selected", "Move All"};

// Runs frmSetup modally through the program's dialogs, its events through the doors.
class QtPickerHost : public AccountPickerHost {
  public:
    explicit QtPickerHost(const FormContext& context)
        : doors_(context.doors), dialogs_(context.dialogs), parent_(context.parent) {}
    void Run(AccountPicker& picker) override {
        AccountSetupDialog dialog(picker, doors_, parent_);
        if (!picker.error_message().empty())
            dialogs_.Message(parent_, ToQ(platform::kApplicationTitle),
                             QString::fromStdString(picker.error_message()), DialogIcon::kNone);
        dialogs_.RunModal(dialog);
        // This is checked after the modal run, so the picker ends closed however the dialog was
        // left. A close already made by reject, which calls CloseBox itself, is not repeated.
        if (picker.closed() == AccountPicker::Close::kOpen) picker.CloseBox();
    }

  private:
    // These are a pointer and references taken from the context, so the objects the context names
    // must outlive the host.
    EventDoors& doors_;
    Dialogs& dialogs_;
    QWidget* parent_;
};

}  // namespace

AccountSetupDialog::AccountSetupDialog(AccountPicker& picker, EventDoors& doors, QWidget* parent)
    : QDialog(parent), picker_(picker), doors_(doors) {
    setObjectName("frmSetup");
    setWindowTitle("Set up display accounts");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    const QString grid_captions[2] = {QString::fromStdString(picker.available_caption()),
                                      QStringLiteral("Account to Display")};
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* column = new QVBoxLayout;
        captions_[i] = new QLabel(grid_captions[i], this);
        grids_[i] = new GridWidget(picker.grid(i), this);
        grids_[i]->setObjectName(QStringLiteral("grdA(%1)").arg(i));
        grids_[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grids_[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        grids_[i]->setMinimumWidth(330);
        // The two grids share the width the buttons leave equally, whatever their columns
        // want: a move that widens a column moves neither grid nor the buttons between them.
        QSizePolicy policy = grids_[i]->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        grids_[i]->setSizePolicy(policy);
        // The picker keeps the selection in the order the user made it.
        connect(grids_[i]->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, i](const QItemSelection& selected, const QItemSelection& deselected) {
                    // clearSelection and Sync emit this signal during a move. With the flag set,
                    // those deselections are not sent to the picker, which clears its own
                    // selection once the move ends.
                    if (moving_) return;
                    const int rows = picker_.grid(i).RowCount();
                    // With whole-row selection, each row arrives once for every column, so only
                    // column 0 counts, and rows at or past the picker grid's RowCount are skipped.
                    // Deselections are sent first so that rows just selected stay selected.
                    for (const QModelIndex& x : deselected.indexes())
                        if (x.column() == 0 && x.row() < rows) picker_.Select(i, x.row(), false);
                    for (const QModelIndex& x : selected.indexes())
                        if (x.column() == 0 && x.row() < rows) picker_.Select(i, x.row());
                });
        column->addWidget(captions_[i]);
        column->addWidget(grids_[i]);
        row->addLayout(column, 1);
        if (i == 0) row->addLayout(buttons);
    }
    buttons->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(kMoveCaptions[i], this);
        b->setObjectName(QStringLiteral("cmdMove(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] {
            moving_ = true;
            // The move runs inside the doors' frmSetup event. Then both grids are cleared and
            // resynced from the picker, and the picker's selections are cleared, all while the
            // flag is set.
            doors_.FormEvent(kSetupForm, "cmdMove_Click", [&] { picker_.Move(i); });
            for (GridWidget* g : grids_) {
                g->clearSelection();
                g->Sync();
            }
            picker_.ClearSelection(0);
            picker_.ClearSelection(1);
            moving_ = false;
        });
        buttons->addWidget(b);
        moves_.push_back(b);
    }
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    done_ = new QPushButton("&Done", this);
    done_->setObjectName("cmdDone");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("cmdCancel");
    bottom->addWidget(done_);
    bottom->addWidget(cancel_);
    layout->addLayout(bottom);
    connect(done_, &QPushButton::clicked, this, [this] {
        doors_.FormEvent(kSetupForm, "cmdDone_Click", [&] { picker_.Done(); });
        // accept does not pass through reject, so a picker still open after Done is closed by the
        // host's check after the modal run.
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        doors_.FormEvent(kSetupForm, "cmdCancel_Click", [&] { picker_.Cancel(); });
        // This calls QDialog::reject directly, skipping this class's reject and its CloseBox
        // check.
        QDialog::reject();
    });
    // Tab goes as the controls stand: the available accounts, the move buttons, the accounts to
    // display, Done and Cancel.
    QWidget* order[] = {grids_[0], moves_[0], moves_[1], moves_[2],
                        moves_[3], grids_[1], done_,     cancel_};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    grids_[0]->setFocus();
    // Wide enough for the available accounts' columns in either grid (the accounts moved right
    // are theirs), within the screen.
    int want = 0;
    for (GridWidget* g : grids_) {
        g->Sync();
        want = std::max(want, g->sizeHint().width());
    }
    const QMargins margins = layout->contentsMargins();
    // The width is the margins, both grids at the wider hint, the buttons, and the two spacings.
    // For margins 9 and 9, hint 400, buttons 120 and spacing 6: 18 + 800 + 120 + 12 = 950.
    int width = margins.left() + margins.right() + 2 * want + buttons->sizeHint().width() +
                2 * row->spacing();
    if (const QScreen* shown = screen()) width = std::min(width, shown->availableSize().width());
    // The 860 floor comes after the screen clamp. On a screen 900 wide, 950 becomes 900 and stays;
    // on a screen 800 wide, it becomes 800 and is then raised to 860.
    resize(std::max(width, 860), 420);
}

void AccountSetupDialog::reject() {
    // Escape or the window's close box: nothing stored.
    if (picker_.closed() == AccountPicker::Close::kOpen) picker_.CloseBox();
    QDialog::reject();
}

QtViewHooks GLQtHooks() {
    QtViewHooks hooks;
    hooks.make_form = [](View& view, const FormContext& context) -> QWidget* {
        // Only a GLView gets a picker host, but every view, GL or not, gets a ViewForm.
        if (auto* gl = dynamic_cast<GLView*>(&view))
            gl->SetPickerHost(std::make_unique<QtPickerHost>(context));
        return new ViewForm(view, context);
    };
    return hooks;
}

}  // namespace dv::qt
