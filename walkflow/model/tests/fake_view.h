#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "run_state.h"
#include "run_view.h"
#include "world.h"

namespace walkflow::testing {

/// A RunView with fixed choices that records what the model asks of it. Draw and erase
/// calls carry the position the walker has in the world at the moment of the call.
class FakeView : public RunView {
  public:
    enum class Kind { Placement, Step, Paint, DrawAll, Draw, Erase, Walls, Confirm };

    struct Event {
        Kind kind;
        int crowd = 0;       // Draw, Erase
        int number = 0;      // walker (Draw, Erase), placement number or step number
        Position at{};       // Draw, Erase
        std::string text{};  // Confirm
    };

    explicit FakeView(const World& world) : world_(world) {}

    Choices choices;  // the window's initial choices
    std::vector<std::string> log;
    std::vector<Event> events;
    std::vector<int> stepsDone;   // the step counter at each StepDone
    mutable int choiceReads = 0;  // calls of Chosen
    bool recordWalkers = true;    // record Draw and Erase calls

    Choices Chosen() const override {
        ++choiceReads;
        return choices;
    }
    void ShowPlacement(int walker) override { events.push_back({Kind::Placement, 0, walker}); }
    void ShowStep(int step) override { events.push_back({Kind::Step, 0, step}); }
    void AppendLog(std::string_view line) override { log.emplace_back(line); }
    void ClearView() override { events.push_back({Kind::Paint}); }
    void DrawInitialPositions() override { events.push_back({Kind::DrawAll}); }
    void DrawPosition(int crowd, int walker) override {
        if (recordWalkers)
            events.push_back({Kind::Draw, crowd, walker, world_.walkerTable[crowd][walker]});
    }
    void EraseWalker(int crowd, int walker) override {
        if (recordWalkers)
            events.push_back({Kind::Erase, crowd, walker, world_.walkerTable[crowd][walker]});
    }
    void RedrawWalls() override { events.push_back({Kind::Walls}); }
    void Confirm(std::string_view text) override {
        events.push_back({Kind::Confirm, 0, 0, {}, std::string(text)});
    }
    void StepDone(const RunState& run, const World&) override;

    std::vector<Event> Only(Kind kind) const {
        std::vector<Event> found;
        for (const Event& event : events)
            if (event.kind == kind) found.push_back(event);
        return found;
    }

  private:
    const World& world_;
};

inline void FakeView::StepDone(const RunState& run, const World&) {
    stepsDone.push_back(run.stepCounter);
}

}  // namespace walkflow::testing
