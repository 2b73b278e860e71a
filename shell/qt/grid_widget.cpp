/*
 * Shows a core GridModel as a Qt table with one selectable row, a header that can carry a band of
 * group captions above the column captions, push buttons drawn in button columns, and a caption
 * bar above the header that shows the grid's tooltip. GridWidget owns the GridTableModel, the
 * GroupHeaderView and the ButtonCellDelegate, and reacts to the model's signals: column changes
 * reapply hidden flags and widths, reset rows refit every column, and inserted or changed rows
 * only widen columns. Widths come from captions, cell texts and twips widths, with the widest text
 * per column cached in text_widths_. The current row flows both ways, and following_ keeps a
 * change that came from the core from being sent back to it.
 */
#include "shell/qt/grid_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <algorithm>
#include <array>
#include <cmath>

#include "shell/qt/grid_table_model.h"
#include "shell/qt/text.h"
#include "shell/qt/twips.h"

namespace dv::qt {

namespace {

// The widest text of a column's cells in rows first .. last. Every byte of the core's texts is
// one character, so a text's width is close to the sum of its characters' advances: that sum is
// taken for every cell (no text shaping), and only the few texts near the widest sum are
// measured as the painter lays them out. The result is the larger of the two, so that a grid of
// 100,000 rows is sized in a moment and no text is ever wider than its column.
class TextWidths {
  public:
    // The table of advances is filled once per TextWidths for the font it was given; GrowColumns
    // builds a new one on each call, so the widget's current font is always the one measured.
    explicit TextWidths(const QFont& font) : metrics_(font) {
        for (int c = 0; c < 256; ++c)
            advance_[static_cast<size_t>(c)] =
                metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    }

    // Rows first .. last are inclusive; when first > last, nothing is summed or measured and the
    // result is 0. With 100 rows, all 100 sums are taken but only the 48 largest texts are
    // measured; a widest sum of 80.4 and a measured width of 81.2 give 82.
    int Widest(const GridModel& grid, int column, int first, int last) const {
        constexpr int kMeasured = 48;  // texts measured exactly, the widest sums first
        struct Candidate {
            double sum;
            int row;
        };
        std::vector<Candidate> candidates;
        double widest_sum = 0;
        for (int r = first; r <= last; ++r) {
            const std::string_view text = ShownCell(grid.CellText(r, column));
            double sum = 0;
            for (unsigned char c : text) sum += advance_[c];
            widest_sum = std::max(widest_sum, sum);
            candidates.push_back({sum, r});
        }
        // With 10 rows all ten are measured exactly; with 100,000 only 48 are.
        const size_t keep = std::min(candidates.size(), static_cast<size_t>(kMeasured));
        // Only the first keep entries need to be in descending order of sum; the order of the rest
        // does not matter because they are never read.
        std::partial_sort(candidates.begin(),
                          candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end(),
                          [](const Candidate& a, const Candidate& b) { return a.sum > b.sum; });
        // Starting from the widest sum means the result never falls below the estimate, even where
        // the laid-out text comes out narrower than its summed advances.
        double widest = widest_sum;
        for (size_t i = 0; i < keep; ++i) {
            widest = std::max(widest, metrics_.horizontalAdvance(ToQ(
                                          ShownCell(grid.CellText(candidates[i].row, column)))));
        }
        return static_cast<int>(std::ceil(widest));
    }

  private:
    QFontMetricsF metrics_;
    // Indexed by unsigned char, so every byte value has an entry.
    std::array<double, 256> advance_{};
};

// The headers' style: the application's, with the sort indicator drawn as the plain arrow its
// option names (SortUp up, SortDown down), whichever way the style itself would draw them.
class SortArrowStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    // Only a header arrow that comes with a header option is remapped; every other primitive goes
    // to the base style unchanged, and a header whose indicator is None draws no arrow at all.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* header = element == PE_IndicatorHeaderArrow
                                 ? qstyleoption_cast<const QStyleOptionHeader*>(option)
                                 : nullptr;
        if (header == nullptr) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (header->sortIndicator == QStyleOptionHeader::None) return;
        // The copy keeps the header option's rect, state and palette, but is passed to the arrow
        // primitives as a plain option.
        const QStyleOption arrow(*option);
        QProxyStyle::drawPrimitive(header->sortIndicator == QStyleOptionHeader::SortUp
                                       ? PE_IndicatorArrowUp
                                       : PE_IndicatorArrowDown,
                                   &arrow, painter, widget);
    }
};

