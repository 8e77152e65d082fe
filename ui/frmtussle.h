// The program's only window: the settings, the payoff matrix, the switches,
// the two commands, the summary panel and the results grid. The controls are
// the window's only state, beside the source its runs take numbers from; each
// handler reads them afresh.
#pragma once

#include <QWidget>
#include <memory>

#include "sim/random.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace tussle {
struct SimulationSettings;
}

namespace tussle::ui {
class ResultsModel;
}

class frmtussle : public QWidget {
    Q_OBJECT
public:
    explicit frmtussle(QWidget* parent = nullptr);
    // Runs take their numbers from `random` instead of a source re-seeded from
    // the clock; a null source is the clock.
    explicit frmtussle(std::unique_ptr<tussle::RandomSource> random, QWidget* parent = nullptr);
    ~frmtussle() override;

    // A control by its name; nullptr if there is none of that name and type.
    template <class T = QWidget>
    T* control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    tussle::ui::ResultsModel* resultsmodel() const;
    // The settings a run would read from the controls now.
    tussle::SimulationSettings readsettings() const;

public slots:
    void Form_Load();
    void setdefaults();
    void cmddefault_Click();
    void gridheaders();
    void hideextracells();
    void cmdstart_Click();
    void clearresults();
    void Opt1pop_Click();
    void Opt2pop_Click();
    void Chkbully_Click();
    void Chkretaliate_Click();
    // The grid's context menu.
    void mnucopy_Click();
    void mnuselectall_Click();
    void mnusavetable_Click();
    void mnuchart_Click();
    void mnucopycommand_Click();

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createcontrols();
    void connecthandlers();
    void createmenu();
    void updatemenu();
    void selectentry(const char* list, const QString& text) const;

    std::unique_ptr<tussle::RandomSource> random_;  // null: the clock
};
