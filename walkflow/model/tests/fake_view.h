#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

    std::array<int, 3> items = {1, 2, 0};  // Steps, Crowd Size, Crowd Form
    bool pause = true;
    std::vector<std::string> log;
    std::vector<Event> events;
    mutable int pauseQuestions = 0;  // calls of PauseTicked
    bool recordWalkers = true;       // record Draw and Erase calls

    int SelectedItem(Choice group) const override { return items[static_cast<std::size_t>(group)]; }
    bool PauseTicked() const override {
        ++pauseQuestions;
        return pause;
    }
    void ShowPlacement(int walker) override { events.push_back({Kind::Placement, 0, walker}); }
    void ShowStep(int step) override { events.push_back({Kind::Step, 0, step}); }
    void AppendLog(std::string_view line) override { log.emplace_back(line); }
    void PaintB() override { events.push_back({Kind::Paint}); }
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

    std::vector<Event> Only(Kind kind) const {
        std::vector<Event> found;
        for (const Event& event : events)
            if (event.kind == kind) found.push_back(event);
        return found;
    }

  private:
    const World& world_;
};

}  // namespace walkflow::testing
