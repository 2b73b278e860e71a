/*
 * The main window sets up the store-name strip, the tree of views, the MDI area, the menus and the
 * status bar. Every user event it gets goes through doors_ to the controller and is ignored while
 * no doors are set. Tree nodes are kept twice: in tree_items_ in insertion order, for the
 * controller's 1-based indices, and in tree_keys_ by key. Each form name owns one ViewSubWindow in
 * sub_windows_ for the whole run; its form is rebuilt only when the controller hands it another
 * View instance, and is deleted by DropForm on unload or close. OpeningGeometry and WindowFrame
 * are the placement arithmetic shared with other windows.
 */
#include "shell/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/dates.h"
#include "engine/error.h"
#include "platform/messages.h"
#include "records/clock_text.h"
#include "shell/operation_log.h"
#include "shell/qt/about_box.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/help_window.h"
#include "shell/qt/icons.h"
#include "shell/qt/log_viewer.h"
#include "shell/qt/qt_views.h"
#include "shell/qt/recap_form.h"
#include "shell/qt/splash_widget.h"
#include "shell/qt/text.h"
#include "shell/qt/twips.h"
#include "shell/recap_board.h"
#include "shell/settings_store.h"

namespace dv::qt {

namespace {

// The tree control's own errors.
[[noreturn]] void RaiseTree(int32_t number, const char* description) {
    // The source "tv1" is the tree's object name, so these errors read as the tree control's own.
    throw BasicError(number, "tv1", description);
}
// Raised by ExpandTreeNode for an index outside 1..count.
constexpr int32_t kTreeIndexOutOfBounds = 35600;
// Raised when a parent key or a selected key has no node.
constexpr int32_t kTreeElementNotFound = 35601;
// Raised by AddTreeNode before it creates anything, so a duplicate leaves the tree unchanged.
constexpr int32_t kTreeKeyNotUnique = 35602;

// The tree's width at start.
constexpr int kTreeTwips = 3300;
// The room a window manager's frame takes around the client area before the window is shown
// (its borders and its title bar).
constexpr QSize kFrameAllowance(16, 40);

// One top menu per entry, in this order; Inventory items are not top menus and appear only under a
// File/View/Options/Help item whose action is kSubmenu.
constexpr Menu kMenuBar[] = {Menu::kFile, Menu::kView, Menu::kOptions, Menu::kHelp};

}  // namespace

// The frame is measured as the frame rectangle minus the client size, e.g. 1000x700 against
// 984x660 gives 16x40. A shown window that reports no frame height yet falls back to the
// allowance.
QSize WindowFrame(const QWidget* window) {
    if (window != nullptr && window->isVisible()) {
        const QSize frame = window->frameGeometry().size() - window->size();
        if (frame.height() > 0) return frame;
    }
    return kFrameAllowance;
}

// Worked example: available (0,0,1280,800) with frame 16x40 gives room 1264x760; wanted 1400x500
// becomes 1264x500; at (100,400) gives x clamped to [0,0] = 0 and y clamped to [0,260] = 260. The
// size is never above room, so every clamp's upper bound is at least its lower bound.
// expandedTo(1,1) keeps room positive on a tiny screen.
QRect OpeningGeometry(QSize wanted, const QRect& available, QSize frame, QPoint at) {
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    const QSize size = wanted.boundedTo(room);
    // The frame's top-left corner stays inside the room and its far edges too.
    const int x =
        std::clamp(at.x(), available.left(), available.left() + room.width() - size.width());
    const int y =
        std::clamp(at.y(), available.top(), available.top() + room.height() - size.height());
    return {QPoint(x, y), size};
}

// Ignoring the close keeps the sub-window and its form alive; only hiding it lets ShowChild bring
// back the same window.
void ViewSubWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

bool ViewSubWindow::eventFilter(QObject* watched, QEvent* event) {
    // A form's layout asks for a new layout when a label's text changed its size: once that
    // has been laid out, the window takes what the form now needs.
    if (watched == widget() && event->type() == QEvent::LayoutRequest && !grow_queued_) {
        // Several layout requests in one event-loop turn queue a single GrowToForm. Queuing it
        // lets the form's layout process the request first, so the new size hints are read.
        grow_queued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                grow_queued_ = false;
                GrowToForm();
            },
            Qt::QueuedConnection);
    }
    // The base filter still sees every event, including the layout request.
    return QMdiSubWindow::eventFilter(watched, event);
}

