#pragma once

#include "parameter_table.h"
#include "world.h"

namespace sortgrid {

/// The choices of a run as values; the defaults are what the window shows when it opens (the
/// world's settings are the original world's).
struct Choices {
    int rounds = 50;
    double minimum = 0.25;
    bool lifeTime = false;
    int size = 50;
    double vacancies = 0.2;
    double groupShare = 0.5;
    Neighbourhood neighbourhood = Neighbourhood::Four;
    ShareOf likeShareOf = ShareOf::Cells;
    bool untilSettled = false;

    /// The world these choices make.
    WorldShape Shape() const { return {size, vacancies, groupShare, neighbourhood}; }
    /// The contentment rule these choices make.
    ContentRule Rule() const { return {likeShareOf, minimum}; }
};

// The parameter table: each parameter once, with its command-line name, its column in a sweep's
// file, its help, the field it sets and the window's control (RadioGroup1..2, CheckBox1; the
// world's settings below the original layout).

inline constexpr common::NumberParameter<Choices, int, 4> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window = {"Rounds",
               {{{"1", "1", 1}, {"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}}}},
    .range = {1, 100000}};
inline constexpr common::NumberParameter<Choices, double, 2> kMinimum{
    .option = "minimum",
    .column = "minimum",
    .help = "Share of like neighbours a resident needs to be content (content or not, a resident "
            "also moves when its lifetime of 11 to 30 visits runs out)",
    .field = &Choices::minimum,
    .window = {"Minimum", {{{"0.25", "0.25", 0.25}, {"0.5", "0.5", 0.5}}}},
    .range = {0.0, 1.0}};
inline constexpr common::SwitchParameter<Choices> kLifeTime{
    .option = "lifetime",
    .column = "lifetime",
    .help =
        "Run every round even when nobody sets out to move (the LifeTime box); without it a round "
        "without movers ends the run. Not the residents' lifetime: every resident carries 11 to "
        "30 visits and moves when they run out, even when content, with the box or without it",
    .field = &Choices::lifeTime,
    .caption = "LifeTime"};


// The world's settings. The window offers the items of their groups (the original world's value
// among them), and any other value in its settings panel.

inline constexpr common::NumberParameter<Choices, int, 6> kSize{
    .option = "size",
    .column = "size",
    .help = "Side of the square wrap-around world, in cells",
    .field = &Choices::size,
    .window = common::kSideChoices,
    .range = {kSmallestSide, kLargestSide}};
inline constexpr common::NumberParameter<Choices, double, 4> kVacancies{
    .option = "vacancies",
    .column = "vacancies",
    .help = "Share of cells left vacant (the world keeps at least one resident and one vacant cell)",
    .field = &Choices::vacancies,
    .window = {"Vacancies",
               {{{"0.05", "0.05", 0.05}, {"0.1", "0.1", 0.1}, {"0.2", "0.2", 0.2}, {"0.3", "0.3", 0.3}}}},
    .range = {0.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 4> kGroupShare{
    .option = "group-share",
    .column = "group_share",
    .help = "Chance that a placed resident belongs to group 1",
    .field = &Choices::groupShare,
    .window = {"Group 1",
               {{{"0.5", "0.5", 0.5}, {"0.3", "0.3", 0.3}, {"0.2", "0.2", 0.2}, {"0.1", "0.1", 0.1}}}},
    .range = {0.0, 1.0}};
inline constexpr common::ItemParameter<Choices, Neighbourhood, 2> kNeighbourhood{
    .option = "neighbourhood",
    .column = "neighbourhood",
    .help = "Neighbours of a cell: the four side cells or the eight surrounding cells",
    .field = &Choices::neighbourhood,
    .window = common::kNeighbourhoodChoices};
inline constexpr common::ItemParameter<Choices, ShareOf, 2> kLikeShareOf{
    .option = "like-share-of",
    .column = "like_share_of",
    .help =
        "A resident's share of like neighbours is counted over all its neighbour cells or over "
        "the occupied ones only (then a resident without occupied neighbours is content)",
    .field = &Choices::likeShareOf,
    .window = {"Share of",
               {{{"cells", "cells", ShareOf::Cells}, {"occupied", "occupied", ShareOf::Occupied}}}}};
inline constexpr common::SwitchParameter<Choices> kUntilSettled{
    .option = "until-settled",
    .column = "until_settled",
    .help = "End the run after the first round in which nobody moved; since residents whose "
            "lifetime (11 to 30 visits) runs out move even when content, a run settles only in "
            "its first 10 rounds or when none of them finds a cell",
    .field = &Choices::untilSettled,
    .caption = "Until settled"};

inline constexpr common::ParameterTable kParameters{
    kRounds, kMinimum,       kLifeTime,    kSize,        kVacancies,
    kGroupShare, kNeighbourhood, kLikeShareOf, kUntilSettled};
static_assert(kParameters.WindowShowsDefaults());

}  // namespace sortgrid
