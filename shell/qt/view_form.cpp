/*
 * Builds the generic widget for a View: one GridWidget per grid, then either placement by the
 * view's layout description or a stacked fallback with labels in a four-column grid, then a row of
 * command buttons. Grid header clicks, grid button clicks and command clicks go out through
 * context_.doors with the view and the grid or command name. The form is the view's listener, so
 * label and busy changes come back through OnLabelChanged and OnBusyChanged. The destructor
 * unregisters it and restores a wait cursor it still holds.
 */
#include "shell/qt/view_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "shell/qt/form_placement.h"
#include "shell/qt/grid_widget.h"
#include "shell/qt/text.h"

namespace dv::qt {

namespace {

constexpr int kLabelColumns = 4;

}  // namespace

ViewForm::ViewForm(View& view, FormContext context, QWidget* parent)
    : ViewForm(view, context, {}, parent) {}

ViewForm::ViewForm(View& view, FormContext context, std::vector<QWidget*> controls, QWidget* parent)
    : QWidget(parent), view_(view), context_(context), controls_(std::move(controls)) {
    setObjectName(ToQ(view.form_name()));
    auto* layout = new QVBoxLayout(this);
    for (const auto& grid : view_.grids()) {
        auto* widget = new GridWidget(*grid, this);
        const std::string name = grid->name();
        // The grid's name is captured by value and passed on with the column or row, so the doors
        // know which grid was clicked.
        connect(widget, &GridWidget::headerClicked, this,
                [this, name](int column) { context_.doors.GridHeaderClick(view_, name, column); });
        connect(widget, &GridWidget::buttonClicked, this,
                [this, name](int row) { context_.doors.GridButtonClick(view_, name, row); });
        grids_.push_back(widget);
    }
    // The form's own controls join it after its grids, so that Tab (and the focus a view is
    // entered with) reaches them after the grids, as they stand below them.
    for (QWidget* control : controls_) control->setParent(this);
    if (!view_.layout().empty()) {
        PlaceAsDescribed(*layout);
    } else {
        // Without a description every grid gets stretch 1, so they share the height equally.
        for (GridWidget* widget : grids_) layout->addWidget(widget, 1);
    }
    // Labels are made here only for the fallback; PlaceAsDescribed makes its own.
    if (view_.layout().empty() && view_.LabelCount() > 0) {
        auto* labels = new QGridLayout;
        labels->setHorizontalSpacing(18);
        for (int i = 0; i < view_.LabelCount(); ++i) {
            auto* label = new QLabel(this);
            label->setObjectName(ToQ(view_.Label(i).name));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Row-major over kLabelColumns: label 5 goes to row 1, column 1.
            labels->addWidget(label, i / kLabelColumns, i % kLabelColumns);
            labels_.push_back(label);
        }
        layout->addLayout(labels);
    }
    if (!view_.commands().empty()) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        for (const FormCommand& command : view_.commands()) {
            auto* button = new QPushButton(ToQ(command.caption), this);
            button->setObjectName(ToQ(command.name));
            button->setVisible(command.visible);
            const std::string name = command.name;
            connect(button, &QPushButton::clicked, this,
                    [this, name] { context_.doors.CommandClick(view_, name); });
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
    }
    // With no grid to take the spare height, the stretch keeps labels and buttons at the top.
    if (grids_.empty()) layout->addStretch();
    // Fills every label once; after this only OnLabelChanged refreshes them.
    for (int i = 0; i < view_.LabelCount(); ++i) ShowLabel(i);
    view_.SetListener(this);
}

ViewForm::~ViewForm() {
    view_.SetListener(nullptr);
    if (wait_cursor_) QApplication::restoreOverrideCursor();
}

void ViewForm::PlaceAsDescribed(QBoxLayout& layout) {
    // Only the labels the description names are made; a grid it leaves out stands below.
    const FormLayout& description = view_.layout();
    // Sized to LabelCount with nulls for labels the description leaves out, so label(index) stays
    // indexed by the view's label number.
    labels_.assign(static_cast<size_t>(view_.LabelCount()), nullptr);
    for (int i = 0; i < view_.LabelCount(); ++i) {
        const std::string& name = view_.Label(i).name;
        if (!description.Places(name)) continue;
        auto* label = new QLabel(this);
        label->setObjectName(ToQ(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels_[static_cast<size_t>(i)] = label;
    }
    FormWidgets widgets;
    // The placement finds widgets by name through these callbacks; this form has no choice
    // widgets, so that lookup yields null.
    widgets.label = [this](std::string_view name) { return label(view_.LabelIndex(name)); };
    widgets.grid = [this](std::string_view name) -> QWidget* { return gridWidget(name); };
    widgets.choice = [](std::string_view) -> QWidget* { return nullptr; };
    widgets.control = [this](std::string_view name) -> QWidget* {
        for (QWidget* control : controls_) {
            if (control->objectName() == ToQ(name)) return control;
        }
        return nullptr;
    };
    placement_.Place(*this, layout, description, widgets);
    for (GridWidget* widget : grids_) {
        if (!description.Places(widget->grid().name())) layout.addWidget(widget, 1);
    }
}

GridWidget* ViewForm::gridWidget(std::string_view name) const {
    for (GridWidget* g : grids_) {
        if (g->grid().name() == name) return g;
    }
    return nullptr;
}

QLabel* ViewForm::label(int index) const {
    // Any negative or too-large index yields null instead of reading past labels_.
    if (index < 0 || index >= static_cast<int>(labels_.size())) return nullptr;
    return labels_[static_cast<size_t>(index)];
}

void ViewForm::OnLabelChanged(const View&, int label) {
    ShowLabel(label);
}

void ViewForm::ShowLabel(int index) {
    if (index < 0 || index >= view_.LabelCount()) return;
    const FormLabel& model = view_.Label(index);
    // When placement_.ShowTitle returns true, the label is dealt with there and no QLabel is
    // updated.
    if (placement_.ShowTitle(model)) return;
    QLabel* widget = label(index);
    if (widget == nullptr) return;
    // Read before setVisible, to tell whether this call is the one that reveals the label.
    const bool shown = !widget->isHidden();
    widget->setText(ToQ(model.caption));
    widget->setStyleSheet(model.red ? "color: rgb(255, 0, 0);" : QString());
    widget->setVisible(model.visible);
    // A label that comes up while the view works ("Re-Calculating... please wait !") is painted
    // at once, before the work: the event loop does not run until the work is done.
    if (model.visible && !shown && isVisible()) {
        // Activating the layout gives the newly shown label its geometry before the immediate
        // repaint.
        if (layout() != nullptr) layout()->activate();
        widget->repaint();
    }
}

void ViewForm::OnBusyChanged(const View&, bool busy) {
    // Only a change of state touches the cursor, so each override is matched by one restore, and
    // the destructor restores at most one.
    if (busy == wait_cursor_) return;
    wait_cursor_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace dv::qt