// The filter moves with the form. DropForm passes null before deleting the old form, so the
// deleted form is no longer watched.
void ViewSubWindow::SetForm(QWidget* form) {
    if (QWidget* old = widget()) old->removeEventFilter(this);
    setWidget(form);
    if (form != nullptr) form->installEventFilter(this);
}

// Worked example: the client area is 1000 wide and the window's x is 200, so there are 800 px of
// room. A grid hint of 900 plus a 10 px frame is capped at 800, and that beats a least width of
// 400. The window never shrinks here: it returns early when it is already big enough, and resize
// takes the larger of each side.
void ViewSubWindow::GrowToForm() {
    QWidget* form = widget();
    // A maximized or minimized window's size is the MDI area's to decide, so it is left alone.
    if (form == nullptr || isMaximized() || isMinimized()) return;
    // The window's frame and title bar around the form, and the least size of the form.
    const QSize frame = size() - form->size();
    QSize least = form->minimumSizeHint().expandedTo(form->minimumSize()) + frame;
    // As wide as the form's grids want (each column beside the others unscrolled), as far as
    // the main window's client area reaches right of the window; a width the user chose stays.
    if (QWidget* area = parentWidget(); area != nullptr && !user_sized_) {
        const int room = area->width() - x();
        least.setWidth(
            std::max(least.width(), std::min(form->sizeHint().width() + frame.width(), room)));
    }
    if (width() >= least.width() && height() >= least.height()) return;
    // sizing_ keeps resizeEvent from taking this resize for the user's, which would freeze the
    // grid widening.
    sizing_ = true;
    resize(std::max(width(), least.width()), std::max(height(), least.height()));
    sizing_ = false;
}

void ViewSubWindow::Place(const QRect& geometry) {
    sizing_ = true;
    // sizing_ is raised around setGeometry for the same reason. Clearing user_sized_ afterwards
    // lets a placed window widen to its grids again.
    setGeometry(geometry);
    sizing_ = false;
    user_sized_ = false;
    GrowToForm();
}

void ViewSubWindow::resizeEvent(QResizeEvent* event) {
    // Resizes while hidden, or made by the window itself, do not count as the user's.
    if (!sizing_ && isVisible()) user_sized_ = true;
    QMdiSubWindow::resizeEvent(event);
}

void ViewTree::keyPressEvent(QKeyEvent* event) {
    // The current item is compared before and after the base handling. A key that moves, or Enter
    // even on the same node, emits; other keys and a null current item emit nothing.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (after != nullptr && (after != before || enter)) emit nodeChosen(after, enter);
}

