// What to expect of a run's settings, worked out on a thread of its own: the
// rest points of four strategies in two populations take a fifth of a second,
// which the window must not wait for.
#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "experiment/theory.h"
#include "sim/settings.h"

namespace tussle::ui {

class TheoryWork : public QObject {
    Q_OBJECT
public:
    explicit TheoryWork(QObject* parent);
    // Waits for the work under way.
    ~TheoryWork() override;

    // The parts for these settings when they are known; else null, and
    // `ready` follows once they are. Only the settings asked for last are
    // worked out after the work under way.
    std::shared_ptr<const experiment::TheoryParts> ask(const SimulationSettings& settings);

signals:
    void ready();

private:
    void startnext();

    std::thread worker_;
    std::optional<SimulationSettings> next_;
    // The answers last worked out, the newest at the back.
    std::vector<std::pair<SimulationSettings, std::shared_ptr<const experiment::TheoryParts>>> known_;
};

}  // namespace tussle::ui
