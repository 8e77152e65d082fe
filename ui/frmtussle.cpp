// Building the window from its control table, the defaults and the Default command.
#include "ui/frmtussle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>

#include "sim/results.h"
#include "ui/accessible.h"
#include "ui/accessiblenames.h"
#include "ui/commandbutton.h"
#include "ui/controltable.h"
#include "ui/dialogfont.h"
#include "ui/framebox.h"
#include "ui/gridcolumns.h"
#include "ui/lineshape.h"
#include "ui/listtable.h"
#include "ui/optionbutton.h"
#include "ui/resultsgrid.h"
#include "ui/resultsmodel.h"
#include "ui/runstatus.h"
#include "ui/strategylook.h"
#include "ui/syscolours.h"
#include "ui/twips.h"
#include "ui/windowplace.h"

static void loadresources() { Q_INIT_RESOURCE(tussle); }

using namespace tussle::ui;

namespace {

// The client area in twips, and its place on the screen.
constexpr int windowleft = 2025;
constexpr int windowtop = 1260;
constexpr int windowwidth = 9210;
constexpr int windowheight = 8325;
constexpr int gridrowheight = 240;

Qt::Alignment alignment(unsigned look) {
    // A caption stands at the top of its label, as on the classic desktop.
    if (look & Right) return Qt::AlignRight | Qt::AlignTop;
    if (look & Centred) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QLabel* makelabel(const ControlRow& row, QWidget* parent) {
    const QString caption = QString::fromLatin1(row.caption);
    auto* label = (row.look & Bordered) ? new ValueBox(caption, parent) : new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment(row.look));
    label->setAutoFillBackground((row.look & Transparent) == 0);
    if (row.look & Bordered) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    settextcolour(*label, buttontext());
    return label;
}

QComboBox* makelist(QWidget* parent) {
    auto* list = new ListBox(parent);
    list->setEditable(false);
    applylistcolours(*list);
    return list;
}

QTableView* makegrid(const QWidget& window, QWidget* parent) {
    auto* grid = new ResultsGrid(parent);
    auto* model = new ResultsModel(grid);
    model->setgridrows(2);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    // A range of cells, to copy: click, shift+click, shift+arrows, Ctrl+A.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(twipsy(window, gridrowheight));
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header row is as high as the data rows or as the style needs for its
    // captions, whichever is more: some styles put wide margins around them.
    grid->horizontalHeader()->setMinimumHeight(twipsy(window, gridrowheight));
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setToolTip(
        QStringLiteral("Right click, the Menu key or Shift+F10 opens the grid's menu, which copies the "
                       "cells, saves the table and opens the chart of the run."));
    return grid;
}

}  // namespace

frmtussle::frmtussle(QWidget* parent) : QWidget(parent) {
    loadresources();
    installaccessibility();
    setObjectName(QStringLiteral("frmtussle"));
    setWindowTitle(QStringLiteral("Tussle Game"));
    setWindowIcon(QIcon(QStringLiteral(":/tussle/tussle.svg")));
    setFont(dialogfont());
    applywindowcolours(*this);
    // The place is measured from the screen's own top-left corner.
    const QPoint screenorigin = screen() ? screen()->geometry().topLeft() : QPoint();
    setGeometry(twipsrect(*this, windowleft, windowtop, windowwidth, windowheight).translated(screenorigin));
    keeponscreen(*this);

    createcontrols();
    new RunStatus(this);
    connecthandlers();
    createmenu();
    Form_Load();
    control("cmdstart")->setFocus();
}

void frmtussle::createcontrols() {
    for (const ControlRow& row : controlrows()) {
        QWidget* parent = row.parent ? control(row.parent) : this;
        Q_ASSERT(parent);
        const QString caption = QString::fromLatin1(row.caption);
        QWidget* widget = nullptr;
        QRect box = twipsrect(*this, row.left, row.top, row.width, row.height);
        switch (row.kind) {
            case Kind::Frame: widget = new FrameBox(caption, parent); break;
            case Kind::Label: widget = makelabel(row, parent); break;
            case Kind::List: widget = makelist(parent); break;
            case Kind::Option: widget = new OptionButton(caption, parent); break;
            case Kind::Check: widget = new QCheckBox(caption, parent); break;
            case Kind::Button: widget = new CommandButton(caption, parent); break;
            case Kind::Grid: widget = makegrid(*this, parent); break;
            case Kind::Line: {
                // Both end points are pixels of the line.
                widget = new LineShape(parent);
                const QPoint from(twipsx(*this, row.left), twipsy(*this, row.top));
                const QPoint to(twipsx(*this, row.left + row.width), twipsy(*this, row.top + row.height));
                box = QRect(from, to);
                break;
            }
        }
        widget->setObjectName(QString::fromLatin1(row.name));
        widget->setGeometry(box);
        if (!row.shown) widget->hide();
    }

    for (const AccessibleName& entry : accessiblenames()) {
        control(entry.control)
            ->setAccessibleName(entry.name ? QString::fromLatin1(entry.name)
                                           : control<QLabel>(entry.label)->text());
    }

    QWidget* previous = nullptr;
    for (const char* name : taborder()) {
        QWidget* next = control(name);
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
}

void frmtussle::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) keeponscreenwhenshown(*this);
}