QString HelpFilePath() {
    // The setting is read with an empty section, so it is outside every section. It wins only when
    // it names an existing file; the relative paths are resolved against the program's folder and
    // cleaned of "..".
    const std::string help = AppSettings().GetOr(kSettingsApplication, "", "HelpFile", "");
    const QString setting = QString::fromUtf8(help.data(), static_cast<qsizetype>(help.size()));
    if (!setting.isEmpty() && QFileInfo(setting).isFile()) return setting;
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const char* relative : {"../share/dashvane/help/dashvane.html", "help/dashvane.html"}) {
        const QString path = QDir::cleanPath(bin.filePath(relative));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QtMainWindow::QtMainWindow(Dialogs& dialogs, const QtViewRegistry& views,
                           std::vector<MenuItem> menu_items, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      views_(views),
      menu_items_(std::move(menu_items)),
      store_name_(new QLabel),
      tree_(new ViewTree),
      mdi_(new QMdiArea),
      clock_(new QTimer(this)),
      pane_action_(new QAction(this)) {
    setObjectName("frmKRLI");
    setWindowTitle(ToQ(kMainCaption));
    setWindowIcon(AppIcon());

    auto* pic1 = new QFrame;
    pic1->setObjectName("pic1");
    pic1->setFrameShape(QFrame::StyledPanel);
    pic1->setAutoFillBackground(true);
    // The strip and the store name share one palette, white text on navy, so the label blends into
    // the strip.
    QPalette strip = pic1->palette();
    strip.setColor(QPalette::Window, QColor(0, 0, 128));
    strip.setColor(QPalette::WindowText, Qt::white);
    pic1->setPalette(strip);
    store_name_->setObjectName("lblStoreName");
    QFont store_font = store_name_->font();
    store_font.setBold(true);
    // The store name is bold at one and a half times the inherited point size.
    store_font.setPointSizeF(store_font.pointSizeF() * 1.5);
    store_name_->setFont(store_font);
    store_name_->setPalette(strip);
    auto* pic1_layout = new QHBoxLayout(pic1);
    pic1_layout->setContentsMargins(12, 6, 12, 6);
    pic1_layout->addWidget(store_name_);

    auto* pic2 = new QFrame;
    pic2->setObjectName("pic2");
    tree_->setObjectName("tv1");
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* pic2_layout = new QVBoxLayout(pic2);
    pic2_layout->setContentsMargins(0, 0, 0, 0);
    pic2_layout->addWidget(tree_);
    // The tree pane can shrink to two-thirds of its starting width (2200 of 3300 twips) and no
    // further.
    pic2->setMinimumWidth(TwipsX(this, kTreeTwips * 2 / 3));

    mdi_->setObjectName("mdiClient");
    mdi_->setBackground(QColor(128, 128, 128));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(pic2);
    splitter->addWidget(mdi_);
    // When the window is resized only the MDI area stretches; non-collapsible panes keep the tree
    // from being dragged to nothing.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    // Room for the tree and for a view at its place.
    const int tree_width = TwipsX(this, kTreeTwips);
    splitter->setSizes({tree_width, TwipsX(this, 110 + 10905 + 500)});

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pic1);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();

    // Only a user's click on a node raises the node-click event; selecting a node from the
    // program does not.
    const auto node_click = [this](QTreeWidgetItem* item) {
        // The key comes from the UserRole data that AddTreeNode stored.
        if (!doors_ || !item) return;
        doors_->TreeClick(FromQ(item->data(0, Qt::UserRole).toString()));
    };
    // A node clicked or walked to with the keys shows its view and leaves the focus in the
    // tree, so that the next key walks on; Enter on a view's node goes into the view (and F6,
    // below). (The group nodes, which hold the views, show nothing.)
    connect(tree_, &QTreeWidget::itemClicked, this, [this, node_click](QTreeWidgetItem* item) {
        node_click(item);
        tree_->setFocus(Qt::MouseFocusReason);
    });
    connect(tree_, &ViewTree::nodeChosen, this,
            [this, node_click](QTreeWidgetItem* item, bool entered) {
                node_click(item);
                // Only a leaf (a view's node) with Enter moves the focus into the view; a group
                // node or a moving key keeps the focus in the tree.
                if (entered && item != nullptr && item->childCount() == 0) {
                    FocusView();
                } else {
                    tree_->setFocus(Qt::OtherFocusReason);
                }
            });
    // F6 goes from the tree into the shown view and from the view back to the tree.
    pane_action_->setObjectName("switchPane");
    pane_action_->setShortcut(QKeySequence(Qt::Key_F6));
    // The window context limits F6 to when this window is active. addAction below registers the
    // action with the window so that the shortcut fires.
    pane_action_->setShortcutContext(Qt::WindowShortcut);
    connect(pane_action_, &QAction::triggered, this, [this] {
        if (tree_->hasFocus()) {
            FocusView();
        } else {
            tree_->setFocus(Qt::ShortcutFocusReason);
        }
    });
    addAction(pane_action_);

    // Without any screen, a 16384-pixel square stands in as room, so the wanted size is kept
    // whole.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect opening =
        OpeningGeometryOn(screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14));
    // resize takes the client size and move the frame's corner, which is how OpeningGeometry
    // returns them.
    resize(opening.size());
    move(opening.topLeft());  // where the frame's corner stands
}