// One such style for every header of the run.
QStyle* SortArrows() {
    // The QPointer turns null once the style is destroyed, so the next call makes a new style
    // instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        // The proxy wraps a fresh instance of the application's style, created by name, rather
        // than the application's style object itself.
        style = new SortArrowStyle(QStyleFactory::create(QApplication::style()->name()));
        // Parented to the application, the style lives for the run and is deleted with it.
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

// ---- GroupHeaderView ----

GroupHeaderView::GroupHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setStyle(SortArrows());
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// Does nothing when the level count is unchanged. Reporting every section's data as changed makes
// the header measure its sections again, so the doubled height from sectionSizeFromContents takes
// effect. This is skipped when there are no sections, since the range 0 .. -1 would be empty.
void GroupHeaderView::SetTwoLevels(bool two_levels) {
    if (two_levels == two_levels_) return;
    two_levels_ = two_levels;
    if (count() > 0) headerDataChanged(Qt::Horizontal, 0, count() - 1);
    updateGeometry();
    viewport()->update();
}

// Whatever direction the base style chose, the indicator is set again from the real order:
// ascending gives SortUp, which SortArrowStyle draws as an up arrow. A section without an
// indicator keeps None.
void GroupHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const {
    QHeaderView::initStyleOptionForIndex(option, logical_index);
    if (option->sortIndicator == QStyleOptionHeader::None) return;
    option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
                                ? QStyleOptionHeader::SortUp
                                : QStyleOptionHeader::SortDown;
}

// With two levels the top half holds the group band and the bottom half the caption, so a 24-pixel
// header becomes 48.
QSize GroupHeaderView::sectionSizeFromContents(int logical_index) const {
    QSize size = QHeaderView::sectionSizeFromContents(logical_index);
    if (two_levels_) size.setHeight(size.height() * 2);
    return size;
}

// Room is kept for the indicator whether or not it is shown. With a margin of 4, a line height of
// 16 and a caption 50 wide: indicator 16 + 8 + 4 = 28, width 4 + 50 + 4 + 28 + 2 = 88.
int GroupHeaderView::CaptionWidth(const QString& caption) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QFontMetrics metrics(font());
    // The sort indicator takes a square as high as the caption's line, and a margin.
    const int indicator = metrics.height() + 2 * margin + margin;
    return margin + metrics.horizontalAdvance(caption) + margin + indicator + 2;
}

// The inverse of CaptionWidth for an existing section: with the same metrics, an 88-pixel section
// leaves 88 - 8 - 28 - 2 = 50 for its caption.
int GroupHeaderView::CaptionRoom(int logical_index) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QFontMetrics metrics(font());
    const int indicator = metrics.height() + 2 * margin + margin;
    return sectionSize(logical_index) - 2 * margin - indicator - 2;
}

// The group band never shows a sort arrow, so only the margins are added: a caption 60 wide with a
// margin of 4 needs 70.
int GroupHeaderView::GroupCaptionWidth(const QString& caption) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return QFontMetrics(font()).horizontalAdvance(caption) + 2 * margin + 2;
}

// Walks right from the group's first section while each section reports that same start in
// kGroupStartRole, joining the viewport spans of the shown ones. A hidden section is skipped but
// does not end the group. The first section is taken without checking its role. The result is the
// top half of the section's rect, widened to the whole group.
QRect GroupHeaderView::GroupRect(int group_start, const QRect& section_rect) const {
    int left = section_rect.left();
    int right = section_rect.right();
    for (int i = group_start; i < count(); ++i) {
        if (i > group_start &&
            model()->headerData(i, Qt::Horizontal, GridTableModel::kGroupStartRole).toInt() !=
                group_start) {
            break;
        }
        if (isSectionHidden(i)) continue;
        const int x = sectionViewportPosition(i);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(i) - 1);
    }
    return QRect(QPoint(left, section_rect.top()),
                 QPoint(right, section_rect.top() + section_rect.height() / 2 - 1));
}

void GroupHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
    // Sections with a negative group start, and every section when there is only one level, are
    // painted whole as ordinary sections.
    const int start = two_levels_ && model() ? model()
                                                   ->headerData(logical_index, Qt::Horizontal,
                                                                GridTableModel::kGroupStartRole)
                                                   .toInt()
                                             : -1;
    if (start < 0) {
        QHeaderView::paintSection(painter, rect, logical_index);
        return;
    }
    const int half = rect.height() / 2;
    // Saving and restoring keeps whatever state the base paint leaves on the painter from carrying
    // into the group band.
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logical_index);
    painter->restore();

    QStyleOptionHeader option;
    // Header-wide fields such as font, palette and direction come from the header; the fields
    // below then override them so the band is centred and raised, never sunken or highlighted.
    initStyleOption(&option);
    option.rect = GroupRect(start, rect);
    option.section = start;
    option.text =
        model()->headerData(logical_index, Qt::Horizontal, GridTableModel::kGroupRole).toString();
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

// ---- ButtonCellDelegate ----

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Cells without kButtonRole paint as usual. A button is inset one pixel on each side and drawn
    // sunken only while it is the cell pressed_ holds.
    if (!index.data(GridTableModel::kButtonRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = index.data(Qt::DisplayRole).toString();
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.state =
        QStyle::State_Enabled | (pressed_ == index ? QStyle::State_Sunken : QStyle::State_Raised);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

// A press records the cell and returns false, so the view still handles it. A release counts as a
// click only for the left button, on the same cell that was pressed, with the pointer still inside
// that cell. pressed_ is cleared on every release, and the event is consumed only when it was a
// click.
bool ButtonCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!index.data(GridTableModel::kButtonRole).toBool()) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) pressed_ = index;
        return false;  // the view still makes the row current
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool hit = mouse->button() == Qt::LeftButton && pressed_ == index &&
                         option.rect.contains(mouse->position().toPoint());
        pressed_ = QPersistentModelIndex();
        if (hit) emit buttonClicked(index.row());
        return hit;
    }
    return false;
}

// ---- GridWidget ----

GridWidget::GridWidget(GridModel& grid, QWidget* parent)
    : QTableView(parent),
      table_(new GridTableModel(grid, this)),
      header_(new GroupHeaderView(this)),
      buttons_(new ButtonCellDelegate(this)),
      caption_(new QLabel(this)) {
    setObjectName(ToQ(grid.name()));
    // The caption gets its own name, made from the grid's name with a suffix.
    caption_->setObjectName(ToQ(grid.name()) + " caption");
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAutoFillBackground(true);
    caption_->setMargin(2);
    {
        // The bar takes the active highlight colours and a bold font. It stays hidden until
        // ApplyColumns finds a non-empty tooltip.
        QPalette bar = caption_->palette();
        bar.setColor(QPalette::Window, bar.color(QPalette::Active, QPalette::Highlight));
        bar.setColor(QPalette::WindowText, bar.color(QPalette::Active, QPalette::HighlightedText));
        caption_->setPalette(bar);
        QFont bold = caption_->font();
        bold.setBold(true);
        caption_->setFont(bold);
    }
    caption_->hide();
    setHorizontalHeader(header_);
    setModel(table_);
    setItemDelegate(buttons_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move within the grid; Tab and Shift+Tab go on to the form's next control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(true);
    // The current row looks the same whether or not the grid's window is the active one.
    QPalette colours = palette();
    // The inactive highlight colours are overwritten with the active ones.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights: the table never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6 pixels, the same for every row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);

    connect(header_, &QHeaderView::sectionClicked, this, &GridWidget::headerClicked);
    // After the view's handler ran: a click that sorted nothing leaves the indicator where the
    // last sort put it (the header moves it on every click by itself).
    connect(header_, &QHeaderView::sectionClicked, this, &GridWidget::ShowSortIndicator);
    connect(buttons_, &ButtonCellDelegate::buttonClicked, this, &GridWidget::buttonClicked);
    // Column changes reapply everything, a row reset refits from scratch, and inserted or changed
    // rows can only widen columns through GrowColumns.
    connect(table_, &GridTableModel::columnsChanged, this, &GridWidget::ApplyColumns);
    connect(table_, &GridTableModel::rowsReset, this, [this] {
        FitColumns();
        ShowSortIndicator();
    });
    connect(table_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { GrowColumns(first, last); });
    connect(table_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top_left, const QModelIndex& bottom_right) {
                GrowColumns(top_left.row(), bottom_right.row());
            });
    connect(table_, &GridTableModel::currentRowChanged, this, &GridWidget::FollowCurrentRow);
    connect(table_, &GridTableModel::visibilityChanged, this, &QWidget::setVisible);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A change made while following_ is set came from the core and is not sent back to
                // it. The table can hold more rows than the core, so a row at or past the core's
                // count is not passed on either.
                if (following_ || !current.isValid()) return;
                GridModel& g = this->grid();
                if (current.row() < g.RowCount()) g.SetCurrentRow(current.row());
            });
    ApplyColumns();
    ShowSortIndicator();
    // The core's visibility is applied once here; later changes arrive through visibilityChanged.
    setVisible(grid.visible());
}