// Tab visits the controls of the focus order that can take the focus now; of
// the two option buttons only the selected one, in either direction.
bool frmtussle::focusNextPrevChild(bool next) {
    QWidget* current = focusWidget();
    if (!current) return QWidget::focusNextPrevChild(next);
    for (QWidget* w = current;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == current || w == nullptr) return false;
        if (!isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(this)) continue;
        // An option button is a stop when it is selected, whatever focus policy
        // its group's last focus change left it.
        if (auto* option = qobject_cast<QRadioButton*>(w); option && option->autoExclusive()) {
            if (!option->isChecked()) continue;
        } else if (!(w->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

void frmtussle::connecthandlers() {
    connect(control<QPushButton>("cmdstart"), &QPushButton::clicked, this, &frmtussle::cmdstart_Click);
    connect(control<QPushButton>("cmddefault"), &QPushButton::clicked, this, &frmtussle::cmddefault_Click);
    // toggled(true) comes with a click and with a selection by program alike;
    // clicking the selected button toggles nothing.
    connect(control<QRadioButton>("Opt1pop"), &QRadioButton::toggled, this, [this](bool on) {
        if (on) Opt1pop_Click();
    });
    connect(control<QRadioButton>("Opt2pop"), &QRadioButton::toggled, this, [this](bool on) {
        if (on) Opt2pop_Click();
    });
    connect(control<QCheckBox>("Chkbully"), &QCheckBox::toggled, this, &frmtussle::Chkbully_Click);
    connect(control<QCheckBox>("Chkretaliate"), &QCheckBox::toggled, this, &frmtussle::Chkretaliate_Click);
}

ResultsModel* frmtussle::resultsmodel() const {
    return static_cast<ResultsModel*>(control<QTableView>("grdresults")->model());
}

void frmtussle::selectentry(const char* list, const QString& text) const {
    auto* box = control<QComboBox>(list);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}

void frmtussle::Form_Load() {
    for (const ListFill& fill : listfills()) control<QComboBox>(fill.list)->addItems(fill.entries());
    // The grid has its columns from its creation.
    setdefaults();
}

void frmtussle::setdefaults() {
    for (const ListDefault& entry : listdefaults()) selectentry(entry.list, QString::fromLatin1(entry.text));
    control<QRadioButton>("Opt1pop")->setChecked(true);
    for (const char* list : {"cbobullyset1", "cbobullyset2", "cboretaliateset1", "cboretaliateset2"})
        control(list)->setEnabled(false);
    for (const char* label : {"lblbullyset1", "lblbullyset2", "lblretaliateset1", "lblretaliateset2"})
        settextcolour(*control(label), greytext());
    auto* grid = control<QTableView>("grdresults");
    int column = 0;
    for (const GridColumn& c : gridcolumns()) grid->setColumnWidth(column++, twipsx(*this, c.width));
    gridheaders();
}

void frmtussle::cmddefault_Click() {
    setdefaults();
    hideextracells();
}

void frmtussle::gridheaders() {
    // Row 0, the header row, becomes current: no cell of the rows stays current
    // or selected. The view goes back to the first rows and columns, below the
    // header row, so that what it shows agrees with where Down and Right go.
    auto* grid = control<QTableView>("grdresults");
    grid->setCurrentIndex(QModelIndex());
    grid->scrollToTop();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->minimum());
    ResultsModel* model = resultsmodel();
    for (int c = 0; c < tussle::resultscolumns; ++c) {
        const std::string_view header = tussle::resultsheaders[static_cast<std::size_t>(c)];
        model->setcell(0, c, QLatin1String(header.data(), static_cast<qsizetype>(header.size())));
    }
}

void frmtussle::hideextracells() {
    for (const char* name : extracells()) control(name)->hide();
}