void QtMainWindow::FocusView() {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* form = sub != nullptr && sub->isVisible() ? sub->widget() : nullptr;
    if (form == nullptr) {
        tree_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Where the focus last was in the form, else its first control that takes it by Tab.
    QWidget* target = form->focusWidget();
    for (QWidget* next = form->nextInFocusChain(); target == nullptr && next != form;
         next = next->nextInFocusChain()) {
        // Only a visible, enabled descendant that takes Tab focus qualifies; when none does, the
        // form itself gets the focus.
        if (form->isAncestorOf(next) && next->isVisibleTo(form) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0)
            target = next;
    }
    (target != nullptr ? target : form)->setFocus(Qt::OtherFocusReason);
}

QRect QtMainWindow::OpeningGeometryOn(const QRect& available) const {
    // The placement's default values give the view's place. The width is the larger of the tree
    // plus that view (plus 500 twips) and the sum of the status panels.
    const ChildPlacement place;
    int panels = 0;
    for (int twips : kStatusPanelTwips) panels += twips;
    const QSize wanted(TwipsX(this, std::max(kTreeTwips + place.left + place.width + 500, panels)),
                       TwipsY(this, place.top + place.height + 2000));
    // The window is not shown yet, so the fixed allowance stands in for its frame, and the current
    // pos() is where it asks to stand.
    return OpeningGeometry(wanted, available, kFrameAllowance, pos());
}

QtMainWindow::~QtMainWindow() = default;

void QtMainWindow::BuildMenus() {
    // Each top menu takes its caption from the item with a negative index (the last such wins) and
    // its entries from items with index 0 or more, in menu_items_ order.
    for (Menu menu : kMenuBar) {
        QString title;
        for (const MenuItem& item : menu_items_) {
            if (item.menu == menu && item.index < 0) title = ToQ(item.caption);
        }
        QMenu* bar_menu = menuBar()->addMenu(title);
        for (const MenuItem& item : menu_items_) {
            if (item.menu != menu || item.index < 0) continue;
            if (item.action == MenuAction::kSeparator) {
                bar_menu->addSeparator();
                continue;
            }
            if (item.action == MenuAction::kSubmenu) {
                QMenu* sub = bar_menu->addMenu(ToQ(item.caption));
                // A submenu gathers every kInventory item. Both the submenu and its entries are
                // findable by (menu, index), and a repeated pair keeps the last action.
                actions_[{static_cast<int>(item.menu), item.index}] = sub->menuAction();
                for (const MenuItem& inner : menu_items_) {
                    if (inner.menu != Menu::kInventory || inner.index < 0) continue;
                    QAction* action = sub->addAction(ToQ(inner.caption));
                    actions_[{static_cast<int>(inner.menu), inner.index}] = action;
                    connect(action, &QAction::triggered, this,
                            [this, inner] { OnMenu(inner.menu, inner.index, inner.action); });
                }
                continue;
            }
            QAction* action = bar_menu->addAction(ToQ(item.caption));
            if (!item.shortcut.empty()) {
                action->setShortcut(QKeySequence::fromString(ToQ(item.shortcut)));
                // An application-wide context lets the shortcut fire from any of the program's
                // windows, not just this one.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            actions_[{static_cast<int>(item.menu), item.index}] = action;
            connect(action, &QAction::triggered, this,
                    [this, item] { OnMenu(item.menu, item.index, item.action); });
        }
    }
}

void QtMainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sb1");
    bar->setSizeGripEnabled(true);
    for (size_t i = 0; i < kStatusPanelTwips.size(); ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QString("sb1 panel %1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(TwipsX(this, 600));
        // The panels share the bar's width in the proportions of their widths in twips.
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The fifth and sixth panels hold the clock's time and date and are centred. UpdateClock
        // writes panels_[4] and [5], so the bar needs at least six panels.
        if (i >= 4) panel->setAlignment(Qt::AlignCenter);
        bar->addWidget(panel, kStatusPanelTwips[i] / 100);
        panels_.push_back(panel);
    }
    // The clock is filled once before the timer starts, so it shows without a one-second blank.
    UpdateClock();
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &QtMainWindow::UpdateClock);
    clock_->start();
}

void QtMainWindow::UpdateClock() {
    const Date now = Now();
    panels_[4]->setText(ToQ(ShortTimeText(now)));
    panels_[5]->setText(ToQ(ShortDateText(now)));
}

void QtMainWindow::OnMenu(Menu menu, int index, MenuAction action) {
    if (!doors_) return;
    // Only Refresh, and only with a splash set, runs the click inside a BusyScope on the splash.
    if (action == MenuAction::kRefresh && splash_ != nullptr) {
        BusyScope busy(*splash_);
        doors_->MenuClick(menu, index);
    } else {
        doors_->MenuClick(menu, index);
    }
}

QLabel* QtMainWindow::statusPanel(int panel) const {
    // Panels are numbered from 1; any other number gives null, which SetStatusText ignores.
    if (panel < 1 || panel > static_cast<int>(panels_.size())) return nullptr;
    return panels_[static_cast<size_t>(panel - 1)];
}

QAction* QtMainWindow::menuAction(Menu menu, int index) const {
    const auto it = actions_.find({static_cast<int>(menu), index});
    return it == actions_.end() ? nullptr : it->second;
}

QTreeWidgetItem* QtMainWindow::treeItem(std::string_view key) const {
    const auto it = tree_keys_.find(key);
    return it == tree_keys_.end() ? nullptr : it->second;
}

ViewSubWindow* QtMainWindow::subWindow(std::string_view form_name) const {
    const auto it = sub_windows_.find(form_name);
    return it == sub_windows_.end() ? nullptr : it->second;
}

void QtMainWindow::SetStatusText(int panel, const std::string& text) {
    if (QLabel* label = statusPanel(panel)) label->setText(ToQ(text));
}

void QtMainWindow::SetStoreName(const std::string& text) {
    store_name_->setText(ToQ(text));
    // repaint paints at once instead of waiting for the event loop, so the name shows during long
    // work that follows.
    store_name_->repaint();
}

void QtMainWindow::AddTreeNode(const TreeNode& node) {
    // Both checks come before the item is created, so a failing call adds nothing to the tree or
    // to either index.
    if (tree_keys_.count(node.key) != 0)
        RaiseTree(kTreeKeyNotUnique, "Key is not unique in collection");
    QTreeWidgetItem* item = nullptr;
    if (node.parent.empty()) {
        item = new QTreeWidgetItem(tree_);
    } else {
        QTreeWidgetItem* parent = treeItem(node.parent);
        if (!parent) RaiseTree(kTreeElementNotFound, "Element not found");
        item = new QTreeWidgetItem(parent);
    }
    item->setText(0, ToQ(node.text));
    item->setData(0, Qt::UserRole, ToQ(node.key));
    item->setIcon(0, TreeIcon(node.image, node.selected_image));
    // Example: after adding nodes A then B, ExpandTreeNode(2) expands B, whatever their parents
    // are.
    tree_items_.push_back(item);
    tree_keys_.emplace(std::string(node.key), item);
}

void QtMainWindow::ExpandTreeNode(int index) {
    if (index < 1 || index > static_cast<int>(tree_items_.size())) {
        RaiseTree(kTreeIndexOutOfBounds, "Index out of bounds");
    }
    tree_items_[static_cast<size_t>(index - 1)]->setExpanded(true);
}

void QtMainWindow::SelectTreeNode(std::string_view key) {
    QTreeWidgetItem* item = treeItem(key);
    if (!item) RaiseTree(kTreeElementNotFound, "Element not found");
    // A selection made by the program raises neither itemClicked nor nodeChosen, so the controller
    // gets no click back.
    tree_->setCurrentItem(item);
}

ViewSubWindow* QtMainWindow::SubWindowFor(View& view) {
    ViewSubWindow* sub = subWindow(view.form_name());
    if (sub == nullptr) {
        sub = new ViewSubWindow;
        sub->setObjectName(ToQ(view.form_name()) + " window");
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // The recap form's sub-window gets its own tree image and every other form a shared one.
        sub->setWindowIcon(view.form_name() == form::kRecap ? QIcon(TreeImage(3))
                                                            : QIcon(TreeImage(1)));
        mdi_->addSubWindow(sub);
        sub_windows_.emplace(view.form_name(), sub);
    }
    // A new View instance under the same form name, such as after a refresh, replaces the old
    // form. The same instance keeps the form it has.
    if (sub->view() != &view) {
        DropForm(*sub);
        QWidget* form = nullptr;
        if (auto* board = dynamic_cast<RecapBoard*>(&view)) {
            // The recap board gets its own form, whose row clicks go to the controller while doors
            // are set; every other view comes from the registry.
            form = new RecapForm(*board, [this](int index) {
                if (doors_) doors_->RecapClick(index);
            });
        } else {
            form = views_.MakeForm(view, FormContext{*doors_, dialogs_, this});
        }
        sub->SetForm(form);
        sub->setWindowTitle(ToQ(view.caption()));
        sub->SetView(&view);
    }
    return sub;
}

void QtMainWindow::DropForm(ViewSubWindow& sub) {
    // The form is detached before it is deleted, so the sub-window neither watches nor holds it.
    if (QWidget* form = sub.widget()) {
        sub.SetForm(nullptr);
        delete form;
    }
    sub.SetView(nullptr);
}

void QtMainWindow::DropAllForms() {
    for (auto& [name, sub] : sub_windows_) {
        // The sub-windows stay in sub_windows_; only their forms and views go.
        sub->hide();
        DropForm(*sub);
    }
}

void QtMainWindow::ShowChild(View& view) {
    ViewSubWindow* sub = SubWindowFor(view);
    // Showing a child shows its MDI main window.
    if (!isVisible()) show();
    sub->show();
    sub->GrowToForm();
    sub->raise();
    mdi_->setActiveSubWindow(sub);
}

void QtMainWindow::HideChild(View& view) {
    if (ViewSubWindow* sub = subWindow(view.form_name())) sub->hide();
}

void QtMainWindow::PositionChild(View& view, const ChildPlacement& placement) {
    ViewSubWindow* sub = subWindow(view.form_name());
    if (sub == nullptr) return;
    // The twips are converted to pixels. Place drops any size the user gave, and a form shown for
    // the first time has no sub-window yet, so the call does nothing.
    sub->Place(QRect(TwipsX(this, placement.left), TwipsY(this, placement.top),
                     TwipsX(this, placement.width), TwipsY(this, placement.height)));
    sub->repaint();
}

void QtMainWindow::UnloadChild(View& view) {
    ViewSubWindow* sub = subWindow(view.form_name());
    // A sub-window already showing a newer instance of the form keeps its form.
    if (sub == nullptr || sub->view() != &view) return;
    sub->hide();
    DropForm(*sub);
}

void QtMainWindow::RepaintMainWindow() {
    repaint();
}

void QtMainWindow::ShowMainWindow() {
    show();
    raise();
    activateWindow();
}

void QtMainWindow::CloseMainWindow() {
    close();
}

void QtMainWindow::OpenHelp() {
    const QString path = HelpFilePath();
    if (!path.isEmpty()) {
        HelpWindow help(path, this);
        dialogs_.RunModal(help);
        return;
    }
    dialogs_.Message(this, ToQ(platform::kApplicationTitle), "The help file could not be opened.",
                     DialogIcon::kNone);
}

void QtMainWindow::ShowAbout() {
    AboutBox box(dialogs_, this);
    dialogs_.RunModal(box);
}

void QtMainWindow::ShowLogViewer() {
    // A new viewer each time reads the log as it is now. Without a screen, it opens wherever Qt
    // puts it.
    LogViewer viewer(dialogs_, mLogPath, this);
    if (const QScreen* shown = screen()) viewer.Place(shown->availableGeometry(), this);
    dialogs_.RunModal(viewer);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // The controller unloads first; then the forms are dropped before the views they show can go.
    if (doors_) doors_->Unload();
    DropAllForms();
    event->accept();
}

}  // namespace dv::qt