// The indicator is shown only for a non-negative sort column, in the core's direction.
void GridWidget::ShowSortIndicator() {
    const GridModel& g = grid();
    header_->setSortIndicatorShown(g.SortColumn() >= 0);
    header_->setSortIndicator(g.SortColumn(),
                              g.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

GridWidget::~GridWidget() = default;

GridModel& GridWidget::grid() const {
    return table_->grid();
}

void GridWidget::Sync() {
    table_->Sync();
}

QRect GridWidget::CellRect(int row, int column) const {
    return visualRect(table_->index(row, column));
}

// The first shown button column, or -1 when there is none. It decides whether keyboard focus
// selects a row and whether Enter or Space open the row's button.
int GridWidget::ButtonColumn() const {
    const GridModel& g = grid();
    for (int c = 0; c < g.ColumnCount(); ++c) {
        if (g.Column(c).button && !isColumnHidden(c)) return c;
    }
    return -1;
}

// Focus that arrives by keyboard on a grid with a shown button column and no selection selects the
// current row, or row 0, so Enter works at once. Mouse focus is left alone because the click
// selects its own row.
void GridWidget::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason || ButtonColumn() < 0) return;
    if (selectionModel()->hasSelection() || table_->rowCount() == 0) return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row < grid().RowCount()) selectRow(row);
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    // Enter or Space on a row opens what the row's button opens.
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The keypad modifier is masked out, so the keypad's Enter counts as a plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (opens && modifiers == Qt::NoModifier && ButtonColumn() >= 0) {
        const QModelIndex current = currentIndex();
        // The row must exist in the core and be selected; otherwise the key goes to the table as
        // usual.
        if (current.isValid() && current.row() < grid().RowCount() &&
            selectionModel()->isRowSelected(current.row(), QModelIndex())) {
            event->accept();
            emit buttonClicked(current.row());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridWidget::showEvent(QShowEvent* event) {
    // Syncing first lets the first paint show the core's current data.
    Sync();
    QTableView::showEvent(event);
}

void GridWidget::updateGeometries() {
    QTableView::updateGeometries();
    // placing_caption_ stops the re-entry caused by setViewportMargins, which lays the table out
    // again and calls this method.
    if (placing_caption_ || caption_->isHidden()) return;
    // The table puts its header right above the cells; the caption bar goes above the header.
    placing_caption_ = true;
    const int bar = caption_->sizeHint().height();
    const int header = header_->isHidden() ? 0 : header_->height();
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // Setting the margins resizes the cells' area, which lays the table out again with its own
    // margins: set them until they stay.
    for (int i = 0; i < 4 && viewportMargins().top() != header + bar; ++i)
        setViewportMargins(left, header + bar, 0, 0);
    const QRect cells = viewport()->geometry();
    header_->setGeometry(cells.left(), cells.top() - header, cells.width(), header);
    caption_->setGeometry(cells.left(), cells.top() - header - bar, cells.width(), bar);
    placing_caption_ = false;
}

// The tooltip is both the widget's tooltip and the caption's text, and the bar is shown only when
// the tooltip is not empty. The final updateGeometries places the bar.
void GridWidget::ApplyColumns() {
    const GridModel& g = grid();
    for (int i = 0; i < g.ColumnCount(); ++i) setColumnHidden(i, g.Column(i).hidden);
    header_->SetTwoLevels(g.HasGroups());
    setToolTip(ToQ(g.tooltip()));
    caption_->setText(ToQ(g.tooltip()));
    caption_->setVisible(!g.tooltip().empty());
    FitColumns();
    updateGeometries();
}

// With a focus-frame margin of 2: margin 3, padding 6 + 1 for the grid line + 2 = 9. A button
// column adds 2 × button margin + 2 × frame width + 2, so margins of 6 and 2 give 9 + 18 = 27.
int GridWidget::CellPadding(int column) const {
    // The item's text margins on both sides and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int padding = 2 * margin + (showGrid() ? 1 : 0) + 2;
    if (grid().Column(column).button) {
        // The button's frame inside the cell, its margins, and the cell's own inset.
        padding += 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                   2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
    }
    return padding;
}

// The width left for text once the padding is taken from the column's width.
int GridWidget::TextRoom(int column) const {
    return columnWidth(column) - CellPadding(column);
}

// Clears the cached widths, then measures every row the core and the table both have. With no
// rows, each column, hidden ones included, gets the largest of its caption width, its padding and
// its twips width.
void GridWidget::FitColumns() {
    const GridModel& g = grid();
    text_widths_.assign(static_cast<size_t>(g.ColumnCount()), 0);
    const int rows = std::min(g.RowCount(), table_->rowCount());
    if (rows > 0) {
        GrowColumns(0, rows - 1);
        return;
    }
    for (int c = 0; c < g.ColumnCount(); ++c) {
        const GridColumn& column = g.Column(c);
        setColumnWidth(c, std::max({header_->CaptionWidth(ToQ(column.caption)), CellPadding(c),
                                    TwipsX(this, column.width_twips)}));
    }
    FitGroups();
}

// The cache is zeroed whenever the column count has changed. last_row is clamped to the core's
// rows; if the range is then empty, nothing is measured but widths are still recomputed from the
// cache. Since each cached width only grows, a cached 120 stays 120 after new rows measure 90;
// with padding 9, caption 88 and twips 100, the width is 129.
void GridWidget::GrowColumns(int first_row, int last_row) {
    const GridModel& g = grid();
    if (static_cast<int>(text_widths_.size()) != g.ColumnCount())
        text_widths_.assign(static_cast<size_t>(g.ColumnCount()), 0);
    last_row = std::min(last_row, g.RowCount() - 1);
    const TextWidths widths(font());
    for (int c = 0; c < g.ColumnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const GridColumn& column = g.Column(c);
        int& widest = text_widths_[static_cast<size_t>(c)];
        if (first_row <= last_row)
            widest = std::max(widest, widths.Widest(g, c, first_row, last_row));
        const int width = std::max({header_->CaptionWidth(ToQ(column.caption)),
                                    widest + CellPadding(c), TwipsX(this, column.width_twips)});
        // Columns whose width is unchanged are not set again.
        if (width != columnWidth(c)) setColumnWidth(c, width);
    }
    FitGroups();
}

// Wide enough for the frame, the vertical scroll bar, a shown vertical header and every shown
// column; the height is the table's own.
QSize GridWidget::sizeHint() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden()) width += verticalHeader()->width();
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (!isColumnHidden(c)) width += columnWidth(c);
    }
    return {width, QTableView::sizeHint().height()};
}

