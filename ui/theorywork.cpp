/*
 * Runs one calculation at a time on a worker thread and keeps recent answers. A request for
 * unknown settings waits in next_, replacing an earlier one; the finished work comes back through
 * a queued call, so known_ and next_ are touched only in this object's thread.
 */
#include "ui/theorywork.h"

#include <algorithm>

#include "ui/manyruns.h"

namespace tussle::ui {

namespace {

constexpr std::size_t kept = 8;

}  // namespace

TheoryWork::TheoryWork(QObject* parent) : QObject(parent) {}

TheoryWork::~TheoryWork() {
    // Destroying a std::thread that is still joinable would end the program.
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const experiment::TheoryParts> TheoryWork::ask(const SimulationSettings& settings) {
    for (const auto& [known, parts] : known_) {
        if (samesettings(known, settings)) return parts;
    }
    next_ = settings;
    // A joinable worker_ means work is under way; its completion starts the waiting request.
    if (!worker_.joinable()) startnext();
    return nullptr;
}

void TheoryWork::startnext() {
    if (!next_) return;
    const SimulationSettings settings = *next_;
    next_.reset();
    worker_ = std::thread([this, settings] {
        auto parts = std::make_shared<const experiment::TheoryParts>(experiment::theoryparts(settings));
        // Dropped if this object goes first, which waits for this thread.
        QMetaObject::invokeMethod(
            this,
            [this, settings, parts] {
                // Must come before startnext, since assigning to a joinable std::thread ends the
                // program.
                worker_.join();
                known_.emplace_back(settings, parts);
                if (known_.size() > kept) known_.erase(known_.begin());
                // The same settings may have been asked for again meanwhile; that request is now
                // answered.
                if (next_ && samesettings(*next_, settings)) next_.reset();
                startnext();
                emit ready();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tussle::ui
