#include "ui/run_provenance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace common::ui {
namespace {

// The provenance follows the runs as the form tells it: a stopped run's halt and the changes
// made while it was paused belong to that run only, and the parameters are the run's as it
// started, whatever the controls show since.
TEST(RunProvenance, EachRunStartsAFreshProvenanceWithTheParametersItStartedWith) {
    RunProvenance provenance;
    EXPECT_FALSE(provenance.Now(std::nullopt)) << "no program named";

    std::string shown = "0.25";
    provenance.KeepOf("sortgrid", [&] { return RunProvenance::Parameters{{"minimum", shown}}; });
    provenance.RunStarts();
    shown = "0.5";
    provenance.NoteChange("From round 2: --minimum 0.5");
    const std::optional<Record> paused = provenance.Now(4);
    ASSERT_TRUE(paused && paused->halt);
    EXPECT_EQ(paused->halt->status, "paused");
    EXPECT_EQ(paused->halt->at, 4);
    EXPECT_EQ(paused->parameters, (RunProvenance::Parameters{{"minimum", "0.25"}}));
    provenance.RunEnds(7);
    const std::optional<Record> stopped = provenance.Now(std::nullopt);
    ASSERT_TRUE(stopped && stopped->halt);
    EXPECT_EQ(stopped->halt->status, "stopped");
    EXPECT_EQ(stopped->halt->at, 7);
    EXPECT_FALSE(stopped->complete);
    EXPECT_EQ(stopped->changes, std::vector<std::string>{"From round 2: --minimum 0.5"});

    provenance.RunStarts();
    provenance.RunEnds(std::nullopt);
    const std::optional<Record> complete = provenance.Now(std::nullopt);
    ASSERT_TRUE(complete);
    EXPECT_FALSE(complete->halt);
    EXPECT_TRUE(complete->complete);
    EXPECT_TRUE(complete->changes.empty());
    EXPECT_EQ(complete->parameters, (RunProvenance::Parameters{{"minimum", "0.5"}}));
    EXPECT_EQ(complete->program, "sortgrid");
}

}  // namespace
}  // namespace common::ui