void GridWidget::FitGroups() {
    updateGeometry();  // the columns' widths make the grid's wanted width
    const GridModel& g = grid();
    if (!g.HasGroups()) return;
    for (int start = 0; start < g.ColumnCount(); ++start) {
        // A column with a group name starts a group that runs through the following unnamed
        // columns. If the shown columns fall short of the group caption, the last shown one takes
        // up the difference: widths of 60 and 50 against a need of 130 widen the second to 70. A
        // group with every column hidden is left as it is.
        if (g.Column(start).group.empty()) continue;
        int end = start + 1;
        while (end < g.ColumnCount() && g.Column(end).group.empty()) ++end;
        int span = 0;
        int last_shown = -1;
        for (int c = start; c < end; ++c) {
            if (isColumnHidden(c)) continue;
            span += columnWidth(c);
            last_shown = c;
        }
        const int needed = header_->GroupCaptionWidth(ToQ(g.Column(start).group));
        if (last_shown >= 0 && span < needed)
            setColumnWidth(last_shown, columnWidth(last_shown) + needed - span);
    }
}

// Syncs first so the table holds the row. following_ keeps the selection handler from writing this
// row back to the core. A row out of range, such as -1, clears both the selection and the current
// index.
void GridWidget::FollowCurrentRow(int row) {
    Sync();
    following_ = true;
    if (row < 0 || row >= table_->rowCount()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        int column = 0;
        while (column < table_->columnCount() - 1 && isColumnHidden(column)) ++column;
        const QModelIndex index = table_->index(row, column);
        setCurrentIndex(index);
        selectRow(row);
        // Row 0 scrolls the view fully to the top; any other row scrolls only as far as needed to
        // bring it into view.
        if (row == 0) {
            scrollToTop();
        } else {
            scrollTo(index);
        }
    }
    following_ = false;
}

}  // namespace dv::qt
